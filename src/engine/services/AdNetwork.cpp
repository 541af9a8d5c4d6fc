/*
 * Simulates an ad SDK inside the process: calls change state at once, and their outcomes arrive
 * later as notifications with a due time. deliverDue hands the due ones to a worker thread, which
 * applies the state change, writes the log line and raises the event, in that order. m_mutex
 * guards settings, ad state and the pending list, while m_workerMutex guards the worker's batch
 * and in-flight count. Generation numbers let a notification detect that its ad or session has
 * been replaced. A full-screen ad can be shown only after initialisation, a load and the delivery
 * of its loaded notification.
 */
#include "engine/services/AdNetwork.h"

#include <algorithm>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/AdNetworkPump.h"
#include "engine/services/AdNetworkView.h"

namespace engine {

namespace {

using Line = AdNetworkLog::Line;

// Notifications due within this much of the frame's time count as due (float dust of sums).
constexpr double kDueTolerance = 1e-9;

// Builds a log line without its time, which log and isReady fill in at the call and deliverDue at
// hand-over. Format, placement and code stay empty unless given, so a caller names just the fields
// its operation has.
Line line(std::string op, std::optional<AdFormat> format = std::nullopt,
          std::optional<std::string> placement = std::nullopt, std::optional<int> code = std::nullopt,
          nlohmann::ordered_json value = nullptr) {
    Line l;
    l.op = std::move(op);
    if (format) l.format = adFormatName(*format);
    l.placement = std::move(placement);
    l.code = code;
    l.value = std::move(value);
    return l;
}

std::string colorText(Color c) {
    auto channel = [](float v) {
        static const char* digits = "0123456789ABCDEF";
        const int n = static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        return std::string{digits[n / 16], digits[n % 16]};
    };
    return "#" + channel(c.r) + channel(c.g) + channel(c.b) + channel(c.a);
}

} // namespace

AdNetwork& AdNetwork::instance() {
    static AdNetwork network;
    return network;
}

AdNetwork::AdNetwork() = default;

// The worker must be joined here, because destroying a std::thread that is still joinable ends the
// process.
AdNetwork::~AdNetwork() {
    stopWorker();
}

void AdNetwork::configure(AdNetworkSettings settings) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings = std::move(settings);
}

// Returns a copy, so the caller can read it without the lock while another thread calls configure.
AdNetworkSettings AdNetwork::settings() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_settings;
}

// Ends the session but keeps the settings. The wait happens without m_mutex, because the worker's
// apply steps need that lock to finish. A notification counts as in flight until its handlers have
// returned, so the wait covers running handlers too.
void AdNetwork::reset() {
    {
        // Whatever the worker holds is delivered before the state goes.
        std::unique_lock<std::mutex> lock(m_workerMutex);
        m_workerDone.wait(lock, [this] { return m_inFlight == 0; });
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sdkKey.clear();
        m_consentGiven = false;
        m_userConsent = false;
        m_initializing = false;
        m_initialized = false;
        m_interstitials.clear();
        m_rewarded.clear();
        m_banners.clear();
        m_showing.reset();
        m_pending.clear();
        // A start-up notification carries the number it was scheduled under and does nothing once
        // the two differ.
        ++m_generation;
    }
    if (AdNetworkView* view = m_view.get()) {
        view->closeFullScreen();
        view->closeDebugger();
    }
}

// Moves the ad host to the given scene; a repeated call for the same scene changes nothing.
// Clearing the view makes ensureView build a new one on the new host.
void AdNetwork::attach(Scene& scene) {
    if (m_host && &m_host->scene() == &scene) return;
    scene.serviceOrAdd<AdNetworkPump>();
    m_host = scene.createObject("[AdNetwork]");
    m_view = nullptr;
}

// The view is built on first need and reused until attach moves to another scene. Without a host
// the result is null, which show reports as a display failure and the other callers ignore.
AdNetworkView* AdNetwork::ensureView() {
    if (AdNetworkView* view = m_view.get()) return view;
    GameObject* host = m_host.get();
    if (!host) return nullptr;
    AdNetworkView& view = host->addComponent<AdNetworkView>();
    view.build();
    m_view = view;
    return &view;
}

