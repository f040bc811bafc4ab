// Transform space conversions and hierarchy, and the Find family.
#include <gtest/gtest.h>

#include "contract_probe.h"
#include "support/case_names.h"

using namespace engine;
using TransformRun = contract::RunTest;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Names in sibling order, so a whole arrangement can be compared in one line.
std::vector<std::string> ChildNames(Transform* t) {
    std::vector<std::string> out;
    for (Transform* c : t->children()) out.push_back(c->gameObject()->name());
    return out;
}

// Places three objects in a chain whose root is moved, turned and scaled, then checks conversions
// both ways. Only the root carries a turn and a scale, so the expected values can be worked out by
// hand.
TEST_F(TransformRun, LocalAndWorldThroughAParentChain) {
    auto* root = GameObject::Create("Root");
    root->transform()->setPosition({1, 2, 3});
    root->transform()->setLocalEulerAngles({0, 90, 0});
    root->transform()->setLocalScale({2, 2, 2});
    auto* mid = GameObject::Create("Mid", root->transform());
    mid->transform()->setLocalPosition({1, 0, 0});
    auto* leaf = GameObject::Create("Leaf", mid->transform());
    leaf->transform()->setLocalPosition({0, 0, 1});

    // A quarter turn about up takes +X to -Z and +Z to +X; the scale doubles lengths.
    ExpectNear(mid->transform()->position(), {1, 2, 1});
    // In root space the leaf is at (1, 0, 1). Doubled that is (2, 0, 2), turned it is (2, 0, -2),
    // and adding the root's (1, 2, 3) gives (3, 2, 1). Mid goes the same way: (1, 0, 0) to (2, 0,
    // 0) to (0, 0, -2) to (1, 2, 1).
    ExpectNear(leaf->transform()->position(), {3, 2, 1});
    ExpectNear(leaf->transform()->forward(), {1, 0, 0});
    ExpectNear(leaf->transform()->lossyScale(), {2, 2, 2});
    // The inverse must undo move, turn and scale in the opposite order to get back to (1, 0, 1);
    // the next line goes forward again from there.
    ExpectNear(root->transform()->InverseTransformPoint(leaf->transform()->position()), {1, 0, 1});
    ExpectNear(root->transform()->TransformPoint({1, 0, 1}), {3, 2, 1});

    // A world position set on a nested object has to be turned into a local one through both
    // parents, or reading it back would not give the origin.
    leaf->transform()->setPosition({0, 0, 0});
    ExpectNear(leaf->transform()->position(), {0, 0, 0});
    EXPECT_EQ(leaf->transform()->Path(), "Root/Mid/Leaf");
    EXPECT_EQ(leaf->transform()->root(), root->transform());
}

// The place expected right after SetParent, in world space and relative to the new parent.
struct ReparentCase {
    const char* label;
    bool worldPositionStays;
    Vector3 expectedWorld;
    Vector3 expectedLocal;
};
void PrintTo(const ReparentCase& c, std::ostream* os) { *os << c.label; }

class Reparent : public contract::RunTest, public ::testing::WithParamInterface<ReparentCase> {};

// The child starts at (10, 0, 5) and the parent at (10, 0, 0), turned 90 about up. Keeping the
// world place leaves an offset of (0, 0, 5), which is (-5, 0, 0) along the parent's turned axes.
// Keeping the local values turns (10, 0, 5) into (5, 0, -10) and adds the parent's position: (15,
// 0, -10).
TEST_P(Reparent, WorldPlaceKeptOrLocalValuesKept) {
    const ReparentCase& c = GetParam();
    auto* parent = GameObject::Create("Parent");
    parent->transform()->setPosition({10, 0, 0});
    parent->transform()->setLocalEulerAngles({0, 90, 0});
    auto* child = GameObject::Create("Child");
    child->transform()->setPosition({10, 0, 5});
    child->transform()->setLocalEulerAngles({0, 90, 0});
    child->transform()->SetParent(parent->transform(), c.worldPositionStays);
    ExpectNear(child->transform()->position(), c.expectedWorld);
    ExpectNear(child->transform()->localPosition(), c.expectedLocal);
    // Parent and child had the same turn, so keeping the world rotation leaves no local rotation:
    // the child still faces +X with local angles of zero.
    if (c.worldPositionStays) {
        ExpectNear(child->transform()->forward(), {1, 0, 0});
        ExpectNear(child->transform()->localEulerAngles(), {0, 0, 0});
    }
    // Back to the root keeps the world place again.
    Vector3 world = child->transform()->position();
    // The second argument is left out here, so this also pins the default: the world place is kept
    // in both cases.
    child->transform()->SetParent(nullptr);
    ExpectNear(child->transform()->position(), world);
    // An object that returns to the top level goes to the end of the root list, not back to its
    // earlier place.
    EXPECT_EQ(rt.roots(false).back(), child);
}

