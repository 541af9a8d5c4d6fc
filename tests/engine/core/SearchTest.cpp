#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

using namespace engine;

namespace {

struct Marker : Behaviour {
    explicit Marker(std::string i_Label) : label(std::move(i_Label)) {}
    std::unique_ptr<Component> clone() const override { return std::make_unique<Marker>(*this); }
    std::string label;
};

// Three markers: a and b on roots, c below a.
struct SearchWorld {
    Scene scene;
    GameObject& a = scene.createObject("a");
    GameObject& b = scene.createObject("b");
    GameObject& c = scene.createObject("c", &a);
    SearchWorld() {
        a.addComponent<Marker>("a");
        b.addComponent<Marker>("b");
        c.addComponent<Marker>("c");
        scene.start();
    }
    std::vector<std::string> found(bool includeInactive = false) const {
        std::vector<std::string> out;
        for (Marker* m : scene.findObjectsOfType<Marker>(includeInactive))
            out.push_back(m->label);
        return out;
    }
};

using Labels = std::vector<std::string>;

// A search's answer may be kept between searches, so every change to what it would find must
// show at the next search, also right after a search that has been answered already.
TEST(SearchTest, EveryChangeToTheHierarchyShowsInTheNextSearchByType) {
    struct Case {
        const char* change;
        std::function<void(SearchWorld&)> apply;
        Labels active;
        Labels all;
    };
    const std::vector<Case> cases = {
        {"nothing", [](SearchWorld&) {}, {"a", "c", "b"}, {"a", "c", "b"}},
        {"parent switched off", [](SearchWorld& w) { w.a.setActive(false); }, {"b"}, {"a", "c", "b"}},
        {"child switched off", [](SearchWorld& w) { w.c.setActive(false); }, {"a", "b"}, {"a", "c", "b"}},
        {"object destroyed", [](SearchWorld& w) { w.scene.destroy(w.b); }, {"a", "c"}, {"a", "c"}},
        {"component destroyed",
         [](SearchWorld& w) { w.scene.destroy(*w.c.getComponent<Marker>()); },
         {"a", "b"},
         {"a", "b"}},
        {"component added",
         [](SearchWorld& w) { w.b.addComponent<Marker>("b2"); },
         {"a", "c", "b", "b2"},
         {"a", "c", "b", "b2"}},
        {"object created",
         [](SearchWorld& w) { w.scene.createObject("d", &w.b).addComponent<Marker>("d"); },
         {"a", "c", "b", "d"},
         {"a", "c", "b", "d"}},
        {"moved under another parent",
         [](SearchWorld& w) { w.c.transform().setParent(&w.b.transform()); },
         {"a", "b", "c"},
         {"a", "b", "c"}},
        {"moved under a switched-off parent",
         [](SearchWorld& w) {
             w.b.setActive(false);
             w.c.transform().setParent(&w.b.transform());
         },
         {"a"},
         {"a", "b", "c"}},
        {"roots reordered",
         [](SearchWorld& w) { w.b.transform().setSiblingIndex(0); },
         {"b", "a", "c"},
         {"b", "a", "c"}},
        {"copied",
         [](SearchWorld& w) { w.scene.instantiate(w.c); },
         {"a", "c", "b", "c"},
         {"a", "c", "b", "c"}},
    };
    for (const Case& c : cases) {
        SearchWorld w;
        w.found();
        w.found(true); // both answers known before the change
        c.apply(w);
        EXPECT_EQ(w.found(), c.active) << c.change;
        EXPECT_EQ(w.found(true), c.all) << c.change;
        ASSERT_NE(w.scene.findObjectOfType<Marker>(true), nullptr);
        EXPECT_EQ(w.scene.findObjectOfType<Marker>(true)->label, c.all.front()) << c.change;
        w.scene.frame(0.02); // the destroyed are freed: nothing found may point at them
        EXPECT_EQ(w.found(true), c.all) << c.change << " after the frame";
    }
}

TEST(SearchTest, SearchesByNameAndTagSkipWhatIsSwitchedOffAnywhereAbove) {
    SearchWorld w;
    GameObject& deep = w.scene.createObject("deep", &w.c);
    deep.setTag("Player");
    EXPECT_EQ(w.scene.find("deep"), &deep);
    EXPECT_EQ(w.scene.findWithTag("Player"), &deep);
    w.a.setActive(false);
    EXPECT_EQ(w.scene.find("deep"), nullptr);
    EXPECT_EQ(w.scene.findWithTag("Player"), nullptr);
    EXPECT_TRUE(w.scene.findAllWithTag("Player").empty());
    EXPECT_EQ(w.scene.find("b"), &w.b);
}

// Answers by name are kept too: each change that could alter one shows at the next search.
TEST(SearchTest, EveryChangeToTheHierarchyShowsInTheNextSearchByName) {
    struct Case {
        const char* change;
        std::function<GameObject*(SearchWorld&)> apply; // returns what find("c") must answer after it
    };
    const std::vector<Case> cases = {
        {"renamed away", [](SearchWorld& w) { return w.c.setName("x"), nullptr; }},
        {"another renamed to it", [](SearchWorld& w) { return w.a.setName("c"), &w.a; }},
        {"parent switched off", [](SearchWorld& w) { return w.a.setActive(false), nullptr; }},
        {"destroyed", [](SearchWorld& w) { return w.scene.destroy(w.c), nullptr; }},
        {"an earlier one created",
         [](SearchWorld& w) {
             GameObject& early = w.scene.createObject("c");
             early.transform().setSiblingIndex(0);
             return &early;
         }},
        {"switched on again",
         [](SearchWorld& w) {
             w.a.setActive(false);
             (void)w.scene.find("c");
             return w.a.setActive(true), &w.c;
         }},
    };
    for (const Case& c : cases) {
        SearchWorld w;
        ASSERT_EQ(w.scene.find("c"), &w.c);
        GameObject* expected = c.apply(w);
        EXPECT_EQ(w.scene.find("c"), expected) << c.change;
        w.scene.frame(0.02);
        EXPECT_EQ(w.scene.find("c"), expected) << c.change << " after the frame";
    }
}

// Answers by tag are kept as well; a tag given or taken counts as a change of the hierarchy.
TEST(SearchTest, EveryChangeToTheHierarchyShowsInTheNextSearchByTag) {
    struct Case {
        const char* change;
        std::function<std::vector<GameObject*>(SearchWorld&)> apply; // what the search must answer
    };
    const std::vector<Case> cases = {
        {"tag taken away", [](SearchWorld& w) { return w.c.setTag("Untagged"), std::vector<GameObject*>{}; }},
        {"another tagged",
         [](SearchWorld& w) {
             return w.b.setTag("Player"), std::vector<GameObject*>{&w.c, &w.b};
         }},
        {"parent switched off",
         [](SearchWorld& w) { return w.a.setActive(false), std::vector<GameObject*>{}; }},
        {"destroyed", [](SearchWorld& w) { return w.scene.destroy(w.c), std::vector<GameObject*>{}; }},
        {"created tagged",
         [](SearchWorld& w) {
             GameObject& late = w.scene.createObject("late");
             late.setTag("Player");
             return std::vector<GameObject*>{&w.c, &late};
         }},
    };
    for (const Case& c : cases) {
        SearchWorld w;
        w.c.setTag("Player");
        ASSERT_EQ(w.scene.activeWithTag("Player"), std::vector<GameObject*>{&w.c});
        std::vector<GameObject*> expected = c.apply(w);
        EXPECT_EQ(w.scene.activeWithTag("Player"), expected) << c.change;
        EXPECT_EQ(w.scene.findAllWithTag("Player"), expected) << c.change;
        w.scene.frame(0.02);
        EXPECT_EQ(w.scene.activeWithTag("Player"), expected) << c.change << " after the frame";
    }
}

} // namespace

