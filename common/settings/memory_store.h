#pragma once
// A store held in memory: what the tests read and write instead of the registry.

#include <map>

#include "common/settings/settings_store.h"

namespace settings {

class MemorySettingsStore final : public SettingsStore {
public:
    std::optional<StoredValue> Read(std::string_view name) const override;
    void WriteInteger(std::string_view name, int32_t value) override;
    void WriteString(std::string_view name, std::string_view value) override;
    void Delete(std::string_view name) override;

    // Any value, including types the settings never write (to test how reading rejects them).
    void Put(std::string_view name, StoredValue value);
    const std::map<std::string, StoredValue, std::less<>>& values() const { return values_; }

private:
    std::map<std::string, StoredValue, std::less<>> values_;
};

}  // namespace settings
