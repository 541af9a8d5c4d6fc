#include <algorithm>
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/BlurKernel.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/PostEffects.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

const Vec4 kSky(0.2f, 0.4f, 0.8f, 1.0f);
const Vec4 kRed(1.0f, 0.0f, 0.0f, 1.0f);
const Vec4 kGreen(0.0f, 1.0f, 0.0f, 1.0f);

std::shared_ptr<Material> unlit(const Vec4& colour) {
    auto m = Material::create(colour);
    m->lit = false;
    return m;
}

// A camera at the origin looking along +z, and helpers to put unlit boxes in front of it.
class RenderGlTest : public ::testing::Test {
  protected:
    void SetUp() override { Time::reset(); }

    // Fog of the given colour from start to end on the scene.
    void fog(const Vec4& colour, float start, float end) {
        RenderSettings& settings = RenderSettings::of(scene);
        settings.fog = true;
        settings.fogColour = colour;
        settings.fogStart = start;
        settings.fogEnd = end;
    }
    Camera& addCamera(const std::string& name = "Main Camera") {
        GameObject& o = scene.createObject(name);
        o.setTag(Camera::kMainCameraTag);
        Camera& c = o.addComponent<Camera>();
        c.backgroundColour = kSky;
        return c;
    }
    GameObject& addBox(const Vec3& position, std::shared_ptr<Material> material, float size = 1.0f) {
        GameObject& o = scene.createObject("box");
        o.transform().setPosition(position);
        o.addComponent<MeshRenderer>(Mesh::box(Vec3(size)), std::move(material));
        return o;
    }
    Image draw(GlTestContext& gl) {
        scene.frame(0.02);
        gl.renderer->render(scene);
        return gl.renderer->captureFrame();
    }
    static Vec4 at(const Image& image, const Vec3& screen) {
        return image.pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    Scene scene;
};

TEST_F(RenderGlTest, WorldPointLandsOnItsScreenPointOffscreenAndInAWindowAlike) {
    Camera& camera = addCamera();
    // Small boxes away from the centre: a wrong handedness, aspect or y direction moves them.
    const Vec3 points[] = {{1.5f, 2.5f, 10.0f}, {-2.0f, -3.0f, 12.0f}, {0.0f, 0.0f, 8.0f}};
    for (const Vec3& p : points)
        addBox(p, unlit(kRed), 0.6f);

    Image frames[2];
    for (bool offscreen : {true, false}) {
        GlTestContext gl(offscreen);
        ASSERT_TRUE(gl.ok());
        EXPECT_EQ(gl.window->videoDriver() == "offscreen", offscreen);
        Image image = draw(gl);
        ASSERT_EQ(image.width, 64);
        ASSERT_EQ(image.height, 96);
        for (const Vec3& p : points) {
            Vec3 s = camera.worldToScreenPoint(p);
            EXPECT_TRUE(near(at(image, s), kRed))
                << "at " << s.x << ", " << s.y << ": " << show(at(image, s));
        }
        EXPECT_TRUE(near(image.pixel(0, 0), kSky)) << show(image.pixel(0, 0));
        frames[offscreen ? 0 : 1] = std::move(image);
    }
    EXPECT_EQ(frames[0].rgba, frames[1].rgba) << "the window and the offscreen context draw the same pixels";
}

TEST_F(RenderGlTest, GeometryBuiltOnFirstUseIsMadeWhenDrawnAndShows) {
    GlTestContext gl(true);
    ASSERT_TRUE(gl.ok());
    Camera& camera = addCamera();
    auto mesh = std::make_shared<Mesh>();
    mesh->buildOnFirstUse([](Mesh& m) { m = *Mesh::box(); });
    const Vec3 point(0.0f, 0.0f, 8.0f);
    GameObject& o = scene.createObject("lazy box");
    o.transform().setPosition(point);
    o.addComponent<MeshRenderer>(mesh, unlit(kRed));
    EXPECT_FALSE(mesh->built());
    Image image = draw(gl);
    EXPECT_TRUE(mesh->built());
    EXPECT_TRUE(near(at(image, camera.worldToScreenPoint(point)), kRed))
        << show(at(image, camera.worldToScreenPoint(point)));
}

TEST_F(RenderGlTest, FogHidesFarGeometryAndSparesNearGeometry) {
    GlTestContext gl(true);
    ASSERT_TRUE(gl.ok());
    Camera& camera = addCamera();
    RenderSettings& settings = RenderSettings::of(scene);
    fog(Vec4(0.9f, 0.9f, 0.2f, 1.0f), 20.0f, 40.0f);
    const Vec3 nearPoint(-1.5f, 0, 10), halfway(0, -3, 30), farPoint(1.5f, 0, 60);
    addBox(nearPoint, unlit(kRed));
    addBox(halfway, unlit(kRed), 2.0f);
    addBox(farPoint, unlit(kRed), 4.0f);
    Image image = draw(gl);
    EXPECT_TRUE(near(at(image, camera.worldToScreenPoint(nearPoint)), kRed));
    EXPECT_TRUE(near(at(image, camera.worldToScreenPoint(farPoint)), settings.fogColour))
        << show(at(image, camera.worldToScreenPoint(farPoint)));
    Vec4 mid = at(image, camera.worldToScreenPoint(halfway));
    EXPECT_FALSE(near(mid, kRed) || near(mid, settings.fogColour)) << "half fogged: " << show(mid);
    EXPECT_TRUE(near(image.pixel(0, 0), kSky)) << "the background is the camera's colour, not the fog's";

    // A material that takes only part of the fog keeps that share of its colour behind it.
    const Vec3 beyond(-4.0f, 3.0f, 60.0f);
    auto hazy = unlit(kRed);
    hazy->fogStrength = 0.5f;
    addBox(beyond, hazy, 4.0f);
    Vec4 kept = at(draw(gl), camera.worldToScreenPoint(beyond));
    EXPECT_TRUE(near(kept, glm::mix(settings.fogColour, kRed, 0.5f))) << show(kept);
}

TEST_F(RenderGlTest, TheSkyFadesFromTheBackgroundOverheadToTheFogAtTheHorizonBehindGeometry) {
    GlTestContext gl(true);
    ASSERT_TRUE(gl.ok());
    Camera& camera = addCamera();
    RenderSettings& settings = RenderSettings::of(scene);
    settings.skyGradient = true;
    settings.skyHorizonHeight = 0.8f; // the picture's top row (30 degrees up) is still fading
    fog(Vec4(0.9f, 0.8f, 0.6f, 1.0f), 100.0f, 200.0f);
    const Vec3 boxAt(0.0f, 1.5f, 10.0f);
    addBox(boxAt, unlit(kRed), 1.5f);
    Image image = draw(gl);
    auto expected = [&](int x, int y) {
        Ray ray = camera.screenPointToRay(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        return settings.skyColour(camera.backgroundColour, ray.direction);
    };
    auto close = [](const Vec4& a, const Vec4& b) {
        return std::abs(a.r - b.r) < 3.0f / 255.0f && std::abs(a.g - b.g) < 3.0f / 255.0f &&
               std::abs(a.b - b.b) < 3.0f / 255.0f;
    };
    for (int y : {0, 10, 25, 40})
        for (int x : {0, 63})
            EXPECT_TRUE(close(image.pixel(x, y), expected(x, y)))
                << x << ", " << y << ": " << show(image.pixel(x, y));
    Vec4 top = image.pixel(32, 0);
    EXPECT_FALSE(close(top, kSky) || close(top, settings.fogColour)) << "part way: " << show(top);
    EXPECT_GT(top.b, image.pixel(32, 30).b) << "bluer upward";
    // Level and below, the sky is the fog's colour, so fogged ground meets it without a seam.
    for (int y : {48, 70, 95})
        EXPECT_TRUE(close(image.pixel(5, y), settings.fogColour)) << y;
    EXPECT_TRUE(near(at(image, camera.worldToScreenPoint(boxAt)), kRed)) << "the sky stays behind geometry";
    EXPECT_EQ(settings.skyColour(kSky, Vec3(0, 1, 0)), kSky);
    EXPECT_EQ(settings.skyColour(kSky, Vec3(0, -1, 0)), settings.fogColour);
    settings.fog = false;
    EXPECT_EQ(settings.skyColour(kSky, Vec3(1, 0, 0)), settings.skyHorizonColour) << "without fog";
}

// Opaque geometry the fog hides wholly would show the fog's colour, which the sky shows at the
// horizon and below, and within half a colour step a little above it: there it is not drawn;
// anything that could show keeps its draw.
TEST_F(RenderGlTest, GeometryWhollyInTheFogWhereTheSkyIsTheFogsColourIsSkippedWithoutChangingThePicture) {
    GlTestContext gl(true);
    ASSERT_TRUE(gl.ok());
    Camera& camera = addCamera();
    RenderSettings& settings = RenderSettings::of(scene);
    settings.skyGradient = true;
    settings.skyHorizonHeight = 2.0f; // a slow fade: a box over the horizon can be where it barely starts
    fog(Vec4(0.9f, 0.8f, 0.6f, 1.0f), 20.0f, 40.0f);
    draw(gl);
    const long long sky = gl.renderer->stats().triangles;
    struct Case {
        const char* what;
        Vec3 position;
        float fogStrength;
        Vec4 zenith;
        bool drawn;
    };
    const Vec4 fogColour = settings.fogColour;
    for (const Case& c :
         {Case{"beyond the fog, below the eye", {0, -3, 60}, 1.0f, kSky, false},
          Case{"beyond the fog, just over the eye's height", {0, -0.5f, 60}, 1.0f, kSky, false},
          Case{"beyond the fog, up where the sky turns", {0, 3, 60}, 1.0f, kSky, true},
          Case{"beyond the fog, under a sky all of the fog's colour", {0, 3, 60}, 1.0f, fogColour, false},
          Case{"inside the fog's end", {0, -3, 38}, 1.0f, kSky, true},
          Case{"taking only part of the fog", {0, -3, 60}, 0.5f, kSky, true}}) {
        camera.backgroundColour = c.zenith;
        auto material = unlit(kRed);
        material->fogStrength = c.fogStrength;
        GameObject& box = addBox(c.position, material, 2.0f);
        Image image = draw(gl);
        EXPECT_EQ(gl.renderer->stats().triangles, sky + (c.drawn ? 12 : 0)) << c.what;
        if (!c.drawn) {
            // Drawn, the box would have come out in the fog's colour.
            Vec4 seen = at(image, camera.worldToScreenPoint(c.position + Vec3(0, 0.9f, -1)));
            EXPECT_TRUE(near(seen, settings.fogColour, 1.0f / 255.0f)) << c.what << ": " << show(seen);
        }
        box.setActive(false);
    }
}

// A mesh spanning few pixels is drawn as its stand-in, and under the stand-in's own measure not at
// all; the measure is the first mesh's bounding sphere across the picture.
TEST_F(RenderGlTest, SmallOnScreenAMeshIsDrawnAsItsStandInOrNotAtAll) {
    GlTestContext gl(true);
    ASSERT_TRUE(gl.ok());
    addCamera();
    auto simpler = Mesh::plane(1.0f, 1.0f); // two triangles
    simpler->standIn = {2.0f, nullptr};
    auto mesh = Mesh::sphere(0.5f, 8, 6);
    mesh->standIn = {8.0f, simpler};
    const long long full = static_cast<long long>(mesh->triangleCount());
    GameObject& o = scene.createObject("ball");
    o.addComponent<MeshRenderer>(mesh, unlit(kRed));
    // 96 pixels high, 60 degrees: a sphere one unit across spans 83 pixels at distance 1.
    const float pixelsAtOne = 48.0f / std::tan(glm::radians(30.0f));
    struct Case {
        float pixels;
        long long triangles;
    };
    for (const Case& c : {Case{20.0f, full}, Case{8.5f, full}, Case{7.5f, 2}, Case{2.5f, 2}, Case{1.5f, 0}}) {
        o.transform().setPosition({0.0f, 0.0f, pixelsAtOne / c.pixels});
        draw(gl);
        EXPECT_EQ(gl.renderer->stats().triangles, c.triangles) << c.pixels << " pixels across";
    }
    // The stand-in's size counts for nothing: a large stand-in is still cut where the mesh is small.
    simpler = Mesh::plane(100.0f, 100.0f);
    simpler->standIn = {2.0f, nullptr};
    mesh->standIn = {8.0f, simpler};
    o.transform().setPosition({0.0f, 0.0f, pixelsAtOne / 1.5f});
    draw(gl);
    EXPECT_EQ(gl.renderer->stats().triangles, 0);
}

// Faces that share corners keep their own colours when drawn flat: each shows its last corner's.
TEST_F(RenderGlTest, FlatShadedFacesShowTheirLastCornersColourUnblended) {
    GlTestContext gl(true);
    ASSERT_TRUE(gl.ok());
    Camera& camera = addCamera();
    auto quad = std::make_shared<Mesh>();
    // A square facing the camera, split along its diagonal; the shared corners are blue.
    quad->positions = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    quad->normals.assign(4, Vec3(0, 0, -1));
    quad->colours = {kSky, kRed, kSky, kGreen};
    quad->indices = {2, 0, 1, 0, 2, 3};
    quad->flatShading = true;
    GameObject& o = scene.createObject("quad");
    o.transform().setPosition({0.0f, 0.0f, 4.0f});
    o.addComponent<MeshRenderer>(quad, unlit(Vec4(1.0f)));
    Image image = draw(gl);
    for (const auto& [point, colour] :
         {std::pair{Vec3(-0.6f, 0.6f, 4.0f), kRed}, std::pair{Vec3(0.6f, -0.6f, 4.0f), kGreen},
          std::pair{Vec3(-0.3f, 0.1f, 4.0f), kRed}, std::pair{Vec3(0.1f, -0.3f, 4.0f), kGreen}}) {
        Vec4 seen = at(image, camera.worldToScreenPoint(point));
        EXPECT_TRUE(near(seen, colour, 1.0f / 255.0f)) << point.x << ", " << point.y << ": " << show(seen);
    }
}

TEST_F(RenderGlTest, HemisphereAmbientLightsUpwardFacesFromTheSkyAndDownwardOnesFromTheGround) {
    GlTestContext gl(true);
    ASSERT_TRUE(gl.ok());
    Camera& camera = addCamera();
    RenderSettings& settings = RenderSettings::of(scene);
    settings.ambientColour = Vec3(0.6f, 0.3f, 0.1f);
    settings.groundAmbientColour = Vec3(0.1f, 0.2f, 0.5f);
    // No sun: ambient light alone.
    addBox(Vec3(0.0f, 3.0f, 8.0f), Material::create(Vec4(1.0f)), 2.0f);
    addBox(Vec3(0.0f, -3.0f, 8.0f), Material::create(Vec4(1.0f)), 2.0f);
    const Vec3 underside(0.0f, 2.0f, 8.5f), topside(0.0f, -2.0f, 8.5f);
    auto rgb = [&](const Image& image, const Vec3& p) {
        return Vec3(at(image, camera.worldToScreenPoint(p)));
    };
    auto close = [](const Vec3& a, const Vec3& b) { return glm::length(a - b) < 4.0f / 255.0f; };

    settings.hemisphereAmbient = false;
    Image flat = draw(gl);
    EXPECT_TRUE(close(rgb(flat, underside), settings.ambientColour));
    EXPECT_TRUE(close(rgb(flat, topside), settings.ambientColour));
    settings.hemisphereAmbient = true;
    Image hemi = draw(gl);
    EXPECT_TRUE(close(rgb(hemi, underside), settings.groundAmbientColour))
        << show(Vec4(rgb(hemi, underside), 1));
    EXPECT_TRUE(close(rgb(hemi, topside), settings.ambientColour)) << show(Vec4(rgb(hemi, topside), 1));
}

TEST_F(RenderGlTest, ZeroSaturationMakesEveryPixelGreyAndOneLeavesColour) {
    GlTestContext gl(true);
    ASSERT_TRUE(gl.ok());
    Camera& camera = addCamera();
    SaturationEffect& effect = camera.gameObject().addComponent<SaturationEffect>();
    addBox(Vec3(0, 0, 5), unlit(kRed), 2.0f);
    GameObject& sun = scene.createObject("sun");
    sun.addComponent<Light>();
    addBox(Vec3(0, 3, 8), Material::create(kGreen), 2.0f); // lit too

    effect.saturation = 0.0f;
    Image grey = draw(gl);
    int coloured = 0;
    for (int y = 0; y < grey.height; ++y)
        for (int x = 0; x < grey.width; ++x) {
            Vec4 c = grey.pixel(x, y);
            if (std::max({std::abs(c.r - c.g), std::abs(c.g - c.b), std::abs(c.r - c.b)}) > 1.5f / 255.0f)
                ++coloured;
        }
    EXPECT_EQ(coloured, 0);
    Vec4 centre = grey.pixel(32, 48);
    EXPECT_NEAR(centre.r, 0.2126f, 2.0f / 255.0f) << "grey keeps the red's brightness";

    effect.saturation = 1.0f;
    Image colour = draw(gl);
    EXPECT_TRUE(near(colour.pixel(32, 48), kRed));
    effect.setEnabled(false);
    effect.saturation = 0.0f;
    EXPECT_TRUE(near(draw(gl).pixel(32, 48), kRed)) << "a disabled effect does nothing";
}

TEST_F(RenderGlTest, RenderTargetHoldsTheSecondCamerasPictureAndShowsOnAMaterial) {
    GlTestContext gl(true);
    ASSERT_TRUE(gl.ok());
    Camera& main = addCamera();
    main.order = 0;
    // The second camera looks down -z at a green box behind the main camera, into a texture.
    GameObject& eye = scene.createObject("Chassis Camera");
    eye.transform().setPosition(Vec3(0, 0, -2));
    eye.transform().setEulerAngles(Vec3(0, 180, 0));
    Camera& second = eye.addComponent<Camera>();
    second.order = 5; // a higher order, yet drawn first because it has a target
    second.backgroundColour = Vec4(0, 0, 0, 1);
    second.targetTexture = RenderTexture::create(32, 32);
    addBox(Vec3(0, 0, -8), unlit(kGreen), 3.0f);

    // The main camera shows the texture on a quad in front of it.
    auto screenMaterial = unlit(Vec4(1.0f));
    screenMaterial->texture = second.targetTexture;
    GameObject& quad = scene.createObject("monitor");
    quad.transform().setPosition(Vec3(0, 0, 3));
    quad.transform().setEulerAngles(Vec3(-90, 0, 0)); // the plane's +y normal turned towards the camera
    quad.addComponent<MeshRenderer>(Mesh::plane(1.0f, 1.0f), screenMaterial);

    Image frame = draw(gl);
    Image picture = gl.renderer->readTexture(*second.targetTexture);
    EXPECT_TRUE(near(frame.pixel(2, 2), kSky));
    ASSERT_EQ(picture.width, 32);
    EXPECT_TRUE(near(picture.pixel(16, 16), kGreen)) << show(picture.pixel(16, 16));
    EXPECT_TRUE(near(picture.pixel(0, 0), Vec4(0, 0, 0, 1))) << show(picture.pixel(0, 0));
    EXPECT_TRUE(near(frame.pixel(32, 48), kGreen))
        << "the quad shows the picture: " << show(frame.pixel(32, 48));
    EXPECT_EQ(gl.renderer->stats().cameras, 2);

    // Effects work into a target as well as onto the screen, each camera with its own.
    eye.addComponent<SaturationEffect>().saturation = 0.0f;
    main.gameObject().addComponent<SaturationEffect>().saturation = 0.5f;
    frame = draw(gl);
    Vec4 grey(0.7152f, 0.7152f, 0.7152f, 1.0f);
    EXPECT_TRUE(near(gl.renderer->readTexture(*second.targetTexture).pixel(16, 16), grey));
    EXPECT_TRUE(near(frame.pixel(32, 48), grey)) << show(frame.pixel(32, 48));
    float skyLuma = 0.2126f * kSky.r + 0.7152f * kSky.g + 0.0722f * kSky.b;
    EXPECT_TRUE(near(frame.pixel(2, 2), glm::mix(Vec4(skyLuma), kSky, 0.5f))) << show(frame.pixel(2, 2));
}

TEST_F(RenderGlTest, BloomSpreadsBrightLightBeyondTheObject) {
    GlTestContext gl(true, 128, 192); // the glow is blurred at a quarter of the size
    ASSERT_TRUE(gl.ok());
    Camera& camera = addCamera();
    camera.backgroundColour = Vec4(0, 0, 0, 1);
    auto glow = unlit(Vec4(1.0f));
    addBox(Vec3(0, 0, 10), glow, 2.0f);
    Vec3 edge = camera.worldToScreenPoint(Vec3(1.4f, 0, 9.0f)); // just beside the box

    Image plain = draw(gl);
    EXPECT_TRUE(near(at(plain, edge), Vec4(0, 0, 0, 1)));
    BloomEffect& bloom = camera.gameObject().addComponent<BloomEffect>();
    bloom.threshold = 0.5f;
    bloom.intensity = 2.0f;
    bloom.blurSize = 2.0f;
    bloom.blurIterations = 3;
    Image bloomed = draw(gl);
    EXPECT_GT(at(bloomed, edge).r, 0.05f) << "light bleeds past the edge";
    glow->colour = Vec4(0.4f, 0.4f, 0.4f, 1.0f);
    Image dim = draw(gl);
    EXPECT_TRUE(near(at(dim, edge), Vec4(0, 0, 0, 1))) << "below the threshold nothing glows";
}

// The glow as first drawn, worked out on the CPU from the picture without it: a quarter-size
// picture of the bright parts (each texel the mean of a 4 x 4 block above the threshold), the
// rounds of nine taps along x then y one by one with clamped edges, then the scene plus the
// glow read back at full size through the linear filter, times the intensity.
Image glowAsFirstDrawn(const Image& plain, const BloomEffect& bloom) {
    int bw = plain.width / 4, bh = plain.height / 4;
    std::vector<Vec3> glow(static_cast<std::size_t>(bw * bh));
    auto cell = [&](std::vector<Vec3>& g, int x, int y) -> Vec3& {
        return g[static_cast<std::size_t>(std::clamp(y, 0, bh - 1) * bw + std::clamp(x, 0, bw - 1))];
    };
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            Vec3 c(0.0f);
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    c += Vec3(plain.pixel(4 * x + i, 4 * y + j)) / 16.0f;
            float b = std::max({c.r, c.g, c.b});
            cell(glow, x, y) = c * (std::max(b - bloom.threshold, 0.0f) / std::max(b, 1e-4f));
        }
    auto sample = [&](std::vector<Vec3>& g, float x, float y) {
        float fx = std::floor(x), fy = std::floor(y), tx = x - fx, ty = y - fy;
        int ix = int(fx), iy = int(fy);
        return glm::mix(glm::mix(cell(g, ix, iy), cell(g, ix + 1, iy), tx),
                        glm::mix(cell(g, ix, iy + 1), cell(g, ix + 1, iy + 1), tx), ty);
    };
    for (int round = 0; round < bloom.blurIterations; ++round) {
        float spread = bloom.blurSize * (1.0f + 0.5f * float(round));
        for (Vec2 axis : {Vec2(1, 0), Vec2(0, 1)}) {
            std::vector<Vec3> out(glow.size(), Vec3(0.0f));
            for (int y = 0; y < bh; ++y)
                for (int x = 0; x < bw; ++x)
                    for (int k = -4; k <= 4; ++k) {
                        Vec2 at = Vec2(x, y) + axis * spread * float(k);
                        cell(out, x, y) += BlurKernel::kWeights[std::abs(k)] * sample(glow, at.x, at.y);
                    }
            glow = out;
        }
    }
    Image expected = plain;
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) {
            Vec3 g = sample(glow, (x + 0.5f) / 4.0f - 0.5f, (y + 0.5f) / 4.0f - 0.5f);
            Vec3 c = glm::min(Vec3(plain.pixel(x, y)) + g * bloom.intensity, Vec3(1.0f));
            expected.setPixel(x, y, Vec4(c, 1.0f));
        }
    return expected;
}

