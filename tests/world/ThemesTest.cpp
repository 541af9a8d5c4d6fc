/*
 * Moves a probe through portals and checks that the ground material, sky, fog and prop follow the
 * level's theme. World tests call launchWorld() first, then buildThemes(), then portal(), because
 * the themes and portals hang below the level that the launch creates. The theme keeps a running
 * count of portals passed and a shown index that wraps at the number of themes, and expectShown()
 * compares every visible part with that index. Portal entries are parsed separately, without a
 * world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PickupsWorld.h"
#include "engine/json/Json.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "scene/themes/PortalPrefab.h"
#include "world/Theme.h"
#include "world/ThemeCollector.h"
#include "world/ThemeProp.h"
#include "world/ThemeSwitcher.h"

namespace glidepath::testing {
namespace {

using engine::Vec3;
using engine::Vec4;

// A level with themes: a ground surface with one material per theme, a prop of theme 1, the
// sky and fog of each theme, a main camera, and portals in a row along x.
class ThemesTest : public PickupsWorld {
  public:
    void buildThemes(int i_MaxThemeNo) {
        engine::GameObject& camera = scene().createObject("Main Camera");
        camera.setTag(engine::Camera::kMainCameraTag);
        m_Camera = &camera.addComponent<engine::Camera>();

        m_Theme = &level().addComponent<Theme>();
        m_Theme->MaxThemeNo = i_MaxThemeNo;
        engine::GameObject& ground = scene().createObject("Ground", &level());
        // The ground starts without a material, so the one found later must have come from the
        // switcher.
        m_Ground = &ground.addComponent<engine::MeshRenderer>(engine::Mesh::box(Vec3(1.0f)), nullptr);
        ThemeSwitcher& switcher = ground.addComponent<ThemeSwitcher>();
        for (int i = 0; i < i_MaxThemeNo; ++i) {
            // Gives each theme its own shade, such as 0.25, 0.5 and 0.75 for three themes, so the
            // colours of a wrong theme cannot match by chance.
            const float shade = static_cast<float>(i + 1) / static_cast<float>(i_MaxThemeNo + 1);
            switcher.m_ThemeMat.push_back(engine::Material::create({shade, 0.5f, 0.2f, 1.0f}));
            m_Theme->m_CustomThemes.push_back({{shade, shade, shade, 1.0f}, {0.1f, shade, 0.9f, 1.0f}});
        }
        switcher.SetRefs();
        engine::GameObject& holder = scene().createObject("Snowman", &level());
        ThemeProp& prop = holder.addComponent<ThemeProp>();
        prop.m_PropThemeNo = 1.0f;
        prop.m_Prop = scene().createObject("Model", &holder);
        m_Prop = prop.m_Prop.get();
        // SetRefs takes no arguments, so whatever it gathers has to exist by now: the switcher
        // with its materials, the prop and the list of colours.
        m_Theme->SetRefs();
        // The theme was added after the level was launched, so the level is pointed to it by hand.
        level().getComponent<Level>()->m_Theme = *m_Theme;
    }

    // Centres are 100 units apart and the radius is 10, so a probe at one centre is clear of the
    // other portals.
    ThemeCollector& portal(int i_Index) {
        return buildPortal(scene(), level(), {portalCentre(i_Index), 0.0f, 10.0f, "Fly through!"}, context());
    }
    static Vec3 portalCentre(int i_Index) { return {100.0f * static_cast<float>(i_Index), 50.0f, 400.0f}; }

    // The look of theme n is on show everywhere it goes.
    void expectShown(int i_Theme) {
        // The index must be below the number of themes passed to buildThemes(), as it is used
        // directly in the lists below.
        EXPECT_EQ(m_Theme->ShownThemeNo(), i_Theme);
        const ThemeSwitcher& switcher = *level().findChild("Ground")->getComponent<ThemeSwitcher>();
        EXPECT_EQ(m_Ground->sharedMaterial(), switcher.m_ThemeMat[i_Theme]);
        EXPECT_EQ(m_Camera->backgroundColour, m_Theme->m_CustomThemes[i_Theme].CameraColor);
        EXPECT_EQ(engine::RenderSettings::of(scene()).fogColour, m_Theme->m_CustomThemes[i_Theme].FogColor);
        // The prop belongs to theme 1 and has to be hidden in every other theme.
        EXPECT_EQ(m_Prop->activeSelf(), i_Theme == 1);
    }

    Theme* m_Theme = nullptr;
    engine::MeshRenderer* m_Ground = nullptr;
    engine::Camera* m_Camera = nullptr;
    engine::GameObject* m_Prop = nullptr;
};

// Holds one shown index per portal, so the length of the list also sets how many portals are
// built.
struct WrapCase {
    int maxThemeNo;
    std::vector<int> shownAfterEachPortal;
};

TEST_F(ThemesTest, EachPortalAdvancesOneThemeAndTheLastWrapsToTheFirst) {
    for (const WrapCase& c : {WrapCase{2, {1, 0}}, WrapCase{3, {1, 2, 0, 1}}, WrapCase{1, {0}}}) {
        SCOPED_TRACE(c.maxThemeNo);
        launchWorld();
        buildThemes(c.maxThemeNo);
        for (int i = 0; i < static_cast<int>(c.shownAfterEachPortal.size()); ++i)
            portal(i);
        engine::GameObject& visitor = probe("Player", {0.0f, 50.0f, 300.0f});
        // The level controller puts theme 0 back one step after showing the level.
        loop().ResetGame();
        frame(3);
        expectShown(0);
        for (int i = 0; i < static_cast<int>(c.shownAfterEachPortal.size()); ++i) {
            SCOPED_TRACE(i);
            visitor.transform().setPosition(portalCentre(i));
            frame();
            // The count is not wrapped: with three themes the third portal makes it 3, while the
            // theme shown is 0. With a single theme the count still goes up, although the look
            // stays the same.
            EXPECT_EQ(m_Theme->CurrentThemeNo(), i + 1);
            expectShown(c.shownAfterEachPortal[i]);
            EXPECT_TRUE(CameraManager::Instance().IsChangingTheme());
            // The recorder keeps every haptic of the case, so the number grows by one with each
            // portal.
            EXPECT_EQ(haptics(m_Config.Haptics.PortalHaptic), i + 1);
        }
        // Steps through three seconds, plus one frame because the cast rounds down. The camera's
        // theme change has to be over by then.
        frame(static_cast<int>(3.0 / k_Dt) + 1);
        EXPECT_FALSE(CameraManager::Instance().IsChangingTheme());
        shutdownWorld();
    }
}

TEST_F(ThemesTest, APortalSwitchesOncePerLevelAndIsReadyAgainAfterAReset) {
    launchWorld();
    buildThemes(2);
    ThemeCollector& gate = portal(0);
    // Two colliders on one body, and two passes below: a portal that counted each contact would
    // push the count past 1.
    engine::GameObject& visitor = probe("Player", {0.0f, 50.0f, 300.0f}, 2);
    frame(3);
    for (int pass = 0; pass < 2; ++pass) {
        visitor.transform().setPosition(portalCentre(0));
        frame(2);
        visitor.transform().setPosition({0.0f, 50.0f, 300.0f});
        frame(2);
    }
    EXPECT_EQ(m_Theme->CurrentThemeNo(), 1);
    expectShown(1);
    EXPECT_TRUE(gate.IsDone());
    EXPECT_FALSE(gate.m_Effect->activeSelf());

    loop().ResetGame();
    frame(3);
    EXPECT_FALSE(gate.IsDone());
    EXPECT_TRUE(gate.m_Effect->activeSelf());
    EXPECT_EQ(m_Theme->CurrentThemeNo(), 0);
    expectShown(0);
    // Counting starts again from the first look.
    visitor.transform().setPosition(portalCentre(0));
    frame();
    // With two themes, a count kept at 1 would go to 2 and wrap to theme 0, so seeing theme 1
    // shows that the reset cleared it.
    expectShown(1);
}

TEST_F(ThemesTest, ThePortalHintShowsOnTheFirstLevelOnlyUntilItIsPassed) {
    for (int stored : {1, 2}) {
        SCOPED_TRACE(stored);
        // shutdownWorld() replaces the stored progress, so each case sets its level again before
        // the launch.
        setLevel(stored);
        launchWorld();
        buildThemes(2);
        ThemeCollector& gate = portal(0);
        engine::GameObject& visitor = probe("Player", {0.0f, 50.0f, 300.0f});
        frame();
        EXPECT_EQ(gate.m_TutorialText->activeSelf(), stored == 1);
        visitor.transform().setPosition(portalCentre(0));
        frame();
        EXPECT_FALSE(gate.m_TutorialText->activeSelf());
        // Out of the portal before the reset, so the hint is not hidden again by a visitor still
        // inside.
        visitor.transform().setPosition({0.0f, 50.0f, 300.0f});
        frame();
        loop().ResetGame();
        frame();
        EXPECT_EQ(gate.m_TutorialText->activeSelf(), stored == 1);
        shutdownWorld();
    }
}

struct PortalCase {
    const char* entry;
    const char* path; // null: the entry is good
};

TEST_F(ThemesTest, APortalEntryNamesTheFieldOfItsFirstProblem) {
    // A position alone is enough for a valid portal. A "theme" field is refused as unknown, in
    // keeping with portals that step to the next theme and do not choose one.
    for (const PortalCase& c :
         {PortalCase{R"({"position": [0, 40, 1200]})", nullptr},
          PortalCase{R"({"position": [0, 40, 1200], "yaw": 10, "radius": 12, "hint": "Go!"})", nullptr},
          PortalCase{R"({"position": [0, 40, 1200], "hint": 3})", "/portals/0/hint"},
          PortalCase{R"({"position": [0, 40, 1200], "radius": 2})", "/portals/0/radius"},
          PortalCase{R"({"position": [0, 40, 1200], "theme": 1})", "/portals/0/theme"},
          PortalCase{R"({"yaw": 0})", "/portals/0/position"}}) {
        SCOPED_TRACE(c.entry);
        engine::JsonDocument document =
            engine::parseJson(std::string(R"({"portals": [)") + c.entry + "]}", "03.json");
        engine::JsonReader entry = engine::JsonReader(document).items("portals").at(0);
        if (!c.path) {
            EXPECT_NO_THROW(parsePortal(entry));
            continue;
        }
        try {
            parsePortal(entry);
            // Reached only if a bad entry is accepted. The loop then goes on to the next case.
            ADD_FAILURE() << "accepted";
        } catch (const engine::JsonError& e) {
            EXPECT_EQ(e.file(), "03.json");
            EXPECT_EQ(e.path(), c.path);
        }
    }
}

} // namespace
} // namespace glidepath::testing