INSTANTIATE_TEST_SUITE_P(Modes, Reparent,
                         ::testing::Values(ReparentCase{"WorldStays", true, {10, 0, 5}, {-5, 0, 0}},
                                           ReparentCase{"LocalStays", false, {15, 0, -10}, {10, 0, 5}}),
                         [](const auto& info) { return std::string(info.param.label); });

// B is already a child of A, so putting A under B would close a loop with no root. The request
// must leave both parent links as they were, not just log a message.
TEST_F(TransformRun, ParentingIntoOwnSubtreeIsRefused) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B", a->transform());
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(b->transform()->parent(), a->transform());
    EXPECT_TRUE(Log::Contains("SetParent refused: B is inside A"));
}

// An object's own switch and its state in the hierarchy are separate. Moving under an inactive
// parent changes only the second, and the callbacks come from SetParent itself, as no frame is
// stepped here.
TEST_F(TransformRun, ParentingUnderAnInactiveObjectDeactivatesInHierarchy) {
    contract::Journal& j = journal;
    auto* off = GameObject::Create("Off");
    off->SetActive(false);
    auto* g = contract::MakeProbed(&j, "Mover", nullptr, false);
    g->transform()->SetParent(off->transform());
    EXPECT_TRUE(g->activeSelf());
    EXPECT_FALSE(g->activeInHierarchy());
    EXPECT_EQ(j.back(), "Mover:OnDisable");
    // Leaving the inactive parent brings the object back without a SetActive call, because its own
    // switch was never turned off.
    g->transform()->SetParent(nullptr);
    EXPECT_TRUE(g->activeInHierarchy());
    EXPECT_EQ(j.back(), "Mover:OnEnable");
}

class EulerRoundTrip : public ::testing::TestWithParam<Vector3> {};

// Converts angles to a quaternion and back. The result may be written differently from the input,
// so it is checked for range first and then compared as angles and as a rotation.
TEST_P(EulerRoundTrip, AnglesComeBackInZeroTo360) {
    Vector3 e = GetParam();
    Vector3 back = Quaternion::Euler(e).eulerAngles();
    for (float v : {back.x, back.y, back.z}) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 360.0f);
    }
    // DeltaAngle takes the shortest way round, so an input of -30 matches a result of 330, where
    // plain subtraction would report 360.
    EXPECT_NEAR(Mathf::DeltaAngle(back.x, e.x), 0, 1e-2);
    EXPECT_NEAR(Mathf::DeltaAngle(back.y, e.y), 0, 1e-2);
    EXPECT_NEAR(Mathf::DeltaAngle(back.z, e.z), 0, 1e-2);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(back), Quaternion::Euler(e)), 0, 2e-2);
    // An exact comparison: rounding inside Angle must not turn a rotation against itself into a
    // tiny nonzero angle.
    EXPECT_EQ(Quaternion::Angle(Quaternion::Euler(e), Quaternion::Euler(e)), 0.0f) << "a rotation against itself";
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(Vector3{0, 0, 0}, Vector3{10, 20, 30}, Vector3{0, 270, 0},
                                           Vector3{-30, 45, 0}, Vector3{80, 190, 350}, Vector3{0, 0, -90},
                                           Vector3{45, -135, 60}, Vector3{-85, 10, 5}),
                         [](const auto& info) {
                             const Vector3& e = info.param;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and inputs such as -30 bring a minus sign, so the text goes
                             // through TestNameOf. The three angles together keep the names
                             // distinct.
                             return squadtest::TestNameOf("x" + std::to_string(std::lround(e.x)) + "_y" +
                                                          std::to_string(std::lround(e.y)) + "_z" +
                                                          std::to_string(std::lround(e.z)));
                         });

TEST_F(TransformRun, SiblingOrder) {
    auto* p = GameObject::Create("P")->transform();
    for (const char* n : {"A", "B", "C", "D"}) GameObject::Create(n, p);
    Transform* c = p->Find("C");
    c->SetAsFirstSibling();
    EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"C", "A", "B", "D"}));
    c->SetAsLastSibling();
    EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"A", "B", "D", "C"}));
    // The index counts in the list as it is after the move: from A, B, D, C, moving C to 1 gives
    // A, C, B, D.
    c->SetSiblingIndex(1);
    EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"A", "C", "B", "D"}));
    EXPECT_EQ(c->GetSiblingIndex(), 1);
    // A negative index is clamped to the front, whereas GetChild below answers null for a negative
    // index or one past the end; with four children the valid range is 0 to 3.
    c->SetSiblingIndex(-5);
    EXPECT_EQ(c->GetSiblingIndex(), 0);
    EXPECT_EQ(p->GetChild(0), c);
    EXPECT_EQ(p->GetChild(4), nullptr);
    EXPECT_EQ(p->GetChild(-1), nullptr);
    // Hierarchy order is also the order GetComponentsInChildren walks.
    std::vector<std::string> walked;
    // The walk visits a parent before its children and takes the children in sibling order, so the
    // moved C comes right after P.
    p->gameObject()->VisitTree([&](const GameObject& g) { walked.push_back(g.name()); });
    EXPECT_EQ(walked, (std::vector<std::string>{"P", "C", "A", "B", "D"}));
}

