/*
 * Fills a level with props such as trees, rocks and houses, standing on the terrain. buildScenery
 * makes one foliage paint per theme and goes through the entries: an entry with count 0 is a
 * single prop at a given place, the others are scattered by a seeded generator over a rectangle,
 * and spots that clear refuses are dropped. buildProp then sets up the root, and buildKind puts
 * the pieces and one box collider on it. Meshes and the other materials come from a SceneryKit,
 * which has to exist first and is shared by the props built with it.
 */
#include "scene/SceneryPrefab.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "scene/TerrainShape.h"
#include "world/ThemeProp.h"
#include "world/ThemeSwitcher.h"

namespace glidepath {

namespace {

using engine::Vec3;
using engine::Vec4;
using Materials = std::vector<std::shared_ptr<engine::Material>>;

// Scattered props keep this far from a runway and this share of the valley's half width away
// from its centre line, so the way the level is flown stays open.
constexpr float k_RunwayClearance = 45.0f;
// With a corridorWidth of 100 no scattered prop stands nearer than 55 to the valley's line.
constexpr float k_ValleyClearance = 0.55f;
// Limits the search where most of the rectangle is refused: an entry of 10 props gets at most 60
// tries, and may end up with fewer than 10.
constexpr int k_TriesPerProp = 6;

std::shared_ptr<engine::Material> paint(const Vec4& i_Colour, const char* i_Name) {
    auto material = engine::Material::create(i_Colour);
    material->name = i_Name;
    return material;
}

// A small deterministic generator: scenery must come out the same on every machine.
class Scatter {
  public:
    // The state is unsigned, so the products wrap around in a defined way on every platform, also
    // for a negative seed; signed overflow would be undefined.
    explicit Scatter(int i_Seed) : m_State(static_cast<std::uint32_t>(i_Seed) * 2654435761u + 12345u) {}
    float next() {
        m_State = m_State * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, as many as a float holds exactly, and 16777216 is
        // 2^24. The result is therefore at least 0 and always below 1; with all 32 bits, rounding
        // could give 1.
        return static_cast<float>(m_State >> 8) / 16777216.0f;
    }
    // Takes one draw even if both bounds are equal, so narrowing a range to a point does not shift
    // the values drawn after it.
    float range(float i_Min, float i_Max) { return i_Min + (i_Max - i_Min) * next(); }

