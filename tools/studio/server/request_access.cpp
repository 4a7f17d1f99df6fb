/*
 * Decides from headers alone whether a request may reach a route, checking in a fixed order. First
 * the Host must be the loopback address with the studio's port, then any Origin must be that same
 * address, then the token must come from the query or the port-named cookie, and finally a POST
 * must declare JSON. The first failed check gives the verdict, which StatusOf and MessageOf turn
 * into a status and a text. NewToken makes the secret, and SetCookieValue builds the cookie that
 * carries it after the first load.
 */
#include "request_access.h"

#include <random>

namespace studio {
namespace {

// Compares without an early exit, so the time taken tells nothing about how much of a guess was right.
bool SameSecret(std::string_view a, std::string_view b) {
    // A length mismatch or an empty token returns early; only the byte contents are compared in
    // full.
    if (a.size() != b.size() || a.empty()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The value of cookie `name` in a Cookie header ("a=1; b=2"), empty when it is not there.
std::string_view CookieValue(std::string_view header, std::string_view name) {
    // Splits on ';', trims spaces and tabs, and returns the first pair whose name matches exactly;
    // in "a=1; b=2", asking for b gives "2".
    while (!header.empty()) {
        const size_t semicolon = header.find(';');
        const std::string_view pair = Trim(header.substr(0, semicolon));
        const size_t equals = pair.find('=');
        if (equals != std::string_view::npos && Trim(pair.substr(0, equals)) == name) return Trim(pair.substr(equals + 1));
        if (semicolon == std::string_view::npos) break;
        header.remove_prefix(semicolon + 1);
    }
    return {};
}

bool IsLoopbackHost(std::string_view host, int port) {
    // The port must be present and equal, so a bare "localhost" or another port is refused.
    const std::string suffix = ":" + std::to_string(port);
    return host == "127.0.0.1" + suffix || host == "localhost" + suffix;
}

}  // namespace

Verdict CheckRequest(const AccessRules& rules, const RequestFacts& request) {
    if (!IsLoopbackHost(request.host, rules.port)) return Verdict::kBadHost;
    if (!request.origin.empty()) {
        const std::string_view scheme = "http://";
        if (!request.origin.starts_with(scheme) || !IsLoopbackHost(request.origin.substr(scheme.size()), rules.port))
            return Verdict::kForeignOrigin;
    }
    if (!SameSecret(request.queryToken, rules.token) &&
        !SameSecret(CookieValue(request.cookies, CookieName(rules.port)), rules.token))
        return Verdict::kNoToken;
    // A form of another site can post text/plain or a form encoding without asking; JSON it cannot.
    // The page's goodbye goes by sendBeacon, which may not choose its type.
    if (request.method == "POST" && request.path != "/api/bye") {
        // Parameters after ';' are ignored, so "application/json; charset=utf-8" passes.
        const std::string_view type = Trim(request.contentType.substr(0, request.contentType.find(';')));
        if (type != "application/json") return Verdict::kNotJson;
    }
    return Verdict::kAllowed;
}

int StatusOf(Verdict verdict) {
    switch (verdict) {
    case Verdict::kAllowed: return 200;
    case Verdict::kBadHost: return 400;
    case Verdict::kForeignOrigin:
    case Verdict::kNoToken: return 403;
    case Verdict::kNotJson: return 415;
    }
    // Reached only for a value outside the enum, which is refused.
    return 403;
}

std::string MessageOf(Verdict verdict) {
    switch (verdict) {
    case Verdict::kAllowed: return "";
    case Verdict::kBadHost: return "the studio answers only at 127.0.0.1 or localhost with its own port";
    case Verdict::kForeignOrigin: return "requests from other sites are refused";
    case Verdict::kNoToken: return "open the address scrpack studio printed (it carries the access token)";
    case Verdict::kNotJson: return "the body must be application/json";
    }
    return "refused";
}

std::string CookieName(int port) { return "scrpack_studio_" + std::to_string(port); }

std::string SetCookieValue(const AccessRules& rules) {
    return CookieName(rules.port) + "=" + rules.token + "; HttpOnly; SameSite=Strict; Path=/";
}

std::string NewToken() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    // Four random words, each written lowest byte first as two hex digits, give 32 digits.
    for (int i = 0; i < 4; ++i) {
        uint32_t word = device();
        for (int j = 0; j < 4; ++j, word >>= 8) {
            token += kHex[(word >> 4) & 0xF];
            token += kHex[word & 0xF];
        }
    }
    return token;
}

}  // namespace studio