double AdNetwork::now() const {
    return Time::realtimeAsDouble();
}

// Must not lock m_mutex: initialize calls this while holding it, and a std::mutex can't be locked
// twice by the same thread.
void AdNetwork::log(Line l) {
    l.t = now();
    m_log.write(l);
}

// Callers hold m_mutex, since m_pending and m_sequence change here without a lock. On the worker,
// apply may cancel the notification by returning false; otherwise raise follows. A negative delay
// counts as zero, and zero still means a later deliverDue, so no event is raised inside the call
// that caused it.
void AdNetwork::schedule(double delay, Line l, std::function<bool()> apply, std::function<void()> raise) {
    Notification n;
    n.due = now() + std::max(0.0, delay);
    // Orders notifications with equal due times. createBanner takes its generations from the same
    // counter, so gaps in the sequence are normal.
    n.sequence = ++m_sequence;
    n.line = std::move(l);
    n.apply = std::move(apply);
    n.raise = std::move(raise);
    m_pending.push_back(std::move(n));
}

// Certain outcomes draw no random number, so a chance of 0 or 1 leaves the random sequence where
// it was. With a chance of 0.25, a draw of 0.2 succeeds and 0.25 itself fails.
bool AdNetwork::roll(double chance) {
    if (chance >= 1.0) return true;
    if (chance <= 0.0) return false;
    return Random::value() < chance;
}

// An empty unit is refused. If the settings register no unit for the format, any other name
// passes; otherwise it must match exactly. Reads m_settings, so the caller holds m_mutex.
bool AdNetwork::acceptsAdUnit(AdFormat format, const std::string& adUnit) const {
    if (adUnit.empty()) return false;
    const std::string& registered = m_settings.of(format).adUnit;
    return registered.empty() || registered == adUnit;
}

// Every format other than Rewarded lands in the interstitial map, so banners don't belong here.
// The reference leads into guarded state and may be used only while m_mutex is held.
std::map<std::string, AdNetwork::FullScreenAd>& AdNetwork::adsOf(AdFormat format) {
    return format == AdFormat::Rewarded ? m_rewarded : m_interstitials;
}

// ---- start-up -----------------------------------------------------------------------------

void AdNetwork::setSdkKey(const std::string& key) {
    // The log gets a masked form of the key. Whether the key is acceptable is decided in
    // initialize, so it has to be set before that call.
    log(line("setSdkKey", std::nullopt, std::nullopt, std::nullopt, AdNetworkLog::mask(key)));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sdkKey = key;
}

void AdNetwork::setHasUserConsent(bool consent) {
    log(line("setHasUserConsent", std::nullopt, std::nullopt, std::nullopt, consent));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_userConsent = consent;
}

void AdNetwork::setConsentGiven(bool consentGiven) {
    log(line("setConsentGiven", std::nullopt, std::nullopt, std::nullopt, consentGiven));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_consentGiven = consentGiven;
}

// The consent flag is stored even when the key is rejected or start-up has already begun. An
// accepted first call schedules sdkInitialized after initSeconds, and until that is delivered
// loads and shows fail as not initialised. A rejected key shows up only as a code on the log line,
// with no event.
void AdNetwork::initialize(bool consentGiven) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_consentGiven = consentGiven;
    // A key must have been set; it is compared with the configured one only if the settings hold
    // one.
    const bool keyAccepted =
        !m_sdkKey.empty() && (m_settings.sdkKey.empty() || m_settings.sdkKey == m_sdkKey);
    const bool starting = keyAccepted && !m_initializing && !m_initialized;
    log(line("initialize", std::nullopt, std::nullopt,
             keyAccepted ? std::nullopt : std::optional<int>(kInvalidKeyCode), consentGiven));
    if (!starting) return; // a rejected key never initialises; a second call changes nothing
    m_initializing = true;
    // Copied now, so a configure call during the delay doesn't change what the log line and the
    // event report.
    const AdSdkConfiguration configuration{m_settings.consentDialogState};
    const std::uint64_t generation = m_generation;
    schedule(
        m_settings.initSeconds,
        line("sdkInitialized", std::nullopt, std::nullopt, std::nullopt, configuration.consentDialogState),
        [this, generation] {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (generation != m_generation) return false;
            m_initializing = false;
            // Set before the event is raised, so a handler of onSdkInitialized can start loading
            // ads at once.
            m_initialized = true;
            return true;
        },
        [this, configuration] { onSdkInitialized.raise(configuration); });
}

