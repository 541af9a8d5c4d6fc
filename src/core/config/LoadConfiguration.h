#pragma once

#include <filesystem>

namespace glidepath {

// Makes the game's configuration assets: a GameConfig read from `i_ConfigFile` and a GameSettings
// read from `i_SettingsFile`, each starting from the coded defaults. They are kept here for the
// rest of the run and found through GameConfig::Instance() and GameSettings::Instance().
// Both files are read before anything is replaced, so a bad file (engine::JsonError, naming file
// and field) leaves the current assets as they were.
void LoadConfiguration(const std::filesystem::path& i_ConfigFile,
                       const std::filesystem::path& i_SettingsFile);

// Drops the assets LoadConfiguration made (tests).
void UnloadConfiguration();

} // namespace glidepath
