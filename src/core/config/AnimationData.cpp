/*
 * Fills AnimationData from the configuration's JSON and answers lookups by kind. ReadFields goes
 * through the three maps and hands every entry to readSend, readReceive or readEarnMessage, which
 * open nested readers for their mode blocks. Checks come after the reads they depend on: readSend
 * tests the mode in use, and ReadFields ends by requiring the Default entries that withDefault
 * later falls back to.
 */
#include "core/config/AnimationData.h"

#include <stdexcept>

namespace QuarrixSDKSlim {

namespace {

// These tables hold the spellings a file uses for each mode. A new enumerator needs a row here and
// a larger array size before a file can name it.
constexpr std::array<std::pair<std::string_view, SendAnimData::eAnimMode>, 2> k_SendModeNames = {{
    {"Linear", SendAnimData::eAnimMode::Linear},
    {"Burst", SendAnimData::eAnimMode::Burst},
}};
constexpr std::array<std::pair<std::string_view, ReceiveAnimData::eAnimMode>, 1> k_ReceiveModeNames = {{
    {"Burst", ReceiveAnimData::eAnimMode::Burst},
}};
constexpr std::array<std::pair<std::string_view, ReceiveAnimData::eShowMode>, 4> k_ShowModeNames = {{
    {"OnIncreaseAmount", ReceiveAnimData::eShowMode::OnIncreaseAmount},
    {"OnDecreaseAmount", ReceiveAnimData::eShowMode::OnDecreaseAmount},
    {"Both", ReceiveAnimData::eShowMode::Both},
    {"None", ReceiveAnimData::eShowMode::None},
}};
constexpr std::array<std::pair<std::string_view, EarnMessageAnimData::eAnimMode>, 1> k_EarnMessageModeNames =
    {{
        {"SimpleText", EarnMessageAnimData::eAnimMode::SimpleText},
    }};

// Reads the part that both send modes share. It runs on the same reader as ReadLinearFields or
// ReadBurstFields, so the shared and the mode's own keys sit side by side in one JSON object. Both
// calls must finish before ReadObject closes that object, since it rejects keys nobody asked for.
void readSendBase(ConfigReader& r, SendAnimData::BaseAnimData& d) {
    r.Read("IsSpecificAmount", d.IsSpecificAmount);
    r.Read("SendAmount", d.SendAmount);
    r.Read("ItemCost", d.ItemCost);
    r.Read("MaxAmount", d.MaxAmount);
    r.Read("DelayBetween", d.DelayBetween);
    r.Read("DelayCurve", d.DelayCurve);
}

// A field's error at the field when the file names it, else at its object.
[[noreturn]] void failField(const engine::JsonReader& i_Object, const std::string& i_Key,
                            const std::string& i_Message) {
    // Neither fail call returns, so the second is reached only when the key is absent. Its message
    // then starts with the key, because the position alone would point at the whole object.
    if (i_Object.has(i_Key)) i_Object.at(i_Key).fail(i_Message);
    i_Object.fail(i_Key + ": " + i_Message);
}

// The settings of the mode a send uses must launch something: a specific amount of at least one
// icon, and no negative cost or cap (either would launch nothing and never complete).
void checkSendBase(const engine::JsonReader& i_Mode, const SendAnimData::BaseAnimData& d) {
    // With the struct's initial values (IsSpecificAmount on, SendAmount 0) a mode that sets
    // neither key fails here, so a file has to give an amount or turn the switch off. Once the
    // switch is off, SendAmount is not checked.
    if (d.IsSpecificAmount && d.SendAmount < 1)
        failField(i_Mode, "SendAmount", "must be at least 1 while IsSpecificAmount is on");
    // Zero passes this check and the next one; only values below it are refused.
    if (d.ItemCost < 0) failField(i_Mode, "ItemCost", "must not be negative");
    if (d.MaxAmount < 0) failField(i_Mode, "MaxAmount", "must not be negative");
}

// Reads both mode blocks whatever AnimMode says, so a file may keep settings for the idle mode.
// Unknown keys are refused in either block, but the amount checks cover only the mode in use.
void readSend(ConfigReader& r, SendAnimData& d) {
    r.ReadEnum("AnimMode", d.AnimMode, k_SendModeNames);
    r.ReadObject("LinearAnimMode", [&](ConfigReader& m) {
        readSendBase(m, d.LinearAnimMode);
        ReadLinearFields(m, d.LinearAnimMode);
    });
    r.ReadObject("BurstAnimMode", [&](ConfigReader& m) {
        readSendBase(m, d.BurstAnimMode);
        ReadBurstFields(m, d.BurstAnimMode);
    });
    const char* mode = d.isBurstAnimMode() ? "BurstAnimMode" : "LinearAnimMode";
    // The block of the chosen mode may be missing from the file. Its initial values are checked
    // all the same, and the error is then placed at the send entry: AnimMode "Burst" without a
    // BurstAnimMode object reports "SendAmount: must be at least 1...".
    const engine::JsonReader at = r.Json().has(mode) ? r.Json().at(mode) : r.Json();
    if (d.isBurstAnimMode())
        checkSendBase(at, d.BurstAnimMode);
    else
        checkSendBase(at, d.LinearAnimMode);
}

// Used for the increase and the decrease block alike, each with its own reader and target. Base
// and burst keys share one object here too, and the amount checks made for sends are not applied.
void readReceiveBurst(ConfigReader& r, ReceiveAnimData::BurstAnimData& d) {
    r.Read("ItemCost", d.ItemCost);
    r.Read("MaxAmount", d.MaxAmount);
    r.Read("DelayBetween", d.DelayBetween);
    r.Read("DelayCurve", d.DelayCurve);
    r.Read("BurstRadius", d.BurstRadius);
    r.Read("BurstOffset", d.BurstOffset);
    r.Read("RadiusThickness", d.RadiusThickness);
    r.Read("IsLimitAngle", d.IsLimitAngle);
    r.Read("AngleLimitMin", d.AngleLimitMin);
    r.Read("AngleLimitMax", d.AngleLimitMax);
    r.Read("MoveDuration", d.MoveDuration);
    r.ReadEase("MoveEase", d.MoveEase);
    r.Read("IsRotate", d.IsRotate);
    r.Read("RotateOffsetMax", d.RotateOffsetMax);
    r.ReadEase("RotateEase", d.RotateEase);
    r.Read("IsScale", d.IsScale);
    r.Read("FinalScale", d.FinalScale);
    r.ReadEase("ScaleEase", d.ScaleEase);
    r.Read("IsFade", d.IsFade);
    r.Read("FinalFadeValue", d.FinalFadeValue);
    r.ReadEase("FadeEase", d.FadeEase);
}

// Both direction blocks are read whatever ShowMode is, so changing ShowMode in a file does not
// require removing the other block.
void readReceive(ConfigReader& r, ReceiveAnimData& d) {
    r.ReadEnum("AnimMode", d.AnimMode, k_ReceiveModeNames);
    r.ReadEnum("ShowMode", d.ShowMode, k_ShowModeNames);
    r.Read("IsPunchIconScale", d.IsPunchIconScale);
    r.ReadObject("IncreaseAnimMode", [&](ConfigReader& m) { readReceiveBurst(m, d.IncreaseAnimMode); });
    r.ReadObject("DecreaseAnimMode", [&](ConfigReader& m) { readReceiveBurst(m, d.DecreaseAnimMode); });
}

// The keys follow the message's life: a start state, then appear, move and disappear, each with a
// duration, scale, fade, offset and ease. Keys are found by name, so their order in the file does
// not matter.
void readSimpleText(ConfigReader& r, EarnMessageAnimData::SimpleTextAnimData& d) {
    r.Read("IsShowPanel", d.IsShowPanel);
    r.Read("IsShowText", d.IsShowText);
    r.Read("PanelColor", d.PanelColor);
    r.Read("StartScale", d.StartScale);
    r.Read("StartFade", d.StartFade);
    r.Read("StartOffset", d.StartOffset);
    r.Read("AppearDuration", d.AppearDuration);
    r.Read("AppearScale", d.AppearScale);
    r.Read("AppearFade", d.AppearFade);
    r.Read("AppearOffset", d.AppearOffset);
    r.ReadEase("AppearEase", d.AppearEase);
    r.Read("MoveDuration", d.MoveDuration);
    r.Read("MoveScale", d.MoveScale);
    r.Read("MoveFade", d.MoveFade);
    r.Read("MoveOffset", d.MoveOffset);
    r.ReadEase("MoveEase", d.MoveEase);
    r.Read("DisappearDuration", d.DisappearDuration);
    r.Read("DisappearScale", d.DisappearScale);
    r.Read("DisappearFade", d.DisappearFade);
    r.Read("DisappearOffset", d.DisappearOffset);
    r.ReadEase("DisappearEase", d.DisappearEase);
}

// Lifetime, size and speed are two-component fields and take arrays of exactly two numbers, while
// the spawn offset takes three; any other length is an error.
void readParticles(ConfigReader& r, EarnMessageAnimData::ParticlesData& d) {
    r.Read("ItemCost", d.ItemCost);
    r.Read("MaxAmount", d.MaxAmount);
    r.Read("ParticlesLifetime", d.ParticlesLifetime);
    r.Read("ParticlesSize", d.ParticlesSize);
    r.Read("Speed", d.Speed);
    r.Read("SpawnConeAngle", d.SpawnConeAngle);
    r.Read("SpawnConeRadius", d.SpawnConeRadius);
    r.Read("SpawnParticlesOffset", d.SpawnParticlesOffset);
    r.Read("SpawnDelay", d.SpawnDelay);
}

// The particle block is read even when IsSpawnParticles is off, so its values and keys still have
// to be valid.
void readEarnMessage(ConfigReader& r, EarnMessageAnimData& d) {
    r.ReadEnum("AnimMode", d.AnimMode, k_EarnMessageModeNames);
    r.ReadObject("SimpleTextAnimMode", [&](ConfigReader& m) { readSimpleText(m, d.SimpleTextAnimMode); });
    r.Read("SizeMultiplier", d.SizeMultiplier);
    r.Read("IsSpawnParticles", d.IsSpawnParticles);
    r.ReadObject("Particles", [&](ConfigReader& m) { readParticles(m, d.Particles); });
}

// Finds the entry for a kind, else the Default one. With only Default in SendAnim, asking for
// Single returns Default's settings. K must therefore be an enumeration with a Default enumerator.
// i_What goes only into the exception text, to tell which map lacked the entry.
template <class K, class V> const V& withDefault(const std::map<K, V>& i_Map, K i_Kind, const char* i_What) {
    auto it = i_Map.find(i_Kind);
    if (it != i_Map.end()) return it->second;
    // When the asked kind is Default itself, this repeats the failed search and leads to the
    // throw.
    it = i_Map.find(K::Default);
    if (it == i_Map.end())
        throw std::out_of_range(std::string("AnimationData: no Default entry in ") + i_What);
    return it->second;
}

} // namespace

const SendAnimData& AnimationData::GetSendAnim(eCollectableSendAnimType i_Type) const {
    return withDefault(SendAnim, i_Type, "SendAnim");
}
const ReceiveAnimData& AnimationData::GetReceiveAnim(eCollectableReceiveAnimType i_Type) const {
    return withDefault(ReceiveAnim, i_Type, "ReceiveAnim");
}
const EarnMessageAnimData& AnimationData::GetEarnMessageAnim(eCollectableEarnMessageAnimType i_Type) const {
    return withDefault(EarnMessageAnim, i_Type, "EarnMessageAnim");
}

// The last lambda argument stays unused because, within a map, an entry is read the same way
// whatever its kind.
void ReadFields(ConfigReader& r, AnimationData& d) {
    r.ReadMap("SendAnim", d.SendAnim, k_CollectableSendAnimTypeNames,
              [](ConfigReader& e, SendAnimData& v, auto) { readSend(e, v); });
    r.ReadMap("ReceiveAnim", d.ReceiveAnim, k_CollectableReceiveAnimTypeNames,
              [](ConfigReader& e, ReceiveAnimData& v, auto) { readReceive(e, v); });
    r.ReadMap("EarnMessageAnim", d.EarnMessageAnim, k_CollectableEarnMessageAnimTypeNames,
              [](ConfigReader& e, EarnMessageAnimData& v, auto) { readEarnMessage(e, v); });
    // Without a Haptics object the lambda never runs and d.Haptics keeps the values it came with.
    r.ReadObject("Haptics", [&](ConfigReader& h) {
        h.Read("IsPlayHapticsOnReceive", d.Haptics.IsPlayHapticsOnReceive);
        h.ReadEnum("ReceivedHaptics", d.Haptics.ReceivedHaptics, k_HapticTypeNames);
        h.ReadEnum("CompleteHaptics", d.Haptics.CompleteHaptics, k_HapticTypeNames);
        h.Read("HapticsCooldown", d.Haptics.HapticsCooldown);
    });
    // Every lookup falls back to Default, so an asset without one is broken from the start.
    if (d.SendAnim.count(eCollectableSendAnimType::Default) == 0)
        r.Json().fail("SendAnim needs a Default entry");
    if (d.ReceiveAnim.count(eCollectableReceiveAnimType::Default) == 0)
        r.Json().fail("ReceiveAnim needs a Default entry");
    if (d.EarnMessageAnim.count(eCollectableEarnMessageAnimType::Default) == 0)
        r.Json().fail("EarnMessageAnim needs a Default entry");
}

} // namespace QuarrixSDKSlim