namespace {

// Interfaces a component may carry beside its main base, so a cast to one moves the pointer.
struct Clickable {
    virtual ~Clickable() = default;
    int clicks = 0;
};
struct Hoverable {
    virtual ~Hoverable() = default;
    int hovers = 0;
};
struct Widget : Behaviour {};
struct PushButton : Widget, Clickable {};
struct HoverButton : PushButton, Hoverable {};
struct Tooltip : Behaviour, Hoverable {};
struct Plain : Component {};

// Answers of a type search are worked out once per class and then reused; every pair of class
// and target must answer as dynamic_cast does, whichever of them was asked first.
template <class T> void expectSameCasts(const GameObject& o) {
    for (const auto& c : o.components()) {
        Component* component = c.get();
        EXPECT_EQ(componentCast<T>(component), dynamic_cast<T*>(component))
            << typeid(*component).name() << " as " << typeid(T).name();
        const Component* constant = component;
        EXPECT_EQ(componentCast<T>(constant), dynamic_cast<const T*>(constant));
    }
}

} // namespace

TEST(SearchTest, TypeSearchesAnswerAsDynamicCastDoesForEveryClassAndTarget) {
    Scene scene;
    GameObject& o = scene.createObject("o");
    o.addComponent<Plain>();
    o.addComponent<Tooltip>();
    o.addComponent<HoverButton>();
    o.addComponent<PushButton>();
    o.addComponent<Widget>();
    for (int round = 0; round < 2; ++round) { // the second round reads the kept answers
        expectSameCasts<Hoverable>(o);
        expectSameCasts<Clickable>(o);
        expectSameCasts<PushButton>(o);
        expectSameCasts<Widget>(o);
        expectSameCasts<Behaviour>(o);
        expectSameCasts<Component>(o);
        expectSameCasts<Plain>(o);
    }
    HoverButton& hb = *o.getComponent<HoverButton>();
    Hoverable* viaSearch = o.getComponent<Hoverable>();
    ASSERT_NE(viaSearch, nullptr);
    EXPECT_EQ(viaSearch, static_cast<Hoverable*>(o.getComponent<Tooltip>())) << "the first in order";
    std::vector<Hoverable*> all = o.getComponents<Hoverable>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1], static_cast<Hoverable*>(&hb));
    all[1]->hovers = 3; // the adjusted pointer reaches the real member
    EXPECT_EQ(hb.hovers, 3);
    EXPECT_EQ(o.getComponents<Clickable>().size(), 2u);
}
