#include "core/config/LoadConfiguration.h"

#include "core/config/GameConfig.h"
#include "core/config/GameSettings.h"

namespace glidepath {

void LoadConfiguration(const std::filesystem::path& i_ConfigFile, const std::filesystem::path& i_SettingsFile) {
    GameConfig config = GameConfig::Instance();
    config.Load(i_ConfigFile);
    QuarrixSDKSlim::GameSettings settings = QuarrixSDKSlim::GameSettings::Instance();
    settings.Load(i_SettingsFile);
    GameConfig::Instance() = std::move(config);
    QuarrixSDKSlim::GameSettings::Instance() = std::move(settings);
}

} // namespace glidepath