  private:
    std::uint32_t m_State;
};

// The foliage paints of one level, in the order of its themes, so an index here is a theme's
// index. Foliage starts with the first one, so the list needs at least one entry before a kind
// with foliage is built.
struct LevelLook {
    Materials foliage;
};

// A drawn part without a collider of its own; the collision shape of a prop is the single box
// added by solid. The meshes are centred on their origin, so i_Position is the middle of the part
// and not its foot.
engine::GameObject& piece(engine::Scene& i_Scene, engine::GameObject& i_Parent, const char* i_Name,
                          const std::shared_ptr<engine::Mesh>& i_Mesh,
                          const std::shared_ptr<engine::Material>& i_Material, const Vec3& i_Position,
                          const Vec3& i_Scale = Vec3(1.0f)) {
    engine::GameObject& object = i_Scene.createObject(i_Name, &i_Parent);
    object.transform().setLocalPosition(i_Position);
    object.transform().setLocalScale(i_Scale);
    object.addComponent<engine::MeshRenderer>(i_Mesh, i_Material);
    return object;
}

// The part turns about its own middle, so a lean moves its foot as well; the positions in
// buildKind allow for that.
engine::GameObject& tilted(engine::Scene& i_Scene, engine::GameObject& i_Parent, const char* i_Name,
                           const std::shared_ptr<engine::Mesh>& i_Mesh,
                           const std::shared_ptr<engine::Material>& i_Material, const Vec3& i_Position,
                           const Vec3& i_Euler, const Vec3& i_Scale = Vec3(1.0f)) {
    engine::GameObject& object = piece(i_Scene, i_Parent, i_Name, i_Mesh, i_Material, i_Position, i_Scale);
    object.transform().setLocalEulerAngles(i_Euler);
    return object;
}

// A part whose colour follows the theme. It is drawn with the first paint, and its ThemeSwitcher
// holds the whole list to change to.
engine::GameObject& foliage(engine::Scene& i_Scene, engine::GameObject& i_Parent, const char* i_Name,
                            const std::shared_ptr<engine::Mesh>& i_Mesh, const LevelLook& i_Look,
                            const Vec3& i_Position, const Vec3& i_Scale = Vec3(1.0f),
                            const Vec3& i_Euler = Vec3(0.0f)) {
    engine::GameObject& object =
        piece(i_Scene, i_Parent, i_Name, i_Mesh, i_Look.foliage.front(), i_Position, i_Scale);
    object.transform().setLocalEulerAngles(i_Euler);
    ThemeSwitcher& switcher = object.addComponent<ThemeSwitcher>();
    switcher.m_ThemeMat = i_Look.foliage;
    // Called last, when the renderer and the list of paints are both in place.
    switcher.SetRefs();
    return object;
}

// i_Base is the underside of the box, so the centre is raised by half the height: a height of 9
// with base 0 gives a centre at 4.5 and a box from 0 to 9. The box belongs to the model, so it
// goes when the model is switched off.
void solid(engine::GameObject& i_Object, const Vec3& i_Size, float i_Base = 0.0f) {
    i_Object.addComponent<engine::BoxCollider>(i_Size, Vec3(0.0f, i_Base + i_Size.y * 0.5f, 0.0f));
}

// The pieces of one prop and its solid under i_Model, standing on its local origin.
void buildKind(engine::Scene& i_Scene, engine::GameObject& i_Model, const std::string& i_Kind,
               const SceneryKit& i_Kit, const LevelLook& i_Look) {
    if (i_Kind == "tree") {
        // The trunk is 4 tall around 2, so it spans 0 to 4. The crown of radius 3 around 6 spans 3
        // to 9: it hides the trunk's end, and its top meets the top of the 9 high solid.
        piece(i_Scene, i_Model, "Trunk", i_Kit.trunk, i_Kit.bark, {0.0f, 2.0f, 0.0f});
        foliage(i_Scene, i_Model, "Crown", i_Kit.crown, i_Look, {0.0f, 6.0f, 0.0f});
        solid(i_Model, {5.0f, 9.0f, 5.0f});
    } else if (i_Kind == "pine") {
        // The scale shortens the shared trunk to 4 * 0.75 = 3. The lower cone spans 2.5 to 8.5 and
        // the upper one 7 to 12, so each part overlaps the one below and no gap shows.
        piece(i_Scene, i_Model, "Trunk", i_Kit.trunk, i_Kit.bark, {0.0f, 1.5f, 0.0f}, {0.8f, 0.75f, 0.8f});
        foliage(i_Scene, i_Model, "Lower", i_Kit.pineLow, i_Look, {0.0f, 5.5f, 0.0f});
        foliage(i_Scene, i_Model, "Upper", i_Kit.pineHigh, i_Look, {0.0f, 9.5f, 0.0f});
        solid(i_Model, {6.0f, 12.0f, 6.0f});
    } else if (i_Kind == "rock") {
        // Flattened to a half height of 3 * 0.9 = 2.7 around 1.2, the stone reaches 1.5 below its
        // origin, so its edge does not hang in the air on a slope.
        piece(i_Scene, i_Model, "Stone", i_Kit.rock, i_Kit.stone, {0.0f, 1.2f, 0.0f}, {1.5f, 0.9f, 1.2f});
        solid(i_Model, {8.0f, 4.0f, 6.5f});
    } else if (i_Kind == "cactus") {
        foliage(i_Scene, i_Model, "Stem", i_Kit.cactus, i_Look, {0.0f, 3.5f, 0.0f});
        foliage(i_Scene, i_Model, "Left Arm", i_Kit.cactusArm, i_Look, {-1.4f, 4.5f, 0.0f});
        foliage(i_Scene, i_Model, "Right Arm", i_Kit.cactusArm, i_Look, {1.4f, 3.6f, 0.0f});
        solid(i_Model, {4.0f, 7.0f, 1.6f});
    } else if (i_Kind == "house") {
        piece(i_Scene, i_Model, "Walls", i_Kit.wall, i_Kit.whitewash, {0.0f, 2.5f, 0.0f});
        piece(i_Scene, i_Model, "Roof", i_Kit.roof, i_Kit.roofTiles, {0.0f, 7.0f, 0.0f});
        solid(i_Model, {8.0f, 9.0f, 7.0f});
    } else if (i_Kind == "tower") {
        piece(i_Scene, i_Model, "Mast", i_Kit.mast, i_Kit.whitewash, {0.0f, 12.5f, 0.0f});
        // The band is the mast's own mesh, squeezed to 25 * 0.2 = 5 high and made 5% wider, so it
        // wraps the mast and the two surfaces do not flicker.
        piece(i_Scene, i_Model, "Band", i_Kit.mast, i_Kit.redPaint, {0.0f, 22.0f, 0.0f},
              {1.05f, 0.2f, 1.05f});
        piece(i_Scene, i_Model, "Light", i_Kit.lamp, i_Kit.glass, {0.0f, 25.6f, 0.0f});
        solid(i_Model, {3.6f, 26.0f, 3.6f});
    } else if (i_Kind == "lighthouse") {
        // The same mast, wider and cut to 25 * 0.88 = 22 high, so its middle is at 11. The band
        // below needs a width above 1.4 to show.
        piece(i_Scene, i_Model, "Body", i_Kit.mast, i_Kit.whitewash, {0.0f, 11.0f, 0.0f},
              {1.4f, 0.88f, 1.4f});
        piece(i_Scene, i_Model, "Band", i_Kit.mast, i_Kit.redPaint, {0.0f, 10.0f, 0.0f},
              {1.45f, 0.16f, 1.45f});
        piece(i_Scene, i_Model, "Lamp", i_Kit.lamp, i_Kit.glass, {0.0f, 23.0f, 0.0f}, {1.6f, 1.6f, 1.6f});
        solid(i_Model, {5.0f, 25.0f, 5.0f});
    } else if (i_Kind == "balloon") {
        piece(i_Scene, i_Model, "Envelope", i_Kit.envelope, i_Kit.canvas, {0.0f, 8.0f, 0.0f},
              {1.0f, 1.2f, 1.0f});
        piece(i_Scene, i_Model, "Basket", i_Kit.basket, i_Kit.wicker, {0.0f, 0.6f, 0.0f});
        solid(i_Model, {9.0f, 15.0f, 9.0f});
    } else if (i_Kind == "palm") {
        // A leaning trunk in two pieces and a crown of drooping fronds.
        tilted(i_Scene, i_Model, "Trunk", i_Kit.palmTrunk, i_Kit.bark, {0.3f, 2.5f, 0.0f},
               {0.0f, 0.0f, -6.0f});
        // This piece leans more than the lower one, which bends the trunk. Its upper end comes to
        // about x = 1.6, y = 9.7, and the fronds are ringed around x = 1.6 for that reason; moving
        // one means moving the other.
        tilted(i_Scene, i_Model, "Top", i_Kit.palmTrunk, i_Kit.bark, {1.0f, 7.2f, 0.0f}, {0.0f, 0.0f, -14.0f},
               {0.8f, 1.0f, 0.8f});
        static constexpr const char* k_Fronds[] = {"Frond 1", "Frond 2", "Frond 3",
                                                   "Frond 4", "Frond 5", "Frond 6"};
        for (int i = 0; i < 6; ++i) {
            // The yaws are 15, 75 and so on up to 315. Each frond is pushed 2.2 out along the
            // direction it faces, close to half its length of 4.6, so the inner ends meet at the
            // trunk. The second one, at 75 degrees, lands at about x = 3.7, z = 0.6. The pitch of
            // 24 lowers the outer ends.
            float yaw = 60.0f * static_cast<float>(i) + 15.0f;
            float r = glm::radians(yaw);
            foliage(i_Scene, i_Model, k_Fronds[i], i_Kit.frond, i_Look,
                    {1.6f + 2.2f * std::sin(r), 9.4f, 2.2f * std::cos(r)}, Vec3(1.0f), {24.0f, yaw, 0.0f});
        }
        solid(i_Model, {5.0f, 11.0f, 5.0f});
    } else if (i_Kind == "crystal") {
        // A cluster of ice shards leaning out from one foot.
        tilted(i_Scene, i_Model, "Shard", i_Kit.shard, i_Kit.ice, {0.0f, 4.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
        tilted(i_Scene, i_Model, "Left Shard", i_Kit.shard, i_Kit.ice, {-1.6f, 2.6f, 0.4f},
               {10.0f, 30.0f, 28.0f}, {0.7f, 0.65f, 0.7f});
        tilted(i_Scene, i_Model, "Right Shard", i_Kit.shard, i_Kit.ice, {1.5f, 2.2f, -0.5f},
               {-12.0f, 70.0f, -32.0f}, {0.6f, 0.55f, 0.6f});
        solid(i_Model, {5.0f, 8.0f, 4.0f});
    } else if (i_Kind == "deadtree") {
        // A charred snag with two bare branches.
        piece(i_Scene, i_Model, "Trunk", i_Kit.snag, i_Kit.charcoal, {0.0f, 4.0f, 0.0f});
        tilted(i_Scene, i_Model, "Left Branch", i_Kit.twig, i_Kit.charcoal, {-1.2f, 6.2f, 0.0f},
               {0.0f, 0.0f, 40.0f});
        tilted(i_Scene, i_Model, "Right Branch", i_Kit.twig, i_Kit.charcoal, {1.0f, 4.8f, 0.3f},
               {0.0f, 20.0f, -50.0f}, {0.8f, 0.8f, 0.8f});
        solid(i_Model, {4.0f, 9.0f, 4.0f});
    }
}

void buildProp(engine::Scene& i_Scene, engine::GameObject& i_Parent, const SceneryKit& i_Kit,
               const LevelLook& i_Look, const SceneryFile& i_File, const Vec3& i_Position, float i_Scale,
               float i_Yaw) {
    engine::GameObject& root = i_Scene.createObject(i_File.kind, &i_Parent);
    root.transform().setLocalPosition(i_Position);
    root.transform().setLocalEulerAngles({0.0f, i_Yaw, 0.0f});
    root.transform().setLocalScale(Vec3(i_Scale));
    // Only a prop that a theme shows and hides needs a model of its own to switch; the others
    // (nearly all of them) stand their pieces and their solid on the root, at the same places.
    if (!i_File.theme) {
        buildKind(i_Scene, root, i_File.kind, i_Kit, i_Look);
        return;
    }
    engine::GameObject& model = i_Scene.createObject("Model", &root);
    buildKind(i_Scene, model, i_File.kind, i_Kit, i_Look);
    // The component sits on the root and switches the model below it, so hiding the model does not
    // switch off the component that has to show it again.
    ThemeProp& prop = root.addComponent<ThemeProp>();
    prop.m_PropThemeNo = static_cast<float>(*i_File.theme);
    prop.m_Prop = model;
}

// Far off a prop's piece covers a few pixels: there it is drawn with fewer sides (made when first
// drawn), and where it would cover about a pixel, not at all.
constexpr float k_FewerSidesPixels = 6.0f;
constexpr float k_UnseenPixels = 1.5f;

// Sets the chain of simpler meshes for one shared mesh: the full one, below 6 pixels the simpler
// one, below 1.5 nothing. A prop piece of 4 pixels is drawn with fewer sides, one of 1 pixel is
// skipped. Without i_Simpler the full mesh is used right down to 1.5.
void standIns(engine::Mesh& io_Mesh, std::function<std::shared_ptr<engine::Mesh>()> i_Simpler) {
    if (!i_Simpler) {
        io_Mesh.standIn = {k_UnseenPixels, nullptr};
        return;
    }
    auto simpler = std::make_shared<engine::Mesh>();
    // The made mesh replaces the whole of the pending one, so it is given its stand-in again.
    simpler->buildOnFirstUse([make = std::move(i_Simpler)](engine::Mesh& o_Mesh) {
        o_Mesh = *make();
        o_Mesh.standIn = {k_UnseenPixels, nullptr};
    });
    // Set on the pending mesh too, so the lower limit holds before the mesh has been made.
    simpler->standIn = {k_UnseenPixels, nullptr};
    io_Mesh.standIn = {k_FewerSidesPixels, std::move(simpler)};
}

// Tests only the point where a scattered prop would stand, not its width, so the clearances have
// to leave room for the widest one. Water counts only in a level that has it: with a level of 0,
// ground at 0.4 is refused and ground at 0.5 is accepted.
bool clear(const TerrainShape& i_Ground, float i_X, float i_Z) {
    if (i_Ground.runwayDistance(i_X, i_Z) < k_RunwayClearance) return false;
    if (i_Ground.valleyDistance(i_X, i_Z) < i_Ground.file().corridorWidth * k_ValleyClearance) return false;
    if (i_Ground.file().waterLevel && i_Ground.height(i_X, i_Z) < *i_Ground.file().waterLevel + 0.5f)
        return false;
    return true;
}

} // namespace

// The sizes here and the positions in buildKind belong together: a trunk made taller here would
// sink into the ground unless its middle is raised there. As the meshes are shared, a change shows
// in each kind that uses them; the mast serves both tower and lighthouse.
SceneryKit::SceneryKit()
    : trunk(engine::Mesh::cylinder(0.6f, 4.0f, 6)), crown(engine::Mesh::sphere(3.0f, 7, 5)),
      pineLow(engine::Mesh::cone(3.4f, 6.0f, 7)), pineHigh(engine::Mesh::cone(2.5f, 5.0f, 7)),
      rock(engine::Mesh::sphere(3.0f, 6, 4)), cactus(engine::Mesh::capsule(0.7f, 7.0f, 7, 2)),
      cactusArm(engine::Mesh::capsule(0.45f, 2.6f, 6, 2)), wall(engine::Mesh::box({8.0f, 5.0f, 7.0f})),
      roof(engine::Mesh::cone(6.4f, 4.0f, 4)), mast(engine::Mesh::cylinder(1.6f, 25.0f, 8)),
      lamp(engine::Mesh::sphere(1.2f, 8, 6)), envelope(engine::Mesh::sphere(4.5f, 10, 8)),
      basket(engine::Mesh::box({2.0f, 1.2f, 2.0f})), palmTrunk(engine::Mesh::cylinder(0.42f, 5.2f, 6)),
      frond(engine::Mesh::box({1.3f, 0.16f, 4.6f})), shard(engine::Mesh::cone(1.3f, 8.0f, 5)),
      snag(engine::Mesh::cylinder(0.5f, 8.0f, 5)), twig(engine::Mesh::cylinder(0.22f, 3.2f, 4)),
      bark(paint({0.45f, 0.3f, 0.18f, 1.0f}, "Bark")), stone(paint({0.55f, 0.53f, 0.5f, 1.0f}, "Stone")),
      whitewash(paint({0.93f, 0.91f, 0.86f, 1.0f}, "Whitewash")),
      roofTiles(paint({0.72f, 0.25f, 0.18f, 1.0f}, "Roof")),
      redPaint(paint({0.8f, 0.15f, 0.12f, 1.0f}, "Red")), glass(paint({1.0f, 0.9f, 0.5f, 1.0f}, "Lamp")),
      canvas(paint({0.95f, 0.45f, 0.15f, 1.0f}, "Canvas")),
      wicker(paint({0.6f, 0.45f, 0.25f, 1.0f}, "Wicker")), ice(paint({0.72f, 0.9f, 0.98f, 1.0f}, "Ice")),
      charcoal(paint({0.16f, 0.13f, 0.12f, 1.0f}, "Charcoal")) {
    standIns(*trunk, [] { return engine::Mesh::cylinder(0.6f, 4.0f, 4); });
    standIns(*crown, [] { return engine::Mesh::sphere(3.0f, 5, 4); });
    standIns(*pineLow, [] { return engine::Mesh::cone(3.4f, 6.0f, 5); });
    standIns(*pineHigh, [] { return engine::Mesh::cone(2.5f, 5.0f, 5); });
    standIns(*rock, [] { return engine::Mesh::sphere(3.0f, 4, 3); });
    standIns(*cactus, [] { return engine::Mesh::capsule(0.7f, 7.0f, 5, 1); });
    standIns(*cactusArm, [] { return engine::Mesh::capsule(0.45f, 2.6f, 4, 1); });
    // A cone of four sides has little left to take away, so it goes straight from full to not
    // drawn.
    standIns(*roof, nullptr);
    standIns(*mast, [] { return engine::Mesh::cylinder(1.6f, 25.0f, 5); });
    standIns(*envelope, [] { return engine::Mesh::sphere(4.5f, 6, 5); });
    standIns(*palmTrunk, [] { return engine::Mesh::cylinder(0.42f, 5.2f, 4); });
    standIns(*shard, nullptr);
    standIns(*snag, [] { return engine::Mesh::cylinder(0.5f, 8.0f, 4); });
    standIns(*twig, [] { return engine::Mesh::cylinder(0.22f, 3.2f, 3); });
    for (const auto* mesh : {&wall, &lamp, &basket, &frond})
        standIns(**mesh, nullptr);
    glass->emission = {0.9f, 0.75f, 0.3f};
    // Ice catches light even in shade.
    ice->emission = {0.12f, 0.2f, 0.26f};
}

void buildScenery(engine::Scene& i_Scene, engine::GameObject& i_Parent, const SceneryKit& i_Kit,
                  const std::vector<SceneryFile>& i_Scenery, const TerrainShape& i_Ground,
                  const std::vector<ThemeFile>& i_Themes) {
    // Leaves before the "Scenery" object is made, so a level without props gets no empty node.
    if (i_Scenery.empty()) return;
    LevelLook look;
    for (const ThemeFile& theme : i_Themes)
        look.foliage.push_back(paint(theme.foliage, "Foliage"));
    engine::GameObject& root = i_Scene.createObject("Scenery", &i_Parent);
    for (const SceneryFile& entry : i_Scenery) {
        // A single prop skips the clear test, so it can stand beside a runway or in the valley.
        // Its y is a height above the ground: 30 over ground at 12 puts it at 42.
        if (entry.count == 0) {
            Vec3 at = entry.position;
            at.y += i_Ground.height(at.x, at.z);
            buildProp(i_Scene, root, i_Kit, look, entry, at, entry.scale, entry.yaw);
            continue;
        }
        // Each entry has a generator of its own, so changing one entry leaves the props of the
        // others where they were.
        Scatter scatter(entry.seed);
        int placed = 0;
        for (int attempt = 0; attempt < entry.count * k_TriesPerProp && placed < entry.count; ++attempt) {
            float x = scatter.range(entry.min.x, entry.max.x);
            // min and max are flat: their y holds the z of the rectangle.
            float z = scatter.range(entry.min.y, entry.max.y);
            // An entry scale of 2 gives props between 1.5 and 2.6.
            float scale = entry.scale * scatter.range(0.75f, 1.3f);
            float yaw = scatter.range(0.0f, 360.0f);
            // All four values are drawn before the test, so a refused spot uses up as many draws
            // as an accepted one. A change to the ground then adds or removes props but does not
            // shuffle the spots tried after it.
            if (!clear(i_Ground, x, z)) continue;
            buildProp(i_Scene, root, i_Kit, look, entry, {x, i_Ground.height(x, z), z}, scale, yaw);
            ++placed;
        }
    }
}

} // namespace glidepath
