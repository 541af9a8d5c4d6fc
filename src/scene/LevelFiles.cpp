#include "scene/LevelFiles.h"

#include <algorithm>

#include "engine/json/Json.h"

namespace glidepath {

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
    root.rejectUnknownKeys({"name", "maxFuel"});
    LevelFile level;
    level.file = i_File;
    level.name = root.require<std::string>("name");
    level.maxFuel = root.require<float>("maxFuel");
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
