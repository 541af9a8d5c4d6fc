#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Multicast event. Handlers run in subscription order on a snapshot of the list: a handler
// added during a raise is first called by the next raise; one removed during a raise is not
// called after its removal. The list itself is replaced copy-on-write, atomically.
template <class... Args> class Event {
public:
    using Token = std::uint64_t;

    // Subscribe a lambda or function; keep the token to unsubscribe.
    Token subscribe(std::function<void(Args...)> fn) { return add(std::move(fn), Identity{}); }

    // Subscribe a member function; unsubscribe with the same object and function.
    template <class T> void subscribe(T* object, void (T::*method)(Args...)) {
        Identity id = identityOf(object, method);
        if (contains(id)) return; // a member is subscribed once, like a delegate added twice and removed once
        add([object, method](Args... args) { (object->*method)(args...); }, id);
    }

    template <class T> void unsubscribe(T* object, void (T::*method)(Args...)) {
        removeWhere([id = identityOf(object, method)](const Entry& e) { return e.identity == id; });
    }

    void unsubscribe(Token token) {
        removeWhere([token](const Entry& e) { return e.token == token; });
    }

    void clear() { m_list.store(std::make_shared<const List>()); }

    void raise(Args... args) const {
        std::shared_ptr<const List> snapshot = m_list.load();
        for (const auto& entry : *snapshot)
            if (entry->active.load()) entry->fn(args...);
    }
    void operator()(Args... args) const { raise(args...); }

    std::size_t size() const { return m_list.load()->size(); }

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
        std::atomic<bool> active{true};
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    template <class T> static Identity identityOf(T* object, void (T::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(Identity::method));
        Identity id;
        id.object = object;
        std::memcpy(id.method, &method, sizeof(method));
        return id;
    }

    bool contains(const Identity& id) const {
        for (const auto& e : *m_list.load())
            if (e->identity == id) return true;
        return false;
    }

    Token add(std::function<void(Args...)> fn, Identity id) {
        auto entry = std::make_shared<Entry>();
        entry->fn = std::move(fn);
        entry->identity = id;
        entry->token = ++m_nextToken;
        auto next = std::make_shared<List>(*m_list.load());
        next->push_back(entry);
        m_list.store(std::move(next));
        return entry->token;
    }

    template <class Pred> void removeWhere(Pred pred) {
        auto next = std::make_shared<List>(*m_list.load());
        for (auto it = next->begin(); it != next->end(); ++it) {
            if (pred(**it)) {
                (*it)->active.store(false);
                next->erase(it);
                break; // one removal per call, as with delegates
            }
        }
        m_list.store(std::move(next));
    }

    std::atomic<std::shared_ptr<const List>> m_list{std::make_shared<const List>()};
    Token m_nextToken = 0;
};

} // namespace engine