// The game's glow (its rounds merged into one pass each way) and a wide one (a pass per round)
// both come out as the rounds drawn one by one would.
TEST_F(RenderGlTest, BloomMatchesTheGlowWorkedOutRoundByRound) {
    GlTestContext gl(true, 128, 192);
    ASSERT_TRUE(gl.ok());
    Camera& camera = addCamera();
    camera.backgroundColour = Vec4(0, 0, 0, 1);
    addBox(Vec3(0.5f, -0.5f, 10), unlit(Vec4(1.0f, 0.9f, 0.7f, 1.0f)), 1.5f);
    addBox(Vec3(-1.5f, 2.5f, 10), unlit(Vec4(0.95f, 0.95f, 0.95f, 1.0f)), 0.5f);
    Image plain = draw(gl);
    BloomEffect& bloom = camera.gameObject().addComponent<BloomEffect>();
    bloom.threshold = 0.5f;
    bloom.intensity = 1.5f;
    for (auto [size, iterations] : {std::pair(1.0f, 2), std::pair(2.0f, 3)}) {
        bloom.blurSize = size;
        bloom.blurIterations = iterations;
        Image drawn = draw(gl);
        Image expected = glowAsFirstDrawn(plain, bloom);
        int off = 0, glowing = 0;
        for (int y = 0; y < plain.height; ++y)
            for (int x = 0; x < plain.width; ++x) {
                glowing += drawn.pixel(x, y).r > plain.pixel(x, y).r + 4.0f / 255.0f;
                if (!near(drawn.pixel(x, y), expected.pixel(x, y), 4.0f / 255.0f)) {
                    if (++off <= 3)
                        ADD_FAILURE()
                            << "size " << size << " at " << x << ", " << y << ": " << show(drawn.pixel(x, y))
                            << " expected " << show(expected.pixel(x, y));
                }
            }
        EXPECT_EQ(off, 0) << "size " << size;
        EXPECT_GT(glowing, 500) << "size " << size << ": the glow shows";
    }
}

