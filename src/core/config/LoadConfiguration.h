#pragma once

#include <filesystem>

namespace glidepath {

// Reads the tuning file into GameConfig::Instance() and the settings file into
// GameSettings::Instance(). Both files are read before either instance changes, so a bad file
// (engine::JsonError, naming file and field) leaves both as they were.
void LoadConfiguration(const std::filesystem::path& i_ConfigFile, const std::filesystem::path& i_SettingsFile);

} // namespace glidepath
