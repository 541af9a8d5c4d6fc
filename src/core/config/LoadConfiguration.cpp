/*
 * Owns the two configuration assets in function-local statics and swaps them as a pair. Loading
 * works on local objects first, so an exception from either file leaves the statics untouched.
 */
#include "core/config/LoadConfiguration.h"

#include <memory>

#include "core/config/GameConfig.h"
#include "core/config/GameSettings.h"

namespace glidepath {

namespace {

// Returned by reference so that callers can reset or replace the owned asset; it is empty until a
// load succeeds.
std::unique_ptr<GameConfig>& loadedConfig() {
    static std::unique_ptr<GameConfig> config;
    return config;
}

std::unique_ptr<QuarrixSDKSlim::GameSettings>& loadedSettings() {
    static std::unique_ptr<QuarrixSDKSlim::GameSettings> settings;
    return settings;
}

} // namespace

void LoadConfiguration(const std::filesystem::path& i_ConfigFile,
                       const std::filesystem::path& i_SettingsFile) {
    auto config = std::make_unique<GameConfig>();
    config->Load(i_ConfigFile);
    // If this second load throws, the new config is destroyed with its local pointer.
    auto settings = std::make_unique<QuarrixSDKSlim::GameSettings>();
    settings->Load(i_SettingsFile);
    // The old assets go first so the new ones become the instances.
    loadedConfig().reset();
    loadedSettings().reset();
    loadedConfig() = std::move(config);
    loadedSettings() = std::move(settings);
}

void UnloadConfiguration() {
    loadedConfig().reset();
    loadedSettings().reset();
}

} // namespace glidepath