TEST_F(RenderGlTest, TransparentGeometryBlendsFromTheFarthestForward) {
    GlTestContext gl(true);
    ASSERT_TRUE(gl.ok());
    Camera& camera = addCamera();
    auto glass = [](const Vec4& colour) {
        auto m = unlit(colour);
        m->transparent = true;
        return m;
    };
    // Added nearest first, so scene order alone would blend them the wrong way round.
    addBox(Vec3(0, 0, 5), glass(Vec4(1, 0, 0, 0.5f)), 2.0f);
    addBox(Vec3(0, 0, 10), glass(Vec4(0, 1, 0, 0.5f)), 4.0f);
    Vec4 c = at(draw(gl), camera.worldToScreenPoint(Vec3(0, 0, 5)));
    // Green over the sky, then red over that.
    Vec4 expected = 0.5f * kRed + 0.5f * (0.5f * kGreen + 0.5f * kSky);
    EXPECT_TRUE(near(c, expected, 4.0f / 255.0f)) << show(c) << " expected " << show(expected);
}

TEST_F(RenderGlTest, OpaqueDrawsAreGroupedByMaterialInstancedAndCounted) {
    GlTestContext gl(true, 128, 192);
    ASSERT_TRUE(gl.ok());
    addCamera();
    auto a = unlit(kRed), b = unlit(kGreen);
    auto box = Mesh::box(Vec3(0.5f));
    for (int i = 0; i < 10; ++i) {
        GameObject& o = scene.createObject("shared box");
        o.transform().setPosition(Vec3(i - 5.0f, 0, 20));
        o.addComponent<MeshRenderer>(box, i % 2 ? a : b);
    }
    Image image = draw(gl);
    const FrameStats& stats = gl.renderer->stats();
    EXPECT_EQ(stats.drawCalls, 2) << "one instanced draw per mesh and material";
    EXPECT_EQ(stats.triangles, 120);
    EXPECT_EQ(stats.materialSwitches, 1) << "sorted, the two materials switch once";
    EXPECT_EQ(FrameStats::last().drawCalls, 2);
    Camera& camera = *Camera::main(scene);
    for (int i = 0; i < 10; ++i) // each instance at its own place, in its own material
        EXPECT_TRUE(
            near(at(image, camera.worldToScreenPoint(Vec3(i - 5.0f, 0, 19.75f))), i % 2 ? kRed : kGreen))
            << i;

    // Out of the view (behind, far beside, beyond the far plane) costs nothing; a box reaching in is drawn.
    addBox(Vec3(0, 0, -10), a);
    addBox(Vec3(40, 0, 20), a);
    addBox(Vec3(0, 0, 1200), a);
    addBox(Vec3(8.0f, 0, 20), a, 2.0f); // its centre is just outside, its side inside
    draw(gl);
    EXPECT_EQ(gl.renderer->stats().triangles, 132) << "only the box reaching in is added";
}

