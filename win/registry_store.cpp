/*
 * Reads and writes named values under one registry key, converting names and text between ANSI and
 * wide strings. OpenExisting opens a key for reading only, while Create opens or creates it for
 * reading and writing, and both return nullopt on failure. Read turns DWORDs into Integer values,
 * REG_SZ and REG_EXPAND_SZ into String values without expanding them, and anything else into
 * Other. The writes and Delete ignore errors.
 */
#include "win/registry_store.h"

#include <string>
#include <vector>

#include "win/strings.h"

namespace win {

std::optional<RegistryStore> RegistryStore::OpenExisting(HKEY root, std::string_view path) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root, AnsiToWide(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    return RegistryStore(UniqueRegKey(key));
}

std::optional<RegistryStore> RegistryStore::Create(HKEY root, std::string_view path) {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(root, AnsiToWide(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return std::nullopt;
    return RegistryStore(UniqueRegKey(key));
}

std::optional<settings::StoredValue> RegistryStore::Read(std::string_view name) const {
    const std::wstring wname = AnsiToWide(name);
    DWORD type = 0;
    DWORD size = 0;
    // This first query passes no buffer and only learns the type and the byte size.
    if (::RegQueryValueExW(key_.get(), wname.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The spare wchar_t gives room for a terminator. If the value grows past this size between the
    // two queries, the second query fails and Read returns nullopt.
    std::vector<BYTE> data(size + sizeof(wchar_t));
    if (::RegQueryValueExW(key_.get(), wname.c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The DWORD is reinterpreted as signed, so 0xFFFFFFFF reads back as -1, which mirrors the cast
    // in WriteInteger. A DWORD of any other size falls through to Other.
    if (type == REG_DWORD && size == sizeof(DWORD)) {
        DWORD v = 0;
        memcpy(&v, data.data(), sizeof v);
        return settings::StoredValue::Integer(int32_t(v));
    }
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        // size counts bytes, so 6 bytes holding "ab\0" give 3 wide characters. Trailing NULs are
        // then stripped, leaving "ab".
        std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
        while (!text.empty() && text.back() == L'\0') text.pop_back();
        return settings::StoredValue::String(WideToAnsi(text));
    }
    // A value that exists with an unexpected type comes back as Other, not nullopt, so callers can
    // tell it apart from a missing value.
    return settings::StoredValue{settings::StoredValue::Type::Other, 0, {}};
}

void RegistryStore::WriteInteger(std::string_view name, int32_t value) {
    DWORD v = DWORD(value);
    ::RegSetValueExW(key_.get(), AnsiToWide(name).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v),
                     sizeof v);
}

// The byte count written includes the terminating NUL.
void RegistryStore::WriteString(std::string_view name, std::string_view value) {
    const std::wstring text = AnsiToWide(value);
    ::RegSetValueExW(key_.get(), AnsiToWide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                     DWORD((text.size() + 1) * sizeof(wchar_t)));
}

// The result is ignored, so deleting a value that does not exist is silently accepted.
void RegistryStore::Delete(std::string_view name) {
    ::RegDeleteValueW(key_.get(), AnsiToWide(name).c_str());
}

}  // namespace win
