/*
 * Keeps every value in a map ordered by name whose transparent comparator accepts a string_view
 * lookup; each write replaces any earlier value of that name.
 */
#include "common/settings/memory_store.h"

namespace settings {

std::optional<StoredValue> MemorySettingsStore::Read(std::string_view name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemorySettingsStore::WriteInteger(std::string_view name, int32_t value) { Put(name, StoredValue::Integer(value)); }

void MemorySettingsStore::WriteString(std::string_view name, std::string_view value) {
    Put(name, StoredValue::String(std::string(value)));
}

void MemorySettingsStore::Delete(std::string_view name) {
    auto it = values_.find(name);
    // A missing name is simply ignored, as the interface requires.
    if (it != values_.end()) values_.erase(it);
}

void MemorySettingsStore::Put(std::string_view name, StoredValue value) {
    values_.insert_or_assign(std::string(name), std::move(value));
}

}  // namespace settings