TEST_F(RenderGlTest, MaterialsOfEveryKindMixedInOneFrameEachTakeTheCamerasView) {
    GlTestContext gl(true);
    ASSERT_TRUE(gl.ok());
    Camera& camera = addCamera();
    fog(Vec4(0.9f, 0.9f, 0.2f, 1.0f), 30.0f, 50.0f);
    const Vec4 kBlue(0, 0, 1, 1);
    auto pictured = unlit(Vec4(1.0f));
    pictured->texture = Texture::solid(kBlue);
    auto clear = unlit(kGreen);
    clear->fog = false;
    auto lit = Material::create(Vec4(1.0f));
    lit->emission = Vec3(0.5f, 0.0f, 0.5f);
    RenderSettings::of(scene).ambientColour = Vec3(0.0f);
    struct Case {
        Vec3 position;
        std::shared_ptr<Material> material;
        Vec4 expected;
        float size = 1.0f;
    };
    // Plain, textured, unfogged and lit materials: each its own shader, in drawing order and back.
    const std::vector<Case> cases = {{Vec3(-2, 1.5f, 10), unlit(kRed), kRed},
                                     {Vec3(2, 1.5f, 10), pictured, kBlue},
                                     {Vec3(-2, -1.5f, 10), unlit(kRed), kRed},
                                     {Vec3(0, 0, 60), clear, kGreen, 6.0f},
                                     {Vec3(2, -1.5f, 10), lit, Vec4(0.5f, 0.0f, 0.5f, 1.0f)}};
    for (const Case& c : cases)
        addBox(c.position, c.material, c.size);
    // Twice, from two places: each shader must take the view of the frame it draws in.
    for (float z : {0.0f, -10.0f}) {
        camera.transform().setPosition(Vec3(0, 0, z));
        Image image = draw(gl);
        for (const Case& c : cases) {
            Vec4 got = at(image, camera.worldToScreenPoint(c.position));
            EXPECT_TRUE(near(got, c.expected)) << "camera at " << z << ", box at " << c.position.x << " "
                                               << c.position.y << " " << c.position.z << ": " << show(got);
        }
    }
}

