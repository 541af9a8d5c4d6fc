#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/services/AdNetworkLog.h"
#include "engine/services/AdNetworkSettings.h"
#include "engine/ui/Rect.h"

namespace engine {

class Scene;
class GameObject;
class AdNetworkView;

// What the SDK reports once it is ready.
struct AdSdkConfiguration {
    // 0 not yet known, 1 the consent dialog applies, 2 it does not apply.
    int consentDialogState = 0;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// A local stand-in for an ad-mediation SDK: it starts with a key and a consent flag, loads
// banners, interstitials and rewarded ads with the latency and fill rate of its settings,
// shows each full-screen ad as a placeholder (kind, placement, countdown, close button) that
// takes every pointer while it is up, and reports everything through the notification events
// below, raised on its own worker thread as a real SDK would.
//
// Calls are made on the main thread. A call's outcome becomes a notification due at a time on
// the engine's real-time clock; once a frame, at its start, the pump hands every due
// notification to the worker thread. In a deterministic run the frame waits until the worker
// has delivered them, so headless runs are the same every time.
//
// Every call and notification is one line of <data>/ads/mediation.jsonl; the key is masked.
class AdNetwork {
  public:
    static constexpr int kNotInitializedCode = -1;
    static constexpr int kInvalidKeyCode = -5700;
    static constexpr int kInvalidAdUnitCode = -5603;
    static constexpr int kAlreadyShowingCode = -23;
    static constexpr int kNotReadyCode = -24;
    static constexpr int kNoSceneCode = -5200;
    static constexpr const char* kRewardLabel = "coins";
    static constexpr int kRewardAmount = 1;

    static AdNetwork& instance();
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // Settings for the rest of the run (start-up, tests).
    void configure(AdNetworkSettings settings);
    AdNetworkSettings settings() const;
    // Forgets initialisation, every ad and pending notification, and closes a placeholder.
    // Subscribers stay. For tests and a fresh start.
    void reset();
    // The scene the placeholders are drawn in and whose frames deliver the notifications.
    void attach(Scene& scene);

    // Start-up.
    void setSdkKey(const std::string& key);
    // Starts the SDK with the key set before and the player's consent state: whether the game may
    // show personalised ads (no consent needed, or the player gave it).
    void initialize(bool consentGiven);
    // The player's consent state changed (accepted on the consent screen).
    void setConsentGiven(bool consentGiven);
    // The SDK's user-consent flag.
    void setHasUserConsent(bool consent);
    bool isInitialized() const;
    bool consentGiven() const;
    bool hasUserConsent() const;
    // The network's own debugging screen: its state as a panel over the game.
    void showMediationDebugger();
    bool isMediationDebuggerShowing() const;

    // Banners: created at the bottom centre; a created banner loads once.
    void createBanner(const std::string& adUnit);
    void destroyBanner(const std::string& adUnit);
    void setBannerBackgroundColor(const std::string& adUnit, Color color);
    void setBannerPlacement(const std::string& adUnit, const std::string& placement);
    void showBanner(const std::string& adUnit);
    void hideBanner(const std::string& adUnit);
    // A banner has loaded and is visible.
    bool isBannerShowing() const;

    void loadInterstitial(const std::string& adUnit);
    bool isInterstitialReady(const std::string& adUnit);
    void showInterstitial(const std::string& adUnit, const std::string& placement);

    void loadRewardedAd(const std::string& adUnit);
    bool isRewardedAdReady(const std::string& adUnit);
    void showRewardedAd(const std::string& adUnit, const std::string& placement);

    // The full-screen placeholder.
    bool isFullScreenAdShowing() const;
    // Closes it as its close button does.
    void closeFullScreenAd();

    // What the banner strip shows: drawn once a banner has loaded and is visible.
    struct BannerState {
        bool drawn = false;
        std::string placement;
        Color background{1.0f};
    };
    BannerState bannerState() const;
    // The debugger's text: initialisation, consent, the key (masked) and every ad unit's state.
    std::string describe() const;
    // The UI the network draws in the attached scene; null before the first show.
    Ref<AdNetworkView> view() const { return m_view; }

