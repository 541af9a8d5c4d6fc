#pragma once

#include <filesystem>
#include <vector>

#include "scene/LevelData.h"

namespace glidepath {

// The level files of a folder (*.json), in file-name order, which is the play order.
std::vector<std::filesystem::path> listLevelFiles(const std::filesystem::path& i_LevelsDir);

// Reads and checks one level file. A missing or mistyped field, or an unknown key, throws
// engine::JsonError naming the file and the JSON path.
LevelFile loadLevelFile(const std::filesystem::path& i_File);
// The same for a level file's text already in memory; `i_File` names it in messages.
LevelFile parseLevelFile(const std::string& i_Text, const std::filesystem::path& i_File);

// Every level of the folder in play order. A folder with no level throws engine::JsonError:
// the game needs at least one level to show.
std::vector<LevelFile> loadLevels(const std::filesystem::path& i_LevelsDir);

// Start-up check of the whole folder; throws engine::JsonError on the first problem. The levels
// it read wait for the first takeLevels of the same folder, so the game scene built next does
// not read and check them again.
void validateLevels(const std::filesystem::path& i_LevelsDir);
// The levels validateLevels read from this folder, handed over once; otherwise loadLevels.
std::vector<LevelFile> takeLevels(const std::filesystem::path& i_LevelsDir);

} // namespace glidepath
