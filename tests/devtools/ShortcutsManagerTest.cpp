/*
 * Drives a ShortcutsManager inside a small scene through simulated key presses and calls by name.
 * Seven actions are handed over that do nothing but record their index, so the order in the record
 * shows which shortcut ran and when. Each test starts with a development build, fresh input and
 * one frame already run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config/GameSettings.h"
#include "devtools/ShortcutsManager.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace {

using glidepath::ShortcutsManager;

class ShortcutsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::reset();
        engine::Input::reset();
        engine::Application::setDevelopmentBuild(true);
        engine::SceneManager::registerScene("Shortcuts", [](engine::Scene& s) {
            s.createObject("ShortcutsManager").addComponent<ShortcutsManager>();
        });
        engine::SceneManager::loadScene("Shortcuts");
        std::array<std::function<void()>, 7> actions;
        // The index is captured by value, so each action keeps its own number after the loop ends.
        for (std::size_t i = 0; i < actions.size(); ++i)
            actions[i] = [this, i] { m_Ran.push_back(int(i)); };
        // Comes after loadScene, which creates the component that Instance() returns.
        ShortcutsManager::Instance().SetGameLoopActions(std::move(actions));
        frame();
    }
    void TearDown() override {
        // The actions point back into this fixture, so the scene holding the manager goes first.
        engine::SceneManager::shutdown();
        engine::Application::setDevelopmentBuild(false);
        engine::Input::reset();
    }
    // Input is closed after the scene's frame, so components see a key press before it ages.
    void frame() {
        engine::SceneManager::activeScene()->frame(1.0 / 60.0);
        engine::Input::endFrame();
    }
    // The second frame runs with the key up, so pressing the same key again counts as a new press.
    void press(const std::string& key) {
        engine::Input::keyDown(key);
        frame();
        engine::Input::keyUp(key);
        frame();
    }

    std::vector<int> m_Ran;
};

TEST_F(ShortcutsManagerTest, FunctionKeysRunTheHandedOverActionsInOrder) {
    for (const char* key : {"F7", "F1", "F4", "F2", "F3", "F5", "F6", "Space"})
        press(key);
    // F1 to F7 map to indices 0 to 6; Space is unbound and leaves no entry.
    EXPECT_EQ(m_Ran, (std::vector<int>{6, 0, 3, 1, 2, 4, 5}));

    engine::Input::keyDown("F1");
    for (int i = 0; i < 5; ++i)
        frame(); // held down: one press, one run
    // Seven earlier runs plus one for the held key.
    EXPECT_EQ(m_Ran.size(), 8u);
}

TEST_F(ShortcutsManagerTest, ShortcutsRunByName) {
    const std::vector<std::string> names = {"Level Complete", "Level Failed With Revive",
                                            "Level Failed",   "Previous Level",
                                            "Next Level",     "Reset Level",
                                            "Reset Game"};
    for (const std::string& name : names)
        EXPECT_TRUE(ShortcutsManager::Instance().TriggerShortcut(name)) << name;
    EXPECT_EQ(m_Ran, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // Names must match in full; a longer name that begins with a known one is refused.
    EXPECT_FALSE(ShortcutsManager::Instance().TriggerShortcut("Level Completed"));
}

TEST_F(ShortcutsManagerTest, KeysDoNothingInReleaseBuildsOrWhenSwitchedOff) {
    engine::Application::setDevelopmentBuild(false);
    press("F1");
    EXPECT_TRUE(m_Ran.empty());

    // The build flag goes back on first, so the settings switch alone has to stop the key.
    engine::Application::setDevelopmentBuild(true);
    QuarrixSDKSlim::GameSettings settings;
    settings.Shortcuts.IsShortcutsEnabled = false;
    press("F1");
    EXPECT_TRUE(m_Ran.empty());
}

TEST_F(ShortcutsManagerTest, AFurtherShortcutRunsOnItsKeyAndABoundNameIsRebound) {
    ShortcutsManager::Instance().SetShortcut("Show Reward Video", "R", [this] { m_Ran.push_back(10); });
    press("R");
    ShortcutsManager::Instance().SetShortcut("Show Reward Video", "V", [this] { m_Ran.push_back(11); });
    press("R");
    press("V");
    press("F1");
    // The second R adds nothing because rebinding released the old key, while F1 still runs action
    // 0.
    EXPECT_EQ(m_Ran, (std::vector<int>{10, 11, 0}));
}

} // namespace
