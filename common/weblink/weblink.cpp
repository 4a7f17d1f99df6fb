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

}  // namespace

bool IsWebAddress(std::string_view text) {
    constexpr std::string_view kPrefixes[] = {"http://", "https://", "ftp://", "mailto:", "www."};
    for (std::string_view prefix : kPrefixes)
        if (StartsWithNoCase(text, prefix) && text.size() > prefix.size()) return true;
    return false;
}

}  // namespace weblink
