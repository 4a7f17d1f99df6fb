#include "common/weblink/weblink.h"

#include <cctype>

namespace weblink {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// The characters of an address (RFC 3986 unreserved and reserved, and '%' of escapes); bytes
// above 127 pass as parts of international names. None of them ends a quoted argument or
// starts an option of its own.
bool IsAddressCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) return true;
    if (std::isalnum(u)) return true;
    constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=%";
    return kAllowed.find(c) != std::string_view::npos;
}

std::string InFolder(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path + std::string(name);
}

}  // namespace

bool IsWebAddress(std::string_view text) {
    constexpr std::string_view kPrefixes[] = {"http://", "https://", "ftp://", "mailto:", "www."};
    for (char c : text)
        if (!IsAddressCharacter(c)) return false;
    for (std::string_view prefix : kPrefixes)
        if (StartsWithNoCase(text, prefix) && text.size() > prefix.size()) return true;
    return false;
}

std::string WebsiteAddress(std::string_view website) {
    // An address with a scheme of its own is taken as it is: "http://" in front of "https://..."
    // would make an address no browser opens.
    constexpr std::string_view kSchemes[] = {"http://", "https://", "ftp://", "mailto:"};
    for (std::string_view scheme : kSchemes)
        if (StartsWithNoCase(website, scheme)) return std::string(website);
    return "http://" + std::string(website);
}

std::optional<std::string> ShellAddress(std::string_view address) {
    if (!IsWebAddress(address)) return std::nullopt;
    return WebsiteAddress(address);
}

bool ExitLinkThroughShell(int windowsVersionCode) { return windowsVersionCode < 5; }

std::string BrowserPath(std::string_view programFilesDir) {
    return InFolder(programFilesDir, "Internet Explorer\\iexplore.exe");
}

std::string ExplorerPath(std::string_view windowsDir) {
    if (windowsDir.empty()) return {};
    return InFolder(windowsDir, "explorer.exe");
}

std::optional<std::string> QuotedAddress(std::string_view address) {
    // A web address has no quote and no backslash, so its quotes can neither be closed early nor
    // escaped, and no blank splits it.
    const std::optional<std::string> shell = ShellAddress(address);
    if (!shell) return std::nullopt;
    return "\"" + *shell + "\"";
}

std::optional<std::string> BrowserCommandLine(std::string_view browser, std::string_view address) {
    std::optional<std::string> quoted = QuotedAddress(address);
    if (!quoted || browser.find('"') != std::string_view::npos) return std::nullopt;
    return "\"" + std::string(browser) + "\" " + *quoted;
}

}  // namespace weblink
