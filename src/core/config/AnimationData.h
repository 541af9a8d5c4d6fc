/*
 * Holds the settings for collectable animations: how icons leave a sender, how a counter shows a
 * change, how the earn message moves and which haptics go with it. AnimationData keeps a map from
 * kind to settings for each of the first three, filled by ReadFields and queried through the Get
 * methods. Inside a settings struct, AnimMode names the nested block that applies, and the small
 * is... helpers wrap that test. A nested block missing from the file keeps its member
 * initialisers.
 */
#pragma once

#include <array>
#include <map>
#include <string_view>
#include <utility>

#include "core/config/AnimationCurve.h"
#include "core/config/FlightAnimData.h"
#include "core/config/HapticTypes.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace QuarrixSDKSlim {

// The kinds a send can be looked up by. Default is both a kind of its own and the fallback for any
// kind without an entry, so it has to stay in each of these three enumerations.
enum class eCollectableSendAnimType {
    Default = 0,
    Level_Complete_Claim = 1,
    Level_Complete_No_Thanks = 2,
    Single = 3
};
enum class eCollectableReceiveAnimType { Default = 0 };
enum class eCollectableEarnMessageAnimType { Default = 0 };

// The names ReadMap is given for the SendAnim entries. Keep the array size equal to the number of
// rows: too small does not compile, while too large silently adds a row with an empty name and the
// value 0, which is Default.
inline constexpr std::array<std::pair<std::string_view, eCollectableSendAnimType>, 4>
    k_CollectableSendAnimTypeNames = {{
        {"Default", eCollectableSendAnimType::Default},
        {"Level_Complete_Claim", eCollectableSendAnimType::Level_Complete_Claim},
        {"Level_Complete_No_Thanks", eCollectableSendAnimType::Level_Complete_No_Thanks},
        {"Single", eCollectableSendAnimType::Single},
    }};
inline constexpr std::array<std::pair<std::string_view, eCollectableReceiveAnimType>, 1>
    k_CollectableReceiveAnimTypeNames = {{{"Default", eCollectableReceiveAnimType::Default}}};
inline constexpr std::array<std::pair<std::string_view, eCollectableEarnMessageAnimType>, 1>
    k_CollectableEarnMessageAnimTypeNames = {{{"Default", eCollectableEarnMessageAnimType::Default}}};

// How collectable icons leave a sender.
struct SendAnimData {
    enum class eAnimMode { Linear = 0, Burst = 1 };
    // Fields common to both send modes. It is the template argument of the two aliases below, so
    // each mode's data can be passed on as this base, as the loader's shared reader and check do.
    struct BaseAnimData {
        bool IsSpecificAmount = true;
        // The initial 0 does not pass the loader's check while IsSpecificAmount is on; that needs
        // at least 1.
        int SendAmount = 0;
        int ItemCost = 0;
        int MaxAmount = 0;
        float DelayBetween = 0.0f;
        AnimationCurve DelayCurve; // over [0, 1]
    };
    using LinearAnimData = LinearAnimDataOf<BaseAnimData>;
    using BurstAnimData = BurstAnimDataOf<BaseAnimData>;

    // Picks between the two blocks below. Both are stored at all times, so switching the mode
    // loses no settings.
    eAnimMode AnimMode = eAnimMode::Linear;
    LinearAnimData LinearAnimMode;
    BurstAnimData BurstAnimMode;

    bool isLinearAnimMode() const { return AnimMode == eAnimMode::Linear; }
    bool isBurstAnimMode() const { return AnimMode == eAnimMode::Burst; }
};

// How a counter shows icons arriving or leaving.
struct ReceiveAnimData {
    enum class eAnimMode { Burst = 0 };
    // Plain alternatives, not bit flags: Both is 2, whereas combining 0 and 1 bitwise would give
    // 1. Compare with ==, as the helpers below do.
    enum class eShowMode { OnIncreaseAmount = 0, OnDecreaseAmount = 1, Both = 2, None = 3 };
    // Separate from the send base of the same name: it has no specific amount, and its cap starts
    // at 15 instead of 0.
    struct BaseAnimData {
        int ItemCost = 0;
        int MaxAmount = 15;
        float DelayBetween = 0.0f;
        AnimationCurve DelayCurve;
    };
    struct BurstAnimData : BaseAnimData {
        float BurstRadius = 0.0f;
        engine::Vec2 BurstOffset{0.0f};
        float RadiusThickness = 0.0f;
        bool IsLimitAngle = false;
        float AngleLimitMin = 0.0f;
        float AngleLimitMax = 0.0f;
        float MoveDuration = 0.0f;
        engine::Ease MoveEase = engine::Ease::Linear;
        bool IsRotate = false;
        float RotateOffsetMax = 0.0f; // degrees
        engine::Ease RotateEase = engine::Ease::Linear;
        bool IsScale = false;
        float FinalScale = 0.0f;
        engine::Ease ScaleEase = engine::Ease::Linear;
        bool IsFade = false;
        float FinalFadeValue = 0.0f; // 0 to 1
        engine::Ease FadeEase = engine::Ease::Linear;
    };

