#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Multicast event. Handlers run in subscription order on a snapshot of the list: a handler
// added during a raise is first called by the next raise; one removed during a raise is not
// called after its removal. The list is replaced copy-on-write with a compare-and-swap, so
// threads subscribing at once lose nothing.
// A handler that belongs to a scene object (a member function of a component, or a lambda
// subscribed with its owner) lives as long as that object: once it is destroyed the handler is
// never called again, even if nobody unsubscribed it, and the next change of the list drops it.
template <class... Args> class Event {
public:
    using Token = std::uint64_t;

    // Subscribe a lambda or function; keep the token to unsubscribe.
    Token subscribe(std::function<void(Args...)> fn) { return add(std::move(fn), Identity{}, nullptr); }
    // The same, called only while owner lives.
    Token subscribe(const Object& owner, std::function<void(Args...)> fn) {
        return add(std::move(fn), Identity{}, owner.anchor());
    }

    // Subscribe a member function; unsubscribe with the same object and function. A member is
    // subscribed once, like a delegate added twice and removed once.
    template <class T> void subscribe(T* object, void (T::*method)(Args...)) {
        std::shared_ptr<ObjectAnchor> owner;
        if constexpr (std::derived_from<T, Object>) owner = object->anchor();
        add([object, method](Args... args) { (object->*method)(args...); }, identityOf(object, method),
            std::move(owner), true);
    }

    template <class T> void unsubscribe(T* object, void (T::*method)(Args...)) {
        removeWhere([id = identityOf(object, method)](const Entry& e) { return e.identity == id; });
    }

    void unsubscribe(Token token) {
        removeWhere([token](const Entry& e) { return e.token == token; });
    }

    void clear() {
        std::shared_ptr<const List> old = m_list.exchange(std::make_shared<const List>());
        for (const auto& entry : *old) entry->active.store(false);
    }

    void raise(Args... args) const {
        std::shared_ptr<const List> snapshot = m_list.load();
        for (const auto& entry : *snapshot)
            if (entry->callable()) entry->fn(args...);
    }
    void operator()(Args... args) const { raise(args...); }

    // Handlers still able to run.
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& entry : *m_list.load()) n += entry->alive() ? 1 : 0;
        return n;
    }

private:
    struct Identity {
        const void* object = nullptr;
        unsigned char method[sizeof(void (Identity::*)())] = {};
        bool operator==(const Identity& o) const {
            return object == o.object && std::memcmp(method, o.method, sizeof(method)) == 0;
        }
    };
    struct Entry {
        std::function<void(Args...)> fn;
        Identity identity;
        Token token = 0;
        std::shared_ptr<ObjectAnchor> owner; // null: lives until unsubscribed
        std::atomic<bool> active{true};
        bool alive() const { return !owner || owner->object; }
        bool callable() const { return active.load() && alive(); }
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    template <class T> static Identity identityOf(T* object, void (T::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(Identity::method));
        Identity id;
        id.object = object;
        std::memcpy(id.method, &method, sizeof(method));
        return id;
    }

    // Replaces the list by edit(copy of it) until no other thread changed it in between. The copy
    // leaves out the handlers of destroyed owners.
    template <class Edit> void replace(Edit edit) {
        std::shared_ptr<const List> current = m_list.load();
        for (;;) {
            auto next = std::make_shared<List>();
            next->reserve(current->size() + 1);
            for (const auto& entry : *current)
                if (entry->alive()) next->push_back(entry);
            if (!edit(*next)) return;
            if (m_list.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }

    Token add(std::function<void(Args...)> fn, Identity id, std::shared_ptr<ObjectAnchor> owner,
              bool once = false) {
        auto entry = std::make_shared<Entry>();
        entry->fn = std::move(fn);
        entry->identity = id;
        entry->token = m_nextToken.fetch_add(1) + 1;
        entry->owner = std::move(owner);
        replace([&](List& list) {
            if (once)
                for (const auto& e : list)
                    if (e->identity == id) return false;
            list.push_back(entry);
            return true;
        });
        return entry->token;
    }

    template <class Pred> void removeWhere(Pred pred) {
        std::shared_ptr<Entry> removed;
        replace([&](List& list) {
            removed.reset();
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (pred(**it)) {
                    removed = *it;
                    list.erase(it);
                    break; // one removal per call, as with delegates
                }
            }
            return true;
        });
        if (removed) removed->active.store(false);
    }

    std::atomic<std::shared_ptr<const List>> m_list{std::make_shared<const List>()};
    std::atomic<Token> m_nextToken{0};
};

} // namespace engine
