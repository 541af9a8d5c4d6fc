#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/SingletonAsset.h"
#include "core/config/AdsMediation.h"
#include "core/config/CameraVariablesEditor.h"
#include "core/config/DebugVariablesEditor.h"
#include "core/config/GamePlayVariablesEditor.h"
#include "core/config/HUDVariablesEditor.h"
#include "core/config/HapticsVariablesEditor.h"
#include "core/config/InputVariablesEditor.h"
#include "core/config/LevelsVariablesEditor.h"
#include "core/config/MenuVariablesEditor.h"
#include "core/config/PlayerVariablesEditor.h"

namespace QuarrixSDKSlim {

// Screenshot sizes for the developer tools, as "WIDTHxHEIGHT".
struct ResolutionsData {
    std::vector<std::string> Resolutions;
};

} // namespace QuarrixSDKSlim

namespace glidepath {
class GameConfig;
}

namespace QuarrixSDKSlim {

// The SDK's part of the tuning asset.
class GameConfigBase : public SingletonAsset<glidepath::GameConfig> {
  public:
    bool IsIOSATT = false; // not read on this platform
    std::string ATTPrivacyPolicy = "https://example.com/privacy";
    bool MAXControlsLocalizations = false;
    QuarrixSDKSlim::AdsMediation AdsMediation;
    QuarrixSDKSlim::ResolutionsData ResolutionsData;
};

} // namespace QuarrixSDKSlim

namespace glidepath {

// All tuning of the game. A freshly made GameConfig holds the coded defaults; Load() lays an
// authored file over it, changing only the fields the file names. GameConfig::Instance() is the
// first one alive (LoadConfiguration makes the game's); null while there is none.
class GameConfig : public QuarrixSDKSlim::GameConfigBase {
  public:
    // Reads `i_File` over this object. An unreadable file, an unknown key or a value of the wrong
    // type throws engine::JsonError naming the file and the field, and leaves this object as it was.
    void Load(const std::filesystem::path& i_File);
    // The same for text already in memory; `i_FileName` is what errors report.
    void LoadFromText(const std::string& i_Text, const std::string& i_FileName);

    DebugVariablesEditor Debug;
    InputVariablesEditor Input;
    GamePlayVariablesEditor GamePlay;
    LevelsVariablesEditor Levels;
    HUDVariablesEditor HUD;
    MenuVariablesEditor Menus;
    PlayerVariablesEditor Player;
    CameraVariablesEditor Camera;
    HapticsVariablesEditor Haptics;
};

} // namespace glidepath