    eAnimMode AnimMode = eAnimMode::Burst;
    eShowMode ShowMode = eShowMode::OnIncreaseAmount;
    bool IsPunchIconScale = true;
    // Each direction has its own full set of burst values, so tuning one leaves the other as it
    // is.
    BurstAnimData IncreaseAnimMode;
    BurstAnimData DecreaseAnimMode;

    bool isBurstAnimMode() const { return AnimMode == eAnimMode::Burst; }
    // Both makes this and isShowDecrease true together, and None makes them both false. The burst
    // test comes first, so a mode added later shows nothing through these helpers until they are
    // extended.
    bool isShowIncrease() const {
        return isBurstAnimMode() && (ShowMode == eShowMode::OnIncreaseAmount || ShowMode == eShowMode::Both);
    }
    bool isShowDecrease() const {
        return isBurstAnimMode() && (ShowMode == eShowMode::OnDecreaseAmount || ShowMode == eShowMode::Both);
    }
};

// The floating "+N" message shown where something was earned.
struct EarnMessageAnimData {
    enum class eAnimMode { SimpleText = 0 };
    // A start state followed by three phases with the same five fields each. Panel and text are
    // both off and all durations are 0 initially, so a useful message has to be configured.
    struct SimpleTextAnimData {
        bool IsShowPanel = false;
        bool IsShowText = false;
        engine::Vec4 PanelColor{1.0f, 1.0f, 1.0f, 1.0f};
        float StartScale = 0.0f;
        float StartFade = 0.0f;
        float StartOffset = 0.0f;
        float AppearDuration = 0.0f;
        float AppearScale = 0.0f;
        float AppearFade = 0.0f;
        float AppearOffset = 0.0f;
        engine::Ease AppearEase = engine::Ease::Linear;
        float MoveDuration = 0.0f;
        float MoveScale = 0.0f;
        float MoveFade = 0.0f;
        float MoveOffset = 0.0f;
        engine::Ease MoveEase = engine::Ease::Linear;
        float DisappearDuration = 0.0f;
        float DisappearScale = 0.0f;
        float DisappearFade = 0.0f;
        float DisappearOffset = 0.0f;
        engine::Ease DisappearEase = engine::Ease::Linear;
    };
    // Amounts are floats here, unlike the integer fields of the same names in the send and receive
    // data.
    struct ParticlesData {
        float ItemCost = 0.0f;
        float MaxAmount = 0.0f;
        engine::Vec2 ParticlesLifetime{0.0f}; // min, max
        engine::Vec2 ParticlesSize{0.0f};
        engine::Vec2 Speed{0.0f};
        float SpawnConeAngle = 0.0f; // degrees
        float SpawnConeRadius = 0.0f;
        engine::Vec3 SpawnParticlesOffset{0.0f};
        float SpawnDelay = 0.0f;
    };

    eAnimMode AnimMode = eAnimMode::SimpleText;
    SimpleTextAnimData SimpleTextAnimMode;
    float SizeMultiplier = 1.0f;
    // Only a switch: Particles below is loaded and kept whether or not this is on.
    bool IsSpawnParticles = false;
    ParticlesData Particles;

    bool isSimpleText() const { return AnimMode == eAnimMode::SimpleText; }
};

// One block for all kinds rather than a map, so it needs no Default entry, and a file may leave it
// out and keep these values.
struct HapticsData {
    bool IsPlayHapticsOnReceive = true;
    HapticTypes ReceivedHaptics = HapticTypes::Selection;
    HapticTypes CompleteHaptics = HapticTypes::MediumImpact;
    float HapticsCooldown = 0.05f;
};

// The collectable animation settings. Every lookup by kind falls back to the Default entry;
// loading rejects a file whose maps lack it, so the lookups below only fail on a hand-built
// AnimationData without one (std::out_of_range).
struct AnimationData {
    // Adding entries to a std::map does not move existing ones, so references to settings stay
    // valid until their entry is erased or the map is destroyed.
    std::map<eCollectableSendAnimType, SendAnimData> SendAnim;
    std::map<eCollectableReceiveAnimType, ReceiveAnimData> ReceiveAnim;
    std::map<eCollectableEarnMessageAnimType, EarnMessageAnimData> EarnMessageAnim;
    HapticsData Haptics;

    // The three getters return references into this object's maps, so the caller must not hold a
    // result longer than the AnimationData itself.
    const SendAnimData& GetSendAnim(eCollectableSendAnimType i_Type) const;
    const ReceiveAnimData& GetReceiveAnim(eCollectableReceiveAnimType i_Type) const;
    const EarnMessageAnimData& GetEarnMessageAnim(eCollectableEarnMessageAnimType i_Type) const;
};

// The Default entries are checked after the maps are read, so o_Data may already hold new values
// when a failure is reported.
void ReadFields(ConfigReader& i_Reader, AnimationData& o_Data);

} // namespace QuarrixSDKSlim