TEST_F(RenderGlTest, WhereNoScreenCameraClearsThePictureTheFrameStartsBlack) {
    const Vec4 kBlack(0, 0, 0, 1);
    struct Case {
        const char* name;
        bool screenCamera, clearsColour;
        Vec4 corner;
    };
    for (const Case& c :
         {Case{"clearing camera", true, true, kSky}, Case{"overlay camera", true, false, kBlack},
          Case{"target camera only", false, true, kBlack}}) {
        SCOPED_TRACE(c.name);
        Scene local;
        GlTestContext gl(true);
        ASSERT_TRUE(gl.ok());
        // A frame of another picture first, so an unclear frame would show it.
        GameObject& first = local.createObject("first");
        first.addComponent<Camera>().backgroundColour = kGreen;
        local.frame(0.02);
        gl.renderer->render(local);
        first.setActive(false);

        GameObject& o = local.createObject("eye");
        Camera& camera = o.addComponent<Camera>();
        camera.backgroundColour = kSky;
        camera.clearColour = c.clearsColour;
        if (!c.screenCamera) camera.targetTexture = RenderTexture::create(16, 16);
        GameObject& box = local.createObject("box");
        box.transform().setPosition(Vec3(0, 0, 10));
        box.addComponent<MeshRenderer>(Mesh::box(Vec3(2.0f)), unlit(kRed));
        local.frame(0.02);
        gl.renderer->render(local);
        Image image = gl.renderer->captureFrame();
        EXPECT_TRUE(near(image.pixel(0, 0), c.corner)) << show(image.pixel(0, 0));
        if (c.screenCamera) {
            EXPECT_TRUE(near(at(image, camera.worldToScreenPoint(Vec3(0, 0, 9))), kRed));
        }
    }
}

