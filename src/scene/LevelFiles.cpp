#include "scene/LevelFiles.h"

#include <algorithm>

#include "engine/json/Json.h"

namespace glidepath {

namespace {

float positiveFloat(const engine::JsonReader& i_Object, const std::string& i_Key) {
    float value = i_Object.require<float>(i_Key);
    if (!(value > 0.0f)) i_Object.at(i_Key).fail("must be greater than 0");
    return value;
}

engine::Vec3 vec3(const engine::JsonReader& i_Object, const std::string& i_Key) {
    engine::JsonReader value = i_Object.at(i_Key);
    std::vector<float> xyz = value.as<std::vector<float>>();
    if (xyz.size() != 3) value.fail("must be an array of 3 numbers [x, y, z]");
    return {xyz[0], xyz[1], xyz[2]};
}

StartRunwayFile readStartRunway(const engine::JsonReader& i_Object) {
    i_Object.rejectUnknownKeys({"length", "width"});
    return {positiveFloat(i_Object, "length"), positiveFloat(i_Object, "width")};
}

FinishRunwayFile readFinishRunway(const engine::JsonReader& i_Object) {
    i_Object.rejectUnknownKeys({"position", "length", "width"});
    return {vec3(i_Object, "position"), positiveFloat(i_Object, "length"), positiveFloat(i_Object, "width")};
}

TankerFile readTanker(const engine::JsonReader& i_Object) {
    i_Object.rejectUnknownKeys({"position"});
    return {vec3(i_Object, "position")};
}

} // namespace

std::vector<std::filesystem::path> listLevelFiles(const std::filesystem::path& i_LevelsDir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(i_LevelsDir, ec))
        throw engine::JsonError(i_LevelsDir.string(), "", "the level folder does not exist");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(i_LevelsDir))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    return files;
}

LevelFile loadLevelFile(const std::filesystem::path& i_File) {
    engine::JsonDocument document = engine::loadJsonFile(i_File);
    engine::JsonReader root(document);
    root.rejectUnknownKeys({"name", "maxFuel", "startRunway", "finishRunway", "tankers"});
    LevelFile level;
    level.file = i_File;
    level.name = root.require<std::string>("name");
    level.maxFuel = root.require<float>("maxFuel");
    if (root.has("startRunway")) level.startRunway = readStartRunway(root.child("startRunway"));
    if (root.has("finishRunway")) level.finishRunway = readFinishRunway(root.child("finishRunway"));
    if (root.has("tankers"))
        for (const engine::JsonReader& tanker : root.items("tankers"))
            level.tankers.push_back(readTanker(tanker));
    return level;
}

std::vector<LevelFile> loadLevels(const std::filesystem::path& i_LevelsDir) {
    std::vector<LevelFile> levels;
    for (const std::filesystem::path& file : listLevelFiles(i_LevelsDir))
        levels.push_back(loadLevelFile(file));
    if (levels.empty())
        throw engine::JsonError(i_LevelsDir.string(), "", "the level folder holds no level file");
    return levels;
}

void validateLevels(const std::filesystem::path& i_LevelsDir) {
    loadLevels(i_LevelsDir);
}

} // namespace glidepath