    // The frame's delivery (the pump calls it at each frame start).
    void deliverDue();
    std::size_t pendingNotifications() const;

    // Notifications; raised on the worker thread.
    Event<const AdSdkConfiguration&> onSdkInitialized;
    Event<const std::string&> onBannerLoaded;
    Event<const std::string&, int> onBannerLoadFailed;
    Event<const std::string&> onInterstitialLoaded;
    Event<const std::string&, int> onInterstitialLoadFailed;
    Event<const std::string&> onInterstitialDisplayed;
    Event<const std::string&, int> onInterstitialDisplayFailed;
    Event<const std::string&> onInterstitialHidden;
    Event<const std::string&> onRewardedLoaded;
    Event<const std::string&, int> onRewardedLoadFailed;
    Event<const std::string&, int> onRewardedDisplayFailed;
    Event<const std::string&> onRewardedDisplayed;
    Event<const std::string&> onRewardedClicked;
    Event<const std::string&> onRewardedHidden;
    Event<const std::string&, const AdReward&> onRewardReceived;

  private:
    friend class AdNetworkView;

    AdNetwork();

    struct Notification {
        double due = 0;
        std::uint64_t sequence = 0;
        AdNetworkLog::Line line;
        // Runs on the worker before the raise: the state change the notification reports.
        std::function<bool()> apply; // false: the ad it reports is gone, drop it
        std::function<void()> raise;
    };
    struct FullScreenAd {
        std::string adUnit;
        bool loading = false;
        bool ready = false;
        std::uint64_t generation = 0; // a reset or a consumed ad drops older load results
    };
    struct Banner {
        bool loading = false;
        bool loaded = false;
        bool visible = false;
        std::string placement;
        Color background{1.0f};
        std::uint64_t generation = 0;
    };
    struct Showing {
        AdFormat format = AdFormat::Interstitial;
        std::string adUnit;
        std::string placement;
        bool rewardDue = false;
    };

    double now() const;
    void log(AdNetworkLog::Line line);
    void schedule(double delay, AdNetworkLog::Line line, std::function<bool()> apply,
                  std::function<void()> raise);
    bool acceptsAdUnit(AdFormat format, const std::string& adUnit) const;
    void load(AdFormat format, const std::string& adUnit);
    bool isReady(AdFormat format, const std::string& adUnit);
    void show(AdFormat format, const std::string& adUnit, const std::string& placement);
    void scheduleLoadFailed(AdFormat format, const std::string& adUnit, int code, double delay);
    void scheduleDisplayFailed(AdFormat format, const std::string& adUnit, const std::string& placement,
                               int code);
    bool roll(double chance);
    // The placeholder's side (main thread).
    void countdownReachedZero();
    AdNetworkView* ensureView();
    std::map<std::string, FullScreenAd>& adsOf(AdFormat format);

    void workerLoop();
    void stopWorker();

    mutable std::mutex m_mutex;
    AdNetworkSettings m_settings;
    std::string m_sdkKey;
    bool m_consentGiven = false;
    bool m_userConsent = false;
    bool m_initializing = false;
    bool m_initialized = false;
    std::uint64_t m_generation = 0;
    std::map<std::string, FullScreenAd> m_interstitials;
    std::map<std::string, FullScreenAd> m_rewarded;
    std::map<std::string, Banner> m_banners;
    std::optional<Showing> m_showing;
    std::vector<Notification> m_pending;
    std::uint64_t m_sequence = 0;
    Ref<GameObject> m_host; // holds the placeholder view in the attached scene
    Ref<AdNetworkView> m_view;
    AdNetworkLog m_log;

    // Hand-off to the worker thread.
    std::mutex m_workerMutex;
    std::condition_variable m_workerWake;
    std::condition_variable m_workerDone;
    std::deque<Notification> m_batch;
    std::size_t m_inFlight = 0;
    bool m_stopWorker = false;
    std::thread m_worker;
};

} // namespace engine