TEST_F(RenderGlTest, TrailsLinesAndLabelsReachThePicture) {
    GlTestContext gl(true);
    ASSERT_TRUE(gl.ok());
    Camera& camera = addCamera();
    camera.backgroundColour = Vec4(0, 0, 0, 1);
    GameObject& line = scene.createObject("line");
    LineRenderer& lr = line.addComponent<LineRenderer>();
    lr.setPositions({Vec3(-3, -4, 10), Vec3(3, -4, 10)});
    lr.setWidth(0.5f);
    lr.setColour(kRed);
    GameObject& label = scene.createObject("label");
    label.transform().setPosition(Vec3(0, 3, 10));
    TextLabel3D& text = label.addComponent<TextLabel3D>();
    text.text = "88";
    text.size = 2.0f;
    text.colour = kGreen;
    Image image = draw(gl);
    EXPECT_TRUE(near(at(image, camera.worldToScreenPoint(Vec3(0, -4, 10))), kRed));
    int green = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            green += image.pixel(x, y).g > 0.5f;
    EXPECT_GT(green, 20) << "the label's glyphs are drawn";
}

// Paints what a test asks for: quads of one colour, in screen pixels or in the world.
struct TestOverlay : OverlaySource {
    struct Quad {
        OverlaySpace space;
        Vec3 corners[4];
        Vec4 colour;
        std::shared_ptr<Texture> texture;
    };
    std::vector<Quad> quads;
    void paintOverlay(OverlayPainter& painter) override {
        for (const Quad& q : quads) {
            const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            DynamicVertex v[4];
            for (int i = 0; i < 4; ++i)
                v[i] = {q.corners[i], uvs[i], q.colour};
            const std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
            painter.drawTriangles(q.space, q.texture.get(), v, indices);
        }
    }
};