bool AdNetwork::isInitialized() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_initialized;
}

bool AdNetwork::consentGiven() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_consentGiven;
}

bool AdNetwork::hasUserConsent() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_userConsent;
}

void AdNetwork::showMediationDebugger() {
    log(line("showMediationDebugger"));
    if (AdNetworkView* view = ensureView()) view->openDebugger();
}

bool AdNetwork::isMediationDebuggerShowing() const {
    AdNetworkView* view = m_view.get();
    return view && view->isDebuggerOpen();
}

// Holds the lock throughout, so the text shows one consistent moment. A banner that is neither
// loaded nor loading is listed as failed, while a full-screen ad in that position is listed as
// empty.
std::string AdNetwork::describe() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::ostringstream out;
    out << "Mediation debugger\n\n";
    out << "SDK key: " << (m_sdkKey.empty() ? "(none)" : AdNetworkLog::mask(m_sdkKey)) << "\n";
    out << "Initialised: " << (m_initialized ? "yes" : m_initializing ? "starting" : "no") << "\n";
    out << "Consent given: " << (m_consentGiven ? "yes" : "no") << "\n";
    out << "User consent flag: " << (m_userConsent ? "yes" : "no") << "\n";
    out << "Consent dialog state: " << m_settings.consentDialogState << "\n\n";
    for (const auto& [unit, banner] : m_banners)
        out << "banner " << unit << ": "
            << (banner.loaded    ? "loaded"
                : banner.loading ? "loading"
                                 : "failed")
            << (banner.visible ? ", shown" : ", hidden") << "\n";
    auto fullScreen = [&out](const char* kind, const std::map<std::string, FullScreenAd>& ads) {
        for (const auto& [unit, ad] : ads)
            out << kind << " " << unit << ": "
                << (ad.ready     ? "ready"
                    : ad.loading ? "loading"
                                 : "empty")
                << "\n";
    };
    fullScreen("interstitial", m_interstitials);
    fullScreen("rewarded", m_rewarded);
    return out.str();
}

// ---- banners ------------------------------------------------------------------------------

void AdNetwork::createBanner(const std::string& adUnit) {
    log(line("createBanner", AdFormat::Banner, std::nullopt, std::nullopt, adUnit));
    std::lock_guard<std::mutex> lock(m_mutex);
    int failure = 0;
    if (!m_initialized)
        failure = kNotInitializedCode;
    else if (!acceptsAdUnit(AdFormat::Banner, adUnit))
        failure = kInvalidAdUnitCode;
    // The entry is made even for a failing call, so the failure notification has a banner to
    // update. Creating an existing unit again starts it afresh: colour, placement and visibility
    // are lost and have to be set again.
    Banner& banner = m_banners[adUnit];
    banner = Banner{};
    // If the unit had generation 5 and is created again as 8, the notification still carrying 5 no
    // longer matches and is dropped without a log line or event.
    banner.generation = ++m_sequence;
    const std::uint64_t generation = banner.generation;
    const AdFormatSettings& format = m_settings.banner;
    // The fill chance is drawn only for a valid request, so a refused one uses up no random
    // number.
    if (failure == 0 && !roll(format.fillRate)) failure = m_settings.noFillCode;
    banner.loading = true;
    // A banner loads once: it is shown once it has loaded, and fails otherwise, never both.
    const double delay =
        failure == kNotInitializedCode || failure == kInvalidAdUnitCode ? 0.0 : format.loadSeconds;
    // Finds the banner this notification was scheduled for, or null if it has been destroyed or
    // created again since. It reads m_banners, so both apply steps lock m_mutex before calling it.
    auto current = [this, adUnit, generation] {
        auto it = m_banners.find(adUnit);
        return it != m_banners.end() && it->second.generation == generation ? &it->second : nullptr;
    };
    if (failure == 0) {
        schedule(
            delay, line("bannerLoaded", AdFormat::Banner, std::nullopt, std::nullopt, adUnit),
            [this, current] {
                std::lock_guard<std::mutex> lock(m_mutex);
                Banner* b = current();
                if (!b) return false;
                b->loading = false;
                b->loaded = true;
                return true;
            },
            [this, adUnit] { onBannerLoaded.raise(adUnit); });
    } else {
        schedule(
            delay, line("bannerLoadFailed", AdFormat::Banner, std::nullopt, failure, adUnit),
            [this, current] {
                std::lock_guard<std::mutex> lock(m_mutex);
                Banner* b = current();
                if (!b) return false;
                // loaded stays false, so the banner is never drawn, even if it was made visible.
                // Only another createBanner tries again.
                b->loading = false;
                return true;
            },
            [this, adUnit, failure] { onBannerLoadFailed.raise(adUnit, failure); });
    }
}

