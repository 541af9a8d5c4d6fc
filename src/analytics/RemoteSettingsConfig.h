#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace QuarrixSDKSlim {

// Called once with whether the remote values changed.
using FirebaseRemoteConfigUpdatedEvent = std::function<void(bool i_IsUpdated)>;

// The remote values: each has a fixed key and a coded default, and its current value lives in
// the persistent store under that key, so the last value received survives restarts and a fresh
// install runs on the defaults.
class FirebaseRemoteConfigBase {
  public:
    // A value with a key and a default. This base keeps the value in memory; the typed values
    // below keep it in the persistent store instead.
    template <class T> class FirebaseGenericValueType {
      public:
        FirebaseGenericValueType(std::string i_Key, T i_DefaultValue)
            : Key(std::move(i_Key)), m_DefaultValue(i_DefaultValue), m_Value(i_DefaultValue) {}
        virtual ~FirebaseGenericValueType() = default;

        virtual T Value() const { return m_Value; }
        virtual void Value(T i_Value) { m_Value = std::move(i_Value); }

        // Replaces the default and, when asked, the current value too.
        void SetToDefaultValue(T i_DefaultValue, bool i_UpdateValue) {
            m_DefaultValue = i_DefaultValue;
            if (i_UpdateValue) Value(std::move(i_DefaultValue));
        }
        const T& DefaultValue() const { return m_DefaultValue; }

        std::string Key;

      protected:
        T m_DefaultValue;

      private:
        T m_Value;
    };

    class FirebaseBoolValue : public FirebaseGenericValueType<bool> {
      public:
        using FirebaseGenericValueType<bool>::FirebaseGenericValueType;
        bool Value() const override;
        void Value(bool i_Value) override;
    };
    class FirebaseIntValue : public FirebaseGenericValueType<int> {
      public:
        using FirebaseGenericValueType<int>::FirebaseGenericValueType;
        int Value() const override;
        void Value(int i_Value) override;
    };
    class FirebaseFloatValue : public FirebaseGenericValueType<float> {
      public:
        using FirebaseGenericValueType<float>::FirebaseGenericValueType;
        float Value() const override;
        void Value(float i_Value) override;
    };
    class FirebaseStringValue : public FirebaseGenericValueType<std::string> {
      public:
        using FirebaseGenericValueType<std::string>::FirebaseGenericValueType;
        std::string Value() const override;
        void Value(std::string i_Value) override;
    };

    using ConfigValue = std::variant<bool, int, float, std::string>;

    virtual ~FirebaseRemoteConfigBase() = default;

    // Start-up of the set: records the defaults, then erases stored values when this build's
    // FlushDeviceConfig marker differs from the stored one.
    virtual void Init();
    // Fills ConfigDefaults with every key and its current value.
    virtual void SetDefaults();
    virtual void OnFirebaseInitialized() {}
    virtual void RefrectPropertiesSafe() {}

    // Hands the fetch to the remote-configuration service. None is connected, so the handler is
    // never called.
    void Fetch(FirebaseRemoteConfigUpdatedEvent i_CompletionHandler);

    void SetProductionMode() { FetchTimeSpanHours = 6; }
    void SetTestMode() { FetchTimeSpanHours = 0; }

    // Either cool-down makes interstitials time based.
    bool IsInterstitialTimeBased() const {
        return RewardVideoCoolDown.Value() > 0 || InterstitialCoolDown.Value() > 0;
    }
    bool IsInterstitialOrRewardVideoDisabled() const {
        return RewardVideoCoolDown.Value() <= 0 || InterstitialCoolDown.Value() <= 0;
    }

    static constexpr const char* k_FlushDeviceConfigKey = "FlushDeviceConfig";

    int FetchTimeSpanHours = 6;
    std::string FlushDeviceConfig = "1";

    FirebaseStringValue ConfigVersion{"ConfigVersion", "0.1"};
    FirebaseIntValue MaxContinueAmount{"MaxContinueAmount", 1};
    FirebaseStringValue ABTestVersion{"ABTestVersion", ""};
    FirebaseBoolValue IsAdsEnabled{"IsAdsEnabled", true};
    FirebaseBoolValue IsBannerEnabled{"IsBannerEnabled", false};
    FirebaseBoolValue IsInterstitialEnabled{"IsInterstitialEnabled", false};
    FirebaseBoolValue IsRewardVideosEnabled{"IsRewardVideosEnabled", true};
    FirebaseBoolValue InterstitalSessionStartEnabled{"InterstitalSessionStartEnabled", false};
    FirebaseIntValue InterstitialLevelCompleteCounter{"InterstitialLevelCompleteCounter", 0};
    FirebaseIntValue InterstitialLevelFailedCounter{"InterstitialLevelFailedCounter", 0};
    FirebaseIntValue InterstitialMinLevel{"InterstitialMinLevel", 0};
    FirebaseIntValue RewardVideoCoolDown{"RewardVideoCoolDown", 0};
    FirebaseIntValue InterstitialCoolDown{"InterstitialCoolDown", 0};
    FirebaseBoolValue IsTestSuiteEnabled{"IsTestSuiteEnabled", false};
    FirebaseBoolValue IsRateUsEnabled{"IsRateUsEnabled", true};

    std::map<std::string, ConfigValue> ConfigDefaults;

  private:
    void flushIfNeeded();
};

class FirebaseRemoteConfig : public FirebaseRemoteConfigBase {};

} // namespace QuarrixSDKSlim
