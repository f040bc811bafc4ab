// The squad list set in the scene reaches the captain when the object is created.
#include <gtest/gtest.h>

#include "mission/squad_member_setter.h"
#include "support/runtime_fixture.h"

namespace {

TEST(SquadMemberSetterTest, HandsItsListToTheCaptainOnCreation) {
    TestRun run;
    auto* captain = TestRun::Spawn<engine::squadai::SquadCaptain>("Captain");
    auto* a = TestRun::Spawn<engine::squadai::FormationFollower>("A");
    auto* b = TestRun::Spawn<engine::squadai::FormationFollower>("B");
    SquadMemberSetter* setter = nullptr;
    {
        engine::WakeScope scope;
        setter = TestRun::Spawn<SquadMemberSetter>("Squad");
        setter->captain = captain;
        setter->squadMembers = {a, b};
        EXPECT_TRUE(captain->squadMembers.empty()) << "not before the object wakes";
    }
    ASSERT_EQ(captain->squadMembers.size(), 2u);
    EXPECT_EQ(captain->squadMembers[0].get(), a);
    EXPECT_EQ(b->captain.get(), captain);

    // Without a captain the setter only logs.
    TestRun::Spawn<SquadMemberSetter>("Orphan");
    EXPECT_TRUE(TestRun::LogContains("SquadMemberSetter: no captain on Orphan; the squad is not set"));
}

}  // namespace