// A load still under way ends silently, because its notification no longer finds the banner.
void AdNetwork::destroyBanner(const std::string& adUnit) {
    log(line("destroyBanner", AdFormat::Banner, std::nullopt, std::nullopt, adUnit));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_banners.erase(adUnit);
}

// Applies only to a banner that exists; for an unknown unit the call is logged and otherwise
// ignored. The placement, show and hide calls behave the same way.
void AdNetwork::setBannerBackgroundColor(const std::string& adUnit, Color color) {
    log(line("setBannerBackgroundColor", AdFormat::Banner, std::nullopt, std::nullopt, colorText(color)));
    std::lock_guard<std::mutex> lock(m_mutex);
    if (auto it = m_banners.find(adUnit); it != m_banners.end()) it->second.background = color;
}

void AdNetwork::setBannerPlacement(const std::string& adUnit, const std::string& placement) {
    log(line("setBannerPlacement", AdFormat::Banner, placement, std::nullopt, adUnit));
    std::lock_guard<std::mutex> lock(m_mutex);
    if (auto it = m_banners.find(adUnit); it != m_banners.end()) it->second.placement = placement;
}

void AdNetwork::showBanner(const std::string& adUnit) {
    log(line("showBanner", AdFormat::Banner, std::nullopt, std::nullopt, adUnit));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // May be set while the banner is still loading; bannerState asks for both flags, so the
        // order of showing and loading doesn't matter.
        if (auto it = m_banners.find(adUnit); it != m_banners.end()) it->second.visible = true;
    }
    ensureView(); // the strip appears once the banner has loaded
}

void AdNetwork::hideBanner(const std::string& adUnit) {
    log(line("hideBanner", AdFormat::Banner, std::nullopt, std::nullopt, adUnit));
    std::lock_guard<std::mutex> lock(m_mutex);
    if (auto it = m_banners.find(adUnit); it != m_banners.end()) it->second.visible = false;
}

bool AdNetwork::isBannerShowing() const {
    return bannerState().drawn;
}

// Reports one banner at most: the first in the map's order that is both loaded and visible.
// Placement and colour are copied out, so the caller needs no lock.
AdNetwork::BannerState AdNetwork::bannerState() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [unit, banner] : m_banners)
        if (banner.loaded && banner.visible) return BannerState{true, banner.placement, banner.background};
    return {};
}

// ---- full-screen ads ----------------------------------------------------------------------

void AdNetwork::loadInterstitial(const std::string& adUnit) {
    load(AdFormat::Interstitial, adUnit);
}

void AdNetwork::loadRewardedAd(const std::string& adUnit) {
    load(AdFormat::Rewarded, adUnit);
}

bool AdNetwork::isInterstitialReady(const std::string& adUnit) {
    return isReady(AdFormat::Interstitial, adUnit);
}

bool AdNetwork::isRewardedAdReady(const std::string& adUnit) {
    return isReady(AdFormat::Rewarded, adUnit);
}

void AdNetwork::showInterstitial(const std::string& adUnit, const std::string& placement) {
    show(AdFormat::Interstitial, adUnit, placement);
}

void AdNetwork::showRewardedAd(const std::string& adUnit, const std::string& placement) {
    show(AdFormat::Rewarded, adUnit, placement);
}

