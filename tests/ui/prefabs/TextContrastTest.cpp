#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "scene/GameScene.h"

namespace {

using engine::Color;

// WCAG 2 relative luminance of an sRGB colour.
double luminance(Color i_Color) {
    auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(i_Color.r) + 0.7152 * linear(i_Color.g) + 0.0722 * linear(i_Color.b);
}

double contrast(Color i_A, Color i_B) {
    double a = luminance(i_A), b = luminance(i_B);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// `i_Top` blended over an opaque `i_Under`, as the UI draws it.
Color over(Color i_Top, Color i_Under) {
    Color out = i_Top * i_Top.a + i_Under * (1.0f - i_Top.a);
    out.a = 1.0f;
    return out;
}

// What lies behind the world: anything from black night to white cloud.
const Color k_WorldExtremes[] = {Color(0.0f, 0.0f, 0.0f, 1.0f), Color(1.0f, 1.0f, 1.0f, 1.0f)};

// The UI images under a text, nearest first, down to the first opaque one (its card or button).
std::vector<Color> layersBehind(const engine::GameObject& i_Text) {
    std::vector<Color> layers;
    for (const engine::Transform* t = &i_Text.transform(); t; t = t->parent()) {
        const engine::UiImage* image = t->gameObject().getComponent<engine::UiImage>();
        if (!image || image->color().a < 0.01f) continue;
        layers.push_back(image->color());
        if (image->color().a >= 0.999f) break;
    }
    return layers;
}

// The lowest ratio of the text over what is behind it: its rim when it has one, else its card;
// what shows through a translucent card, or a bare text, is taken at both extremes of the world.
double worstContrast(const engine::Text& i_Text) {
    std::vector<Color> layers;
    if (i_Text.outlineWidth() > 0.0f && i_Text.outlineColor().a > 0.0f)
        layers.push_back(i_Text.outlineColor());
    else
        layers = layersBehind(i_Text.gameObject());
    double worst = 1e9;
    for (Color world : k_WorldExtremes) {
        Color background = world;
        for (auto it = layers.rbegin(); it != layers.rend(); ++it)
            background = over(*it, background);
        worst = std::min(worst, contrast(over(i_Text.color(), background), background));
    }
    return worst;
}

std::string pathOf(const engine::GameObject& i_Object) {
    std::string path = i_Object.name();
    for (const engine::Transform* t = i_Object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

// Large text (18 pt and up, 24 px: 48 units of the 1080-wide layout shown at half size) needs
// 3:1, the rest 4.5:1.
constexpr float k_LargeTextUnits = 48.0f;

class TextContrastTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_DataDir = std::filesystem::temp_directory_path() /
                    ("glidepath-text-contrast-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_DataDir);
        engine::Application::setDataDir(m_DataDir);
        // Development builds add the test panels and the QA report: their texts count too.
        engine::Application::setDevelopmentBuild(true);
        engine::Time::reset();
        engine::TweenManager::reset();
        engine::Input::reset();
        engine::PlayerPrefs::openInMemory();
        engine::Screen::setSize(540, 960);
        engine::SceneManager::registerScene("Game", [](engine::Scene& s) {
            glidepath::buildGameScene(s, std::filesystem::path(GLIDEPATH_ASSETS_DIR) / "levels");
        });
        engine::SceneManager::loadScene("Game");
        engine::SceneManager::activeScene()->frame(1.0 / 60.0);
    }
    void TearDown() override {
        engine::SceneManager::shutdown();
        engine::TweenManager::reset();
        engine::Application::setDevelopmentBuild(false);
        std::filesystem::remove_all(m_DataDir);
    }
    std::filesystem::path m_DataDir;
};

TEST_F(TextContrastTest, EveryScreenTextReadsOverItsCardOrItsRim) {
    engine::Scene& scene = *engine::SceneManager::activeScene();
    int checked = 0;
    for (engine::Text* text : scene.findObjectsOfType<engine::Text>(true)) {
        if (!text->gameObject().getComponentInParent<engine::Canvas>()) continue;
        double need = text->fontSize() >= k_LargeTextUnits ? 3.0 : 4.5;
        EXPECT_GE(worstContrast(*text), need) << pathOf(text->gameObject()) << " \"" << text->text() << "\"";
        ++checked;
    }
    // The welcome, settings and consent screens and the HUD hold dozens of labels.
    EXPECT_GT(checked, 20);
}

// The measure itself, on the pairs the guidelines give.
TEST(TextContrast, TheRatioFollowsTheGuidelines) {
    EXPECT_NEAR(contrast(Color(0, 0, 0, 1), Color(1, 1, 1, 1)), 21.0, 1e-6);
    EXPECT_NEAR(contrast(Color(1, 1, 1, 1), Color(1, 1, 1, 1)), 1.0, 1e-6);
    // #767676 on white is the classic 4.54:1.
    EXPECT_NEAR(contrast(Color(0x76 / 255.0f, 0x76 / 255.0f, 0x76 / 255.0f, 1), Color(1, 1, 1, 1)), 4.54,
                0.01);
    // A bare white label over the world fails at its bright extreme.
    EXPECT_LT(contrast(over(Color(1, 1, 1, 1), k_WorldExtremes[1]), k_WorldExtremes[1]), 1.01);
}

} // namespace
