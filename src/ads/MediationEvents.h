#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/MediationError.h"
#include "engine/core/Object.h"

namespace QuarrixSDKSlim {

// The placement text that means "no placement".
inline constexpr const char* k_NoPlacement = "None";

// One callback slot of an ad bundle: a multicast list that, unlike engine::Event, is a value.
// Copying a slot copies its list, as assigning a delegate does; a later change to either copy
// leaves the other alone. A handler that belongs to a scene object (a member function of a
// component, or a lambda given with its owner) is skipped once that object is destroyed.
// Main thread only: the adapters hand every network notification over before raising.
template <class... Args> class AdEventSlot {
  public:
    using Callback = std::function<void(Args...)>;
    using Token = std::uint64_t;

    // An empty callback adds nothing and returns 0.
    Token subscribe(Callback i_Callback) { return add(std::move(i_Callback), Identity{}, nullptr); }
    Token subscribe(const engine::Object& i_Owner, Callback i_Callback) {
        return add(std::move(i_Callback), Identity{}, i_Owner.anchor());
    }
    // A member function is held once, like the engine's events; unsubscribe with the same pair.
    template <class T> void subscribe(T* i_Object, void (T::*i_Method)(Args...)) {
        const Identity id = identityOf(i_Object, i_Method);
        for (const auto& entry : m_Entries)
            if (entry->identity == id && entry->alive()) return;
        std::shared_ptr<engine::ObjectAnchor> owner;
        if constexpr (std::derived_from<T, engine::Object>) owner = i_Object->anchor();
        add([i_Object, i_Method](Args... args) { (i_Object->*i_Method)(args...); }, id, std::move(owner));
    }
    template <class T> void unsubscribe(T* i_Object, void (T::*i_Method)(Args...)) {
        removeLast([id = identityOf(i_Object, i_Method)](const Entry& e) { return e.identity == id; });
    }
    void unsubscribe(Token i_Token) {
        removeLast([i_Token](const Entry& e) { return e.token == i_Token; });
    }
    void clear() { m_Entries.clear(); }

    // Adds the other slot's handlers after this slot's own.
    void append(const AdEventSlot& i_Other) {
        for (const auto& entry : i_Other.m_Entries)
            if (entry->alive()) m_Entries.push_back(entry);
    }

    // Handlers still able to run.
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& entry : m_Entries)
            n += entry->alive() ? 1 : 0;
        return n;
    }
    bool empty() const { return size() == 0; }

    // Runs on a snapshot: a handler added during the raise waits for the next one.
    void raise(Args... args) const {
        const std::vector<std::shared_ptr<const Entry>> snapshot = m_Entries;
        for (const auto& entry : snapshot)
            if (entry->alive()) entry->fn(args...);
    }

  private:
    struct Identity {
        const void* object = nullptr;
        unsigned char method[sizeof(void(Identity::*)())] = {};
        bool operator==(const Identity& o) const {
            return object == o.object && std::memcmp(method, o.method, sizeof(method)) == 0;
        }
    };
    struct Entry {
        Callback fn;
        Identity identity;
        Token token = 0;
        std::shared_ptr<engine::ObjectAnchor> owner; // null: lives until unsubscribed
        bool alive() const { return !owner || owner->object; }
    };

    template <class T> static Identity identityOf(T* i_Object, void (T::*i_Method)(Args...)) {
        static_assert(sizeof(i_Method) <= sizeof(Identity::method));
        Identity id;
        id.object = i_Object;
        std::memcpy(id.method, &i_Method, sizeof(i_Method));
        return id;
    }

    // Tokens are unique across every slot and copy, so one never removes another's handler.
    static Token nextToken() {
        static std::atomic<Token> s_Next{0};
        return ++s_Next;
    }

    Token add(Callback i_Callback, Identity i_Id, std::shared_ptr<engine::ObjectAnchor> i_Owner) {
        if (!i_Callback) return 0;
        auto entry = std::make_shared<Entry>();
        entry->fn = std::move(i_Callback);
        entry->identity = i_Id;
        entry->token = nextToken();
        entry->owner = std::move(i_Owner);
        std::erase_if(m_Entries, [](const auto& e) { return !e->alive(); });
        m_Entries.push_back(std::move(entry));
        return m_Entries.back()->token;
    }

    // Removes the most recent match, as removing a delegate does.
    template <class Pred> void removeLast(Pred i_Pred) {
        for (auto it = m_Entries.rbegin(); it != m_Entries.rend(); ++it) {
            if (i_Pred(**it)) {
                m_Entries.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<std::shared_ptr<const Entry>> m_Entries;
};

// The callback shapes; every one gets the bundle's placement first.
using BannerDestroyed = std::function<void(const std::string& i_Placement)>;
using BannerShown = std::function<void(const std::string& i_Placement)>;
using BannerHidden = std::function<void(const std::string& i_Placement)>;
using BannerFailed =
    std::function<void(const std::string& i_Placement, const IAdNetworkError& i_AdNetworkError)>;
using InterstitialOpen = std::function<void(const std::string& i_Placement)>;
using InterstitialClose = std::function<void(const std::string& i_Placement)>;
using InterstitialShown = std::function<void(const std::string& i_Placement)>;
using InterstitialShownFail =
    std::function<void(const std::string& i_Placement, const IAdNetworkError& i_AdNetworkError)>;
using RewardVideoSuccess = std::function<void(const std::string& i_Placement)>;
using RewardVideoOpen = std::function<void(const std::string& i_Placement)>;
using RewardVideoClose = std::function<void(const std::string& i_Placement, bool i_IsRVSuccess)>;
using RewardVideoFail =
    std::function<void(const std::string& i_Placement, const IAdNetworkError& i_AdNetworkError)>;

using PlacementSlot = AdEventSlot<const std::string&>;
using PlacementErrorSlot = AdEventSlot<const std::string&, const IAdNetworkError&>;
using PlacementFlagSlot = AdEventSlot<const std::string&, bool>;

// The outcomes of banner requests. The ads manager keeps one for the whole run and refills it
// before every request; the adapter raises it when the network reports.
class BannerEvents {
  public:
    std::string PlacementId = k_NoPlacement;
    PlacementSlot DestroyedEvent;
    PlacementSlot ShownEvent;
    PlacementSlot HiddenEvent;
    PlacementErrorSlot FailedEvent;

    void OnDestroyed() const;
    void OnShown() const;
    void OnHidden() const;
    void OnFailed(const IAdNetworkError& i_AdNetworkError) const;

    // The global subscribers, then the given callbacks (empty ones add nothing); the placement
    // changes unless i_PlacementId is "None".
    void ResetCallbacks(const BannerEvents& i_GlobalEvents, BannerShown i_ShownEvent,
                        BannerHidden i_HiddenEvent, BannerFailed i_FailedEvent,
                        BannerDestroyed i_BannerDestroyed, const std::string& i_PlacementId);
    // Replaces (or, with i_Append, extends) each slot with the source's; the placement stays.
    void InjectCallBacks(const BannerEvents& i_Source, bool i_Append);
};

class InterstitialEvents {
  public:
    std::string PlacementId = k_NoPlacement;
    PlacementSlot OpenEvent;
    PlacementSlot CloseEvent;
    PlacementSlot ShownEvent;
    PlacementErrorSlot ShownFailEvent;

    void OnOpened() const;
    void OnClosed() const;
    void OnShownSuccess() const;
    void OnShownFailed(const IAdNetworkError& i_AdNetworkError) const;

    void ResetCallbacks(const InterstitialEvents& i_GlobalEvents, InterstitialShown i_InterstitialShown,
                        InterstitialOpen i_InterstitialOpen, InterstitialClose i_InterstitialClose,
                        InterstitialShownFail i_InterstitialShownFail, const std::string& i_PlacementId);
    void InjectCallBacks(const InterstitialEvents& i_Source, bool i_Append);
};

class RewardVideoEvents {
  public:
    std::string PlacementId = k_NoPlacement;
    PlacementSlot SuccessEvent;
    PlacementSlot OpenEvent;
    PlacementFlagSlot CloseEvent;
    PlacementErrorSlot FailEvent;

    void OnSuccess() const;
    void OnOpened() const;
    void OnClosed(bool i_IsRVSuccess) const;
    void OnFailed(const IAdNetworkError& i_AdNetworkError) const;

    void ResetCallbacks(const RewardVideoEvents& i_GlobalEvents, RewardVideoSuccess i_RewardVideoSuccess,
                        RewardVideoOpen i_RewardVideoOpen, RewardVideoClose i_RewardVideoClose,
                        RewardVideoFail i_RewardVideoFail, const std::string& i_PlacementId);
    void InjectCallBacks(const RewardVideoEvents& i_Source, bool i_Append);
};

} // namespace QuarrixSDKSlim