// The caller holds m_mutex. The lookup creates the unit's entry if it is new, so a load refused
// before initialisation still has a generation to compare. Delivery clears loading, which lets a
// later load try again.
void AdNetwork::scheduleLoadFailed(AdFormat format, const std::string& adUnit, int code, double delay) {
    const bool rewarded = format == AdFormat::Rewarded;
    auto& ads = adsOf(format);
    const std::uint64_t generation = ads[adUnit].generation;
    schedule(
        delay,
        line(rewarded ? "rewardedLoadFailed" : "interstitialLoadFailed", format, std::nullopt, code, adUnit),
        [this, format, adUnit, generation] {
            std::lock_guard<std::mutex> lock(m_mutex);
            FullScreenAd& ad = adsOf(format)[adUnit];
            if (ad.generation != generation) return false;
            ad.loading = false;
            return true;
        },
        [this, rewarded, adUnit, code] {
            if (rewarded)
                onRewardedLoadFailed.raise(adUnit, code);
            else
                onInterstitialLoadFailed.raise(adUnit, code);
        });
}

// Checks run in a fixed order: initialisation, ad unit, then fill chance. The first two failures
// are due at once, while a no-fill takes loadSeconds like a real load. All of them arrive as
// notifications, not as a return value.
void AdNetwork::load(AdFormat format, const std::string& adUnit) {
    const bool rewarded = format == AdFormat::Rewarded;
    log(line(rewarded ? "loadRewardedAd" : "loadInterstitial", format, std::nullopt, std::nullopt, adUnit));
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_initialized) {
        scheduleLoadFailed(format, adUnit, kNotInitializedCode, 0.0);
        return;
    }
    if (!acceptsAdUnit(format, adUnit)) {
        scheduleLoadFailed(format, adUnit, kInvalidAdUnitCode, 0.0);
        return;
    }
    FullScreenAd& ad = adsOf(format)[adUnit];
    ad.adUnit = adUnit;
    // One ad per unit: a load while one is loading or ready changes nothing.
    if (ad.loading || ad.ready) return;
    // Set before the outcome is drawn, so further loads are ignored until either the loaded or the
    // failed notification has been delivered.
    ad.loading = true;
    const AdFormatSettings& settings = m_settings.of(format);
    if (!roll(settings.fillRate)) {
        scheduleLoadFailed(format, adUnit, m_settings.noFillCode, settings.loadSeconds);
        return;
    }
    const std::uint64_t generation = ad.generation;
    schedule(
        settings.loadSeconds,
        line(rewarded ? "rewardedLoaded" : "interstitialLoaded", format, std::nullopt, std::nullopt, adUnit),
        [this, format, adUnit, generation] {
            std::lock_guard<std::mutex> lock(m_mutex);
            FullScreenAd& a = adsOf(format)[adUnit];
            if (a.generation != generation) return false;
            a.loading = false;
            // Only delivery makes the ad ready: with loadSeconds of 2, a show after 1 second fails
            // as not ready.
            a.ready = true;
            return true;
        },
        [this, rewarded, adUnit] {
            if (rewarded)
                onRewardedLoaded.raise(adUnit);
            else
                onInterstitialLoaded.raise(adUnit);
        });
}

// An unknown unit counts as not ready and gets no entry, because find is used instead of the index
// operator. The lock is released before the log is written.
bool AdNetwork::isReady(AdFormat format, const std::string& adUnit) {
    bool ready = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto& ads = adsOf(format);
        auto it = ads.find(adUnit);
        ready = it != ads.end() && it->second.ready;
    }
    // Asked every few frames: the line is made once per thread and format and then only updated.
    static thread_local Line rewardedLine = line("isRewardedAdReady", AdFormat::Rewarded);
    static thread_local Line interstitialLine = line("isInterstitialReady", AdFormat::Interstitial);
    Line& l = format == AdFormat::Rewarded ? rewardedLine : interstitialLine;
    if (format != AdFormat::Rewarded) l.format = adFormatName(format);
    l.value = ready;
    l.t = now();
    m_log.write(l);
    return ready;
}

