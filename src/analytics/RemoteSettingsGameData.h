#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace QuarrixSDKSlim {

// A block of game-data settings carried remotely as one JSON text. A subclass says how its fields
// map to JSON and how they are filled from the game configuration.
class GameDataRemoteSettingsBase {
  public:
    virtual ~GameDataRemoteSettingsBase() = default;

    virtual void LoadFromGameConfiguration() = 0;

    // Fills the fields from the configuration, then from the text when there is one.
    void Init(const std::optional<std::string>& i_JsonString, std::function<void()> i_OnValueChangedCallback);
    // Overwrites the fields from the text. Text that does not parse or does not fit leaves every
    // field as it was.
    void SetJson(const std::string& i_Json);

    std::string SettingsJsonParsedPretty() const { return ToJson().dump(4); }
    void SettingsJsonParsedPretty(const std::string& i_Json) { SetJson(i_Json); }
    std::string SettingsJsonParsedNonPretty() const { return ToJson().dump(); }

    std::function<void()> OnValueChangedEditorCallback;

  protected:
    virtual nlohmann::json ToJson() const = 0;
    // May throw on a value that does not fit; SetJson then restores the previous fields.
    virtual void FromJson(const nlohmann::json& i_Json) = 0;
};

} // namespace QuarrixSDKSlim
