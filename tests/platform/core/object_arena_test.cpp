// The objects of one instantiated tree share blocks, and a block goes back only when the last
// object in it has been freed, whatever the order the tree's parts are destroyed in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/engine.h"

using namespace engine;

namespace {

struct Part : Behaviour {
    int payload[8] = {};
};

// A root with three children, each with a behaviour.
GameObject* BuildRig() {
    GameObject* root = GameObject::Create("Rig");
    root->AddComponent<Part>();
    for (const char* n : {"A", "B", "C"}) GameObject::Create(n, root->transform())->AddComponent<Part>();
    return root;
}

std::vector<std::uintptr_t> AddressesOf(GameObject* root) {
    std::vector<std::uintptr_t> out;
    root->VisitTree([&](const GameObject& g) {
        out.push_back(reinterpret_cast<std::uintptr_t>(&g));
        for (auto& c : g.components()) out.push_back(reinterpret_cast<std::uintptr_t>(c.get()));
    });
    return out;
}

class ObjectArenaTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ObjectArena::enabled()) GTEST_SKIP() << "objects come from the heap in this build";
    }
    Runtime rt;
    Template rig{"Rig", BuildRig};
};

TEST_F(ObjectArenaTest, ATreeLiesTogetherAndItsBlockGoesWithItsLastObject) {
    const std::size_t before = ObjectArena::blocksInUse();
    GameObject* root = Instantiate(rig);
    auto at = AddressesOf(root);
    ASSERT_EQ(at.size(), 12u);  // four objects, their transforms and behaviours
    EXPECT_LT(*std::max_element(at.begin(), at.end()) - *std::min_element(at.begin(), at.end()), 4096u);
    EXPECT_EQ(ObjectArena::blocksInUse(), before + 1);

    // Parts destroyed one by one, the root last: the block is kept until the last of them.
    for (const char* n : {"B", "A", "C"}) {
        Destroy(root->transform()->Find(n)->gameObject());
        rt.StepFrames(1);
        EXPECT_EQ(ObjectArena::blocksInUse(), before + 1) << n;
    }
    Destroy(root);
    rt.StepFrames(1);
    EXPECT_EQ(ObjectArena::blocksInUse(), before);
}

TEST_F(ObjectArenaTest, TreesInstantiatedWhileAnotherBuildsKeepTheirOwnBlocks) {
    const std::size_t before = ObjectArena::blocksInUse();
    GameObject* inner = nullptr;
    Template outer{"Outer", [&] {
                       GameObject* root = BuildRig();
                       inner = Instantiate(rig);
                       root->AddComponent<Part>();  // after the inner tree: still in the outer's block
                       return root;
                   }};
    GameObject* root = Instantiate(outer);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(ObjectArena::blocksInUse(), before + 2);
    // Components added later, outside any instantiation, come from the heap.
    root->AddComponent<Part>();
    EXPECT_EQ(ObjectArena::blocksInUse(), before + 2);

    Destroy(root);
    rt.StepFrames(1);
    EXPECT_EQ(ObjectArena::blocksInUse(), before + 1);
    EXPECT_EQ(inner->transform()->childCount(), 3);  // the inner tree is whole
    Destroy(inner);
    rt.StepFrames(1);
    EXPECT_EQ(ObjectArena::blocksInUse(), before);
}

}  // namespace