// There is no apply step, as show has already settled the state, so once handed to the worker this
// notification is always logged and raised. The caller holds m_mutex.
void AdNetwork::scheduleDisplayFailed(AdFormat format, const std::string& adUnit,
                                      const std::string& placement, int code) {
    const bool rewarded = format == AdFormat::Rewarded;
    schedule(0.0,
             line(rewarded ? "rewardedDisplayFailed" : "interstitialDisplayFailed", format, placement, code,
                  adUnit),
             nullptr, [this, rewarded, adUnit, code] {
                 if (rewarded)
                     onRewardedDisplayFailed.raise(adUnit, code);
                 else
                     onInterstitialDisplayFailed.raise(adUnit, code);
             });
}

// Works in three steps: claim the ad under the lock, open the view without it, then lock again to
// schedule the displayed event. Every failure is reported through a display failed notification.
void AdNetwork::show(AdFormat format, const std::string& adUnit, const std::string& placement) {
    const bool rewarded = format == AdFormat::Rewarded;
    log(line(rewarded ? "showRewardedAd" : "showInterstitial", format, placement, std::nullopt, adUnit));
    double seconds = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto& ads = adsOf(format);
        auto it = ads.find(adUnit);
        int failure = 0;
        // The first matching reason wins, so a call before initialisation reports that even if the
        // unit was never loaded. These failures leave a ready ad untouched, and it can be shown
        // later.
        if (!m_initialized)
            failure = kNotInitializedCode;
        else if (m_showing)
            failure = kAlreadyShowingCode;
        else if (it == ads.end() || !it->second.ready)
            failure = kNotReadyCode;
        if (failure != 0) {
            scheduleDisplayFailed(format, adUnit, placement, failure);
            return;
        }
        // The ad is used up whether it displays or not.
        it->second.ready = false;
        // Load notifications scheduled under the old generation no longer match, so they can't
        // make the used ad ready again. The next show needs a new load.
        ++it->second.generation;
        if (roll(m_settings.displayFailRate)) {
            scheduleDisplayFailed(format, adUnit, placement, m_settings.displayFailCode);
            return;
        }
        // Claimed before the lock is released, so a second show in the meantime fails as already
        // showing.
        m_showing = Showing{format, adUnit, placement, false};
        seconds = m_settings.of(format).showSeconds.value_or(0.0);
    }
    AdNetworkView* view = ensureView();
    if (!view) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The claim has to be given back, or every later show would fail as already showing. The
        // ad itself stays used up.
        m_showing.reset();
        scheduleDisplayFailed(format, adUnit, placement, kNoSceneCode);
        return;
    }
    view->openFullScreen(rewarded ? "Rewarded video" : "Interstitial", placement, seconds);
    std::lock_guard<std::mutex> lock(m_mutex);
    schedule(0.0,
             line(rewarded ? "rewardedDisplayed" : "interstitialDisplayed", format, placement, std::nullopt,
                  adUnit),
             nullptr, [this, rewarded, adUnit] {
                 if (rewarded)
                     onRewardedDisplayed.raise(adUnit);
                 else
                     onInterstitialDisplayed.raise(adUnit);
             });
}

bool AdNetwork::isFullScreenAdShowing() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_showing.has_value();
}

// Called when the countdown of the current ad ends; with no ad showing it does nothing. rewardDue
// makes the reward a one-time event even if the call repeats for the same ad. With autoClose the
// reward is scheduled before the hidden event, so it is also delivered first.
void AdNetwork::countdownReachedZero() {
    bool close = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_showing) return;
        if (m_showing->format == AdFormat::Rewarded && !m_showing->rewardDue) {
            // Only a video watched to the end pays.
            m_showing->rewardDue = true;
            const std::string adUnit = m_showing->adUnit;
            nlohmann::ordered_json reward = {{"label", kRewardLabel}, {"amount", kRewardAmount}};
            schedule(0.0,
                     line("rewardReceived", AdFormat::Rewarded, m_showing->placement, std::nullopt, reward),
                     nullptr, [this, adUnit] {
                         onRewardReceived.raise(adUnit, AdReward{kRewardLabel, kRewardAmount});
                     });
        }
        close = m_settings.autoClose;
    }
    // closeFullScreenAd locks m_mutex itself, so it is called only after the block above has
    // released it.
    if (close) closeFullScreenAd();
}

