/*
 * Checks two static helpers of the game: muting and later restoring the playing audio sources, and
 * opening store pages by identifier. Both work through process-wide state, so each has a fixture
 * that sets up a stand-alone scene or a URL recorder and removes it afterwards. The mute cases
 * rely on the helper remembering which sources it muted itself, so the order of mute, change and
 * unmute matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/utils/Utils.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/runtime/SceneManager.h"

using QuarrixSDKSlim::Utils;

namespace {

class UtilsMuteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::reset();
        engine::AudioDevice::openLoopback();
        // MuteAllAudioSources takes no scene argument, so the scene is loaded through the manager,
        // with an empty builder, and the tests add the sources themselves.
        engine::SceneManager::registerScene("UtilsMuteTest", [](engine::Scene&) {});
        m_Scene = &engine::SceneManager::loadScene("UtilsMuteTest");
        m_Scene->start();
    }
    void TearDown() override {
        engine::SceneManager::shutdown();
        engine::AudioDevice::close();
    }

    // Makes a source in a chosen state. The clip has 4410 samples at 44100 per second, about 0.1
    // s, and loops so that it does not run out during a test. Play on awake is turned off so that
    // only i_Play decides whether it sounds.
    engine::AudioSource& Source(const char* i_Name, bool i_Play, bool i_Muted) {
        auto& s = m_Scene->createObject(i_Name).addComponent<engine::AudioSource>();
        s.setPlayOnAwake(false);
        s.setClip(std::make_shared<engine::AudioClip>(i_Name, std::vector<float>(4410, 0.25f), 44100));
        s.setLoop(true);
        s.setMute(i_Muted);
        if (i_Play) s.play();
        return s;
    }

    engine::Scene* m_Scene = nullptr;
};

TEST_F(UtilsMuteTest, MutesOnlyAudibleSourcesAndRestoresOnlyThose) {
    engine::AudioSource& music = Source("music", true, false);
    engine::AudioSource& alreadyMuted = Source("muted", true, true);
    engine::AudioSource& stopped = Source("stopped", false, false);
    engine::AudioSource& gone = Source("gone", true, false);
    ASSERT_TRUE(music.isPlaying());

    Utils::MuteAllAudioSources();
    EXPECT_TRUE(music.mute());
    EXPECT_TRUE(alreadyMuted.mute());
    EXPECT_FALSE(stopped.mute());
    EXPECT_TRUE(gone.mute());

    engine::destroy(gone.gameObject()); // a remembered source that no longer exists is skipped
    // Started after the mute call, so it was never remembered; the restore must pass it by.
    stopped.play();
    Utils::UnMuteAllAudioSources();
    EXPECT_FALSE(music.mute());
    // This source was muted before the helper ran. Restoring must not undo a mute that the helper
    // did not set.
    EXPECT_TRUE(alreadyMuted.mute());
    EXPECT_FALSE(stopped.mute());
}

class UtilsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Application::setUrlRecorder([this](const std::string& url) { m_Opened.push_back(url); });
        m_Token =
            Utils::OnStoreUrlOpened().subscribe([this](const std::string& category, const std::string& id) {
                m_Reports.emplace_back(category, id);
            });
    }
    void TearDown() override {
        // Both callbacks capture the fixture, so they have to be removed before it is destroyed.
        engine::Application::setUrlRecorder(nullptr);
        Utils::OnStoreUrlOpened().unsubscribe(m_Token);
    }

    std::vector<std::string> m_Opened;
    std::vector<std::pair<std::string, std::string>> m_Reports;
    std::uint64_t m_Token = 0;
};

TEST_F(UtilsStoreTest, OpensTheStorePageAndReportsIt) {
    EXPECT_EQ(Utils::GetUrlStore("com.quarrix.glidepath", "123456"),
              "market://details?id=com.quarrix.glidepath");
    Utils::OpenUrlStore("com.quarrix.glidepath", "123456");
    // The empty second identifier does not matter here, since this link is built from the first
    // one alone.
    Utils::OpenCrossPromoUrlStore("com.quarrix.other", "");
    EXPECT_EQ(m_Opened, (std::vector<std::string>{"market://details?id=com.quarrix.glidepath",
                                                  "market://details?id=com.quarrix.other"}));
    EXPECT_EQ(m_Reports, (std::vector<std::pair<std::string, std::string>>{
                             {"OpenStoreURL", "com.quarrix.glidepath"},
                             {"OpenCrossPromoUrlStore", "com.quarrix.other"}}));
}

TEST_F(UtilsStoreTest, EmptyIdentifierDoesNothingAndOddCharactersStayInTheIdValue) {
    EXPECT_EQ(Utils::GetUrlStore("", "123456"), "");
    Utils::OpenUrlStore("", "123456");
    Utils::OpenCrossPromoUrlStore("", "123456");
    EXPECT_TRUE(m_Opened.empty());
    EXPECT_TRUE(m_Reports.empty());
    // The characters & = : / and the space are percent-encoded. Left as it is, & would end the id
    // value and begin another query parameter.
    EXPECT_EQ(Utils::GetUrlStore("a&b=c https://x", ""), "market://details?id=a%26b%3Dc%20https%3A%2F%2Fx");
}

} // namespace
