#pragma once
// Who may talk to the studio: only a page this run opened, through the loopback name it was given.
// Decided from the request's headers alone, before a route reads or writes anything.

#include <string>
#include <string_view>

namespace studio {

struct AccessRules {
    int port = 0;
    std::string token;
};

// What a check looks at; the server fills it from the request.
struct RequestFacts {
    std::string_view method;       // "GET", "POST", ...
    std::string_view path;         // "/api/manifest"
    std::string_view host;         // the Host header
    std::string_view origin;       // the Origin header; empty when the request has none
    std::string_view cookies;      // the Cookie header
    std::string_view queryToken;   // the "token" query parameter
    std::string_view contentType;  // the Content-Type header
};

enum class Verdict {
    kAllowed,
    kBadHost,         // 400: not 127.0.0.1:PORT or localhost:PORT (a rebound DNS name)
    kForeignOrigin,   // 403: sent by a page of another site
    kNoToken,         // 403: neither the token in the query nor its cookie
    kNotJson,         // 415: a POST whose body is not declared JSON
};

Verdict CheckRequest(const AccessRules& rules, const RequestFacts& request);

// The HTTP status of a refusal and its message.
int StatusOf(Verdict verdict);
std::string MessageOf(Verdict verdict);

// The cookie that carries the token after the first load. Cookies do not tell ports apart, so the
// port is part of its name: two studios on one machine keep their own.
std::string CookieName(int port);
std::string SetCookieValue(const AccessRules& rules);

// A new token: 32 hex digits from the system's random source.
std::string NewToken();

}  // namespace studio
