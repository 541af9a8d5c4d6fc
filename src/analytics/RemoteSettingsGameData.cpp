#include "analytics/RemoteSettingsGameData.h"

namespace QuarrixSDKSlim {

void GameDataRemoteSettingsBase::Init(const std::optional<std::string>& i_JsonString,
                                      std::function<void()> i_OnValueChangedCallback) {
    // The callback is accepted for callers that pass one; nothing here keeps or calls it.
    (void)i_OnValueChangedCallback;
    LoadFromGameConfiguration();
    if (i_JsonString) SetJson(*i_JsonString);
}

void GameDataRemoteSettingsBase::SetJson(const std::string& i_Json) {
    const nlohmann::json before = ToJson();
    try {
        FromJson(nlohmann::json::parse(i_Json));
    } catch (const std::exception&) {
        FromJson(before);
    }
}

} // namespace QuarrixSDKSlim
