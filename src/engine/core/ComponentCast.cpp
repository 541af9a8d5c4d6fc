/*
 * Fills and hands out the per-class tables of byte offsets that componentCast reads. A component's
 * first cast goes through of(), which finds or creates the table for its dynamic type under a
 * mutex and keeps the pointer on the component. Slots still unknown are answered by dynamic_cast
 * and recorded through store().
 */
#include "engine/core/ComponentCast.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {
namespace {

std::mutex& tablesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unordered_map<std::type_index, std::unique_ptr<ComponentCastTable>>& tables() {
    static std::unordered_map<std::type_index, std::unique_ptr<ComponentCastTable>> all;
    return all;
}

} // namespace

ComponentCastTable::ComponentCastTable() {
    for (auto& offset : m_offsets)
        offset.store(kUnknown, std::memory_order_relaxed);
}

ComponentCastTable& ComponentCastTable::of(const Component& component) {
    std::atomic_ref<ComponentCastTable*> cached(component.m_castTable);
    if (ComponentCastTable* table = cached.load(std::memory_order_relaxed)) return *table;
    std::lock_guard<std::mutex> lock(tablesMutex());
    // Each table sits behind a unique_ptr, so a rehash of the map leaves the pointers kept on
    // components valid.
    std::unique_ptr<ComponentCastTable>& table = tables()[std::type_index(typeid(component))];
    if (!table) table.reset(new ComponentCastTable);
    cached.store(table.get(), std::memory_order_relaxed);
    return *table;
}

int ComponentCastTable::newSlot() {
    static std::atomic<int> next{0};
    int slot = next.fetch_add(1);
    return slot < kSlots ? slot : -1;
}

std::int16_t ComponentCastTable::store(int slot, long offset, bool found) {
    std::int16_t answer = kNone;
    // Offsets that would collide with the marker values become kTooFar, as do those above
    // INT16_MAX: 16 is stored as is, 40000 as kTooFar.
    if (found) answer = offset > INT16_MAX || offset <= kTooFar ? kTooFar : static_cast<std::int16_t>(offset);
    m_offsets[slot].store(answer, std::memory_order_relaxed);
    return answer;
}

} // namespace engine