void AdNetwork::closeFullScreenAd() {
    std::optional<Showing> closed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Taking the value out leaves m_showing empty, so a second close returns early and the
        // hidden event is scheduled once per showing. A rewarded ad closed before its countdown
        // ends has scheduled no reward.
        closed.swap(m_showing);
        if (!closed) return;
        const bool rewarded = closed->format == AdFormat::Rewarded;
        const std::string adUnit = closed->adUnit;
        schedule(0.0,
                 line(rewarded ? "rewardedHidden" : "interstitialHidden", closed->format, closed->placement,
                      std::nullopt, adUnit),
                 nullptr, [this, rewarded, adUnit] {
                     if (rewarded)
                         onRewardedHidden.raise(adUnit);
                     else
                         onInterstitialHidden.raise(adUnit);
                 });
    }
    if (AdNetworkView* view = m_view.get()) view->closeFullScreen();
}

// ---- delivery -----------------------------------------------------------------------------

std::size_t AdNetwork::pendingNotifications() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pending.size();
}

// Moves due notifications from m_pending to the worker's batch. Whatever handlers schedule
// meanwhile goes to m_pending and waits for a later call, so a handler that loads again can't keep
// this one going forever.
void AdNetwork::deliverDue() {
    std::vector<Notification> due;
    const double t = now();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Notifications not yet due go to the front and stay; the tail is taken out. The tolerance
        // catches rounding: one due at 0.1 + 0.2, stored as 0.30000000000000004, is still
        // delivered at 0.3.
        auto split = std::stable_partition(m_pending.begin(), m_pending.end(),
                                           [t](const Notification& n) { return n.due > t + kDueTolerance; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(m_pending.end()));
        m_pending.erase(split, m_pending.end());
    }
    if (due.empty()) return;
    // The earlier due time goes first, then the earlier scheduled: due times 2.0, 1.5 and 2.0 with
    // sequences 7, 9 and 8 are delivered as 9, 7, 8.
    std::sort(due.begin(), due.end(), [](const Notification& a, const Notification& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    {
        std::lock_guard<std::mutex> lock(m_workerMutex);
        // The thread is started with the first due notification, so a run without any never
        // creates one.
        if (!m_worker.joinable()) {
            m_stopWorker = false;
            m_worker = std::thread([this] { workerLoop(); });
        }
        for (Notification& n : due) {
            // Log lines carry the time of this call, not the moment the worker reaches them, so
            // thread timing doesn't show in the log.
            n.line.t = t;
            m_batch.push_back(std::move(n));
        }
        m_inFlight += due.size();
    }
    m_workerWake.notify_one();
    // Outside deterministic mode the caller goes on at once, and event handlers may run on the
    // worker at the same time as the frame.
    if (!Time::deterministic()) return;
    // A deterministic frame goes on only once the worker has delivered everything it was given.
    std::unique_lock<std::mutex> lock(m_workerMutex);
    m_workerDone.wait(lock, [this] { return m_inFlight == 0; });
}

// Handles one notification at a time, in batch order. No lock is held while an event is raised, so
// a handler can call back into load, show or the other public calls that take m_mutex.
void AdNetwork::workerLoop() {
    for (;;) {
        Notification n;
        {
            std::unique_lock<std::mutex> lock(m_workerMutex);
            m_workerWake.wait(lock, [this] { return m_stopWorker || !m_batch.empty(); });
            if (m_batch.empty()) return; // stopping, and nothing left to deliver
            n = std::move(m_batch.front());
            m_batch.pop_front();
        }
        // A notification whose apply step returns false is stale and leaves neither a log line nor
        // an event. State changes come first, so a handler already sees the new state.
        if (!n.apply || n.apply()) {
            m_log.write(n.line);
            if (n.raise) n.raise();
        }
        {
            std::lock_guard<std::mutex> lock(m_workerMutex);
            // Counted down for dropped notifications too, and only after the handlers have
            // returned; otherwise reset and a deterministic deliverDue would wait forever or go on
            // too early.
            --m_inFlight;
        }
        m_workerDone.notify_all();
    }
}

// The worker leaves its loop only when the batch is empty, so everything already handed over is
// delivered before the join returns. Notifications still in m_pending are not.
void AdNetwork::stopWorker() {
    {
        std::lock_guard<std::mutex> lock(m_workerMutex);
        m_stopWorker = true;
    }
    m_workerWake.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

} // namespace engine
