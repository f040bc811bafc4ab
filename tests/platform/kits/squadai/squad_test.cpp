// The squad-AI kit: slots around the captain, followers walking to them, gaps closing.
#include <gtest/gtest.h>

#include "platform/kits/squadai/squad.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Vector3;
using engine::squadai::FormationFollower;
using engine::squadai::SquadCaptain;

TEST(SquadKitTest, FollowersTakeTheirSlotsAndFollowTheCaptain) {
    TestRun run;
    auto* captain = TestRun::Spawn<SquadCaptain>("Captain");
    std::vector<engine::Ref<FormationFollower>> members;
    // Spawning from 0 to 2 fixes the order that the slot checks below rely on: member i is
    // expected in slot i.
    for (int i = 0; i < 3; ++i) members.emplace_back(TestRun::Spawn<FormationFollower>("F" + std::to_string(i)));
    captain->SetSquadMembers(members);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(members[i]->captain.get(), captain);
        EXPECT_EQ(members[i]->slotIndex, i);
    }
    // Slots are distinct and behind the captain.
    EXPECT_NE(captain->SlotOffset(0), captain->SlotOffset(1));
    // A smaller z is further back, so slot 2 has to lie in a deeper row than slot 0.
    EXPECT_LT(captain->SlotOffset(2).z, captain->SlotOffset(0).z);

    run.StepSeconds(3.0);
    // The slot offset is compared directly with a world position, which works only while the
    // captain stands unrotated at the origin; after the move below, {20, 0, 0} is added first.
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(Vector3::Distance(members[i]->transform()->position(), captain->SlotOffset(i)), 0.2f);

    captain->transform()->setPosition({20, 0, 0});
    // Taken after the first walk, so only refreshes from the next 8 seconds count: between 24 and
    // 40 pass.
    const int before = members[0]->refreshes;
    run.StepSeconds(8.0);
    EXPECT_LT(Vector3::Distance(members[0]->transform()->position(), Vector3{20, 0, 0} + captain->SlotOffset(0)), 0.2f);
    // A few refreshes a second, not one per frame.
    EXPECT_LE(members[0]->refreshes - before, 8 * 5);
    EXPECT_GE(members[0]->refreshes - before, 8 * 3);
}

TEST(SquadKitTest, ADeadMemberLeavesNoGapAndAReplacedListReleasesOldMembers) {
    TestRun run;
    auto* captain = TestRun::Spawn<SquadCaptain>("Captain");
    std::vector<engine::Ref<FormationFollower>> members;
    for (int i = 0; i < 3; ++i) members.emplace_back(TestRun::Spawn<FormationFollower>("F" + std::to_string(i)));
    captain->SetSquadMembers(members);
    engine::Destroy(members[0]->gameObject());
    run.StepFrames(2);
    ASSERT_EQ(captain->squadMembers.size(), 2u);
    // The local vector keeps its three entries, so members[1] is still the second follower
    // spawned, now moved up from slot 1 to slot 0.
    EXPECT_EQ(members[1]->slotIndex, 0);
    EXPECT_EQ(members[2]->slotIndex, 1);

    captain->SetSquadMembers({members[2]});
    EXPECT_FALSE(members[1]->captain);
    EXPECT_EQ(members[2]->slotIndex, 0);
    // Compared exactly, without a tolerance, because a released follower must not move at all.
    const Vector3 still = members[1]->transform()->position();
    run.StepSeconds(1.0);
    EXPECT_EQ(members[1]->transform()->position(), still);
}

}  // namespace