// ---- Find ---------------------------------------------------------------------------------

struct Marker : Behaviour {};

// Builds the scene that the search tests share: Canvas/Panel holding StartBtn and the inactive
// Hidden, plus two roots both named Enemy. Three objects carry a Marker, one of them Hidden, and
// the second Enemy has none.
class FindContract : public contract::RunTest {
protected:
    void SetUp() override {
        // The base set-up runs first, before anything is created, because overriding SetUp would
        // otherwise skip it.
        contract::RunTest::SetUp();
        auto* ui = GameObject::Create("Canvas");
        auto* panel = GameObject::Create("Panel", ui->transform());
        auto* button = GameObject::Create("StartBtn", panel->transform());
        button->AddComponent<Marker>();
        button->setTag("Button");
        auto* hidden = GameObject::Create("Hidden", panel->transform());
        hidden->AddComponent<Marker>();
        hidden->setTag("Button");
        hidden->SetActive(false);
        auto* enemy = GameObject::Create("Enemy");
        enemy->setTag("Enemy");
        enemy->AddComponent<Marker>();
        GameObject::Create("Enemy")->setTag("Enemy");
    }
};

struct FindCase {
    const char* query;
    const char* expectedPath;  // nullptr: not found
};
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.query; }

class FindByNameOrPath : public FindContract, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindByNameOrPath, ActiveObjectsOnly) {
    const FindCase& c = GetParam();
    GameObject* g = GameObject::Find(c.query);
    // A row without a path expects no match, and returning here keeps the null result from being
    // used below.
    if (!c.expectedPath) {
        EXPECT_EQ(g, nullptr);
        return;
    }
    ASSERT_NE(g, nullptr);
    // Compares the full path, not the name, so a match on the right name in the wrong place would
    // fail.
    EXPECT_EQ(g->transform()->Path(), c.expectedPath);
}

// A query without a leading slash may start at any depth, so "Panel/StartBtn" matches below
// Canvas; a leading slash ties it to a root. Names are case-sensitive, inactive objects are not
// found even by full path, and an empty query or a lone slash finds nothing.
INSTANTIATE_TEST_SUITE_P(Queries, FindByNameOrPath,
                         ::testing::Values(FindCase{"StartBtn", "Canvas/Panel/StartBtn"},
                                           FindCase{"Canvas/Panel/StartBtn", "Canvas/Panel/StartBtn"},
                                           FindCase{"/Canvas/Panel", "Canvas/Panel"},
                                           FindCase{"Panel/StartBtn", "Canvas/Panel/StartBtn"},
                                           FindCase{"/Panel/StartBtn", nullptr},  // not a root
                                           FindCase{"Hidden", nullptr}, FindCase{"Canvas/Panel/Hidden", nullptr},
                                           FindCase{"Canvas/Nope", nullptr}, FindCase{"startbtn", nullptr},
                                           FindCase{"", nullptr}, FindCase{"/", nullptr}),
                         [](const auto& info) { return squadtest::TestNameOf(info.param.query); });

// Transform::Find differs from GameObject::Find in two ways: it starts at the given transform's
// children, and it also returns inactive ones. A path that goes on past the last existing object
// gives null.
TEST_F(FindContract, TransformFindSeesInactiveChildren) {
    Transform* panel = GameObject::Find("Panel")->transform();
    ASSERT_NE(panel->Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::Find("Canvas")->transform()->Find("Panel/Hidden"), panel->Find("Hidden"));
    EXPECT_EQ(panel->Find("Hidden/Deeper"), nullptr);
}

TEST_F(FindContract, ByTypeAndByTag) {
    // The active markers are on StartBtn and the first Enemy; passing true adds Hidden.
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 3u);
    ASSERT_NE(FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Marker>()->name(), "StartBtn");
    // Each object has a transform, so this counts the active objects: Canvas, Panel, StartBtn and
    // the two Enemies.
    EXPECT_EQ(FindObjectsOfType<Transform>().size(), 5u);

    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 2u);
    // Hidden has the same tag but is inactive, so only StartBtn counts.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Button").size(), 1u);
    ASSERT_NE(GameObject::FindWithTag("Button"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Button")->name(), "StartBtn");
    EXPECT_EQ(GameObject::FindWithTag("Missing"), nullptr);

    // Switching off Panel hides StartBtn too, though its own switch is still on. Only the Enemy
    // marker stays visible to the searches.
    GameObject::Find("Panel")->SetActive(false);
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(GameObject::FindWithTag("Button"), nullptr);
    EXPECT_EQ(GameObject::Find("Canvas")->GetComponentsInChildren<Marker>().size(), 0u);
    // Including inactive objects brings back both markers under Canvas, StartBtn and Hidden; the
    // Enemy marker lies outside this tree.
    EXPECT_EQ(GameObject::Find("Canvas")->GetComponentsInChildren<Marker>(true).size(), 2u);
}

}  // namespace
