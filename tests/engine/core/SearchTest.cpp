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

} // namespace
