#pragma once
// The settings store as one registry key: integers as REG_DWORD, strings as REG_SZ (ANSI text
// converted through the system code page).

#include <windows.h>

#include <optional>
#include <string_view>

#include "common/settings/settings_store.h"
#include "handles/handles.h"

namespace win {

class RegistryStore final : public settings::SettingsStore {
public:
    // nullopt when the key does not exist (nothing is created).
    static std::optional<RegistryStore> OpenExisting(HKEY root, std::string_view path);
    // Opens the key for writing, creating it when missing; nullopt when that fails.
    static std::optional<RegistryStore> Create(HKEY root, std::string_view path);

    // REG_DWORD reads as an integer, REG_SZ and REG_EXPAND_SZ as a string, any other type as Other.
    std::optional<settings::StoredValue> Read(std::string_view name) const override;
    void WriteInteger(std::string_view name, int32_t value) override;
    void WriteString(std::string_view name, std::string_view value) override;
    void Delete(std::string_view name) override;

private:
    explicit RegistryStore(UniqueRegKey key) : key_(std::move(key)) {}
    UniqueRegKey key_;
};

}  // namespace win
