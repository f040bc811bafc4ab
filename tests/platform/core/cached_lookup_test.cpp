// A kept lookup answers from memory until the object structure changes. Each case changes one
// thing and says whether the search must run again; the kept answer must then be the fresh one.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "platform/engine.h"

using namespace engine;

namespace {

struct Marker : Behaviour {};
struct Other : Behaviour {};

// A parent with two children; the lookup asks for the first Marker among the children, the
// way a cross-hair finds its images.
struct Tree {
    GameObject* parent;
    GameObject* first;
    GameObject* second;
};

Marker* FirstMarker(const Tree& t) {
    for (Transform* c : t.parent->transform()->children())
        if (Marker* m = c->gameObject()->GetComponent<Marker>()) return m;
    return nullptr;
}

struct LookupCase {
    const char* label;
    std::function<void(Tree&)> change;
    bool searchesAgain;
};

const LookupCase kCases[] = {
    {"nothing", [](Tree&) {}, false},
    {"moved, turned, scaled",
     [](Tree& t) {
         t.first->transform()->setPosition({1, 2, 3});
         t.parent->transform()->setRotation(Quaternion::Euler(0, 30, 0));
         t.second->transform()->setLocalScale({2, 2, 2});
     },
     false},
    {"renamed and re-layered",
     [](Tree& t) {
         t.first->setName("Renamed");
         t.first->setLayer(5);
     },
     false},
    {"a component added", [](Tree& t) { t.parent->AddComponent<Other>(); }, true},
    {"the found component destroyed", [](Tree& t) { Destroy(t.first->GetComponent<Marker>()); }, true},
    {"children reordered", [](Tree& t) { t.second->transform()->SetAsFirstSibling(); }, true},
    {"a child reparented", [](Tree& t) { t.first->transform()->SetParent(nullptr); }, true},
    {"an empty object created among the children", [](Tree& t) { GameObject::Create("Empty", t.parent->transform()); },
     false},
    {"an unrelated component added elsewhere", [](Tree&) { GameObject::Create("Elsewhere")->AddComponent<Other>(); },
     true},
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.label; }

class CachedLookupRules : public ::testing::TestWithParam<LookupCase> {
protected:
    Runtime rt;
};

TEST_P(CachedLookupRules, SearchesAgainOnlyAfterAStructureChange) {
    Tree t{};
    t.parent = GameObject::Create("Parent");
    t.first = GameObject::Create("First", t.parent->transform());
    t.second = GameObject::Create("Second", t.parent->transform());
    t.first->AddComponent<Marker>();
    t.second->AddComponent<Marker>();
    rt.Step();

    CachedLookup<Ref<Marker>> kept;
    int searches = 0;
    auto ask = [&] {
        return kept
            .Get(t.parent,
                 [&] {
                     ++searches;
                     return Ref<Marker>(FirstMarker(t));
                 })
            .get();
    };
    EXPECT_EQ(ask(), FirstMarker(t));
    EXPECT_EQ(ask(), FirstMarker(t));
    ASSERT_EQ(searches, 1);

    GetParam().change(t);
    EXPECT_EQ(ask(), FirstMarker(t));  // right at once, before the frame ends
    EXPECT_EQ(searches, GetParam().searchesAgain ? 2 : 1);
    rt.Step();
    EXPECT_EQ(ask(), FirstMarker(t));
    // Asked about another object, it searches for that one.
    int before = searches;
    kept.Get(t.first, [&] {
        ++searches;
        return Ref<Marker>();
    });
    EXPECT_EQ(searches, before + 1);
}

INSTANTIATE_TEST_SUITE_P(Changes, CachedLookupRules, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.label;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

}  // namespace
