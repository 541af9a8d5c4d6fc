#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace glidepath {

// The runway the plane takes off from: it starts just behind the plane's start point, the world
// origin, and runs along +z. Surface at height 0.
struct StartRunwayFile {
    float length = 0.0f;
    float width = 0.0f;
};

// The finish: a runway whose surface centre is `position`, running along +z, with the "Runway"
// volume above it and the approach zone before it.
struct FinishRunwayFile {
    engine::Vec3 position{0.0f};
    float length = 0.0f;
    float width = 0.0f;
};

// A tanker waiting at `position`, heading along +z.
struct TankerFile {
    engine::Vec3 position{0.0f};
};

// One authored level as read from assets/levels/NN_name.json. The world sections are optional:
// a level without them is only its fuel.
struct LevelFile {
    std::filesystem::path file;
    std::string name;
    float maxFuel = 0.0f;
    std::optional<StartRunwayFile> startRunway;
    std::optional<FinishRunwayFile> finishRunway;
    std::vector<TankerFile> tankers;
};

// The level files of a folder (*.json), in file-name order, which is the play order.
std::vector<std::filesystem::path> listLevelFiles(const std::filesystem::path& i_LevelsDir);

// Reads and checks one level file. A missing or mistyped field, or an unknown key, throws
// engine::JsonError naming the file and the JSON path.
LevelFile loadLevelFile(const std::filesystem::path& i_File);

// Every level of the folder in play order. A folder with no level throws engine::JsonError:
// the game needs at least one level to show.
std::vector<LevelFile> loadLevels(const std::filesystem::path& i_LevelsDir);

// Start-up check of the whole folder; throws engine::JsonError on the first problem.
void validateLevels(const std::filesystem::path& i_LevelsDir);

} // namespace glidepath