TEST_F(RenderGlTest, OverlaysDrawOverTheCamerasInPixelsOrInTheWorld) {
    GlTestContext gl(true);
    ASSERT_TRUE(gl.ok());
    Camera& camera = addCamera();
    camera.gameObject().addComponent<SaturationEffect>().saturation =
        0.999f; // depth must survive post effects
    addBox(Vec3(0, 0, 10), unlit(kRed), 4.0f);
    // A second camera sees a green box in the top half of its picture only.
    GameObject& eye = scene.createObject("eye");
    eye.transform().setPosition(Vec3(0, 100, 0));
    Camera& second = eye.addComponent<Camera>();
    second.backgroundColour = Vec4(0, 0, 0, 1);
    second.targetTexture = RenderTexture::create(32, 32);
    addBox(Vec3(0, 102.5f, 10), unlit(kGreen), 4.0f);

    TestOverlay overlay;
    const Vec4 kBlue(0, 0, 1, 1);
    auto square = [](float x, float y, float size) {
        return std::array<Vec3, 4>{Vec3(x, y, 0), Vec3(x + size, y, 0), Vec3(x + size, y + size, 0),
                                   Vec3(x, y + size, 0)};
    };
    auto add = [&](OverlaySpace space, std::array<Vec3, 4> c, Vec4 colour,
                   std::shared_ptr<Texture> texture = nullptr) {
        overlay.quads.push_back({space, {c[0], c[1], c[2], c[3]}, colour, std::move(texture)});
    };
    add(OverlaySpace::Screen, square(0, 0, 16), kBlue);
    add(OverlaySpace::Screen, square(40, 70, 20), Vec4(1), second.targetTexture);
    // World quads across the view: one behind the red box (hidden), one in front of it.
    add(OverlaySpace::World, {Vec3(-1, -0.5f, 20), Vec3(1, -0.5f, 20), Vec3(1, 0.5f, 20), Vec3(-1, 0.5f, 20)},
        kGreen);
    add(OverlaySpace::World,
        {Vec3(-0.3f, 0.6f, 5), Vec3(0.3f, 0.6f, 5), Vec3(0.3f, 1.0f, 5), Vec3(-0.3f, 1.0f, 5)}, kBlue);
    RenderSettings::of(scene).addOverlay(&overlay);

    Image image = draw(gl);
    EXPECT_TRUE(near(image.pixel(4, 4), kBlue)) << show(image.pixel(4, 4));
    EXPECT_TRUE(near(image.pixel(20, 20), kSky));
    EXPECT_TRUE(near(image.pixel(50, 73), kGreen))
        << "the target shows upright: " << show(image.pixel(50, 73));
    EXPECT_TRUE(near(image.pixel(50, 87), Vec4(0, 0, 0, 1))) << show(image.pixel(50, 87));
    EXPECT_TRUE(near(at(image, camera.worldToScreenPoint(Vec3(0, 0, 20))), kRed)) << "hidden behind the box";
    EXPECT_TRUE(near(at(image, camera.worldToScreenPoint(Vec3(0, 0.8f, 5))), kBlue));
    RenderSettings::of(scene).removeOverlay(&overlay);
}

} // namespace
