/*
 * Tests CheckRequest, which judges a request against the port and token in AccessRules. Each case
 * gives the request's method, path, Host, Origin, Cookie, a first-load token and content type, in
 * that order. The file also tests the status each refusal maps to, the cookie the first load sets,
 * and the tokens NewToken draws.
 */
#include "tools/studio/server/request_access.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using studio::Verdict;

// Port 4711 and a 32-character token; the cookie CheckRequest accepts is named scrpack_studio_
// followed by that port.
const studio::AccessRules kRules{4711, "0123456789abcdef0123456789abcdef"};

TEST(RequestAccess, RefusesWhatDoesNotComeFromThePageItOpened) {
    const std::string cookie = "scrpack_studio_4711=" + kRules.token;
    // The same token under another port's cookie name does not count, so one studio's cookie never
    // opens a studio on another port.
    const std::string otherPortCookie = "scrpack_studio_4712=" + kRules.token;
    // The right cookie may sit between others in the header.
    const std::string amongOthers = "a=1; " + cookie + "; b=2";
    struct Case {
        const char* what;
        studio::RequestFacts request;
        Verdict verdict;
    };
    const Case cases[] = {
        {"first load with the token", {"GET", "/", "127.0.0.1:4711", "", "", kRules.token, ""}, Verdict::kAllowed},
        {"the cookie among others", {"GET", "/api/manifest", "localhost:4711", "", amongOthers, "", ""},
         Verdict::kAllowed},
        {"a post of JSON from the page", {"POST", "/api/edit", "127.0.0.1:4711", "http://127.0.0.1:4711", cookie, "",
                                          "application/json; charset=utf-8"},
         Verdict::kAllowed},
        {"the goodbye beacon as text", {"POST", "/api/bye", "127.0.0.1:4711", "http://localhost:4711", cookie, "", "text/plain"},
         Verdict::kAllowed},
        {"no token at all", {"GET", "/", "127.0.0.1:4711", "", "", "", ""}, Verdict::kNoToken},
        {"a wrong token", {"GET", "/", "127.0.0.1:4711", "", "", "0123456789abcdef0123456789abcdee", ""}, Verdict::kNoToken},
        {"a prefix of the token", {"GET", "/", "127.0.0.1:4711", "", "", "0123456789abcdef", ""}, Verdict::kNoToken},
        {"another studio's cookie", {"GET", "/", "127.0.0.1:4711", "", otherPortCookie, "", ""}, Verdict::kNoToken},
        {"a rebound DNS name", {"GET", "/", "evil.example:4711", "", cookie, kRules.token, ""}, Verdict::kBadHost},
        {"the right name on another port", {"GET", "/", "127.0.0.1:80", "", cookie, "", ""}, Verdict::kBadHost},
        {"no Host", {"GET", "/", "", "", cookie, "", ""}, Verdict::kBadHost},
        {"another site's page", {"POST", "/api/edit", "127.0.0.1:4711", "https://evil.example", cookie, "", "application/json"},
         Verdict::kForeignOrigin},
        {"a sandboxed frame", {"GET", "/api/manifest", "127.0.0.1:4711", "null", cookie, "", ""}, Verdict::kForeignOrigin},
        {"https on our port is not us", {"GET", "/", "127.0.0.1:4711", "https://127.0.0.1:4711", cookie, "", ""},
         Verdict::kForeignOrigin},
        {"a form post", {"POST", "/api/edit", "127.0.0.1:4711", "http://127.0.0.1:4711", cookie, "",
                         "application/x-www-form-urlencoded"},
         Verdict::kNotJson},
        {"a post without a type", {"POST", "/api/build", "127.0.0.1:4711", "", cookie, "", ""}, Verdict::kNotJson},
    };
    for (const Case& c : cases) EXPECT_EQ(studio::CheckRequest(kRules, c.request), c.verdict) << c.what;
}

TEST(RequestAccess, RefusalsMapToTheirStatus) {
    // Host refusals get 400, origin and token refusals share 403, and a non-JSON body gets 415.
    EXPECT_EQ(studio::StatusOf(Verdict::kBadHost), 400);
    EXPECT_EQ(studio::StatusOf(Verdict::kForeignOrigin), 403);
    EXPECT_EQ(studio::StatusOf(Verdict::kNoToken), 403);
    EXPECT_EQ(studio::StatusOf(Verdict::kNotJson), 415);
}

TEST(RequestAccess, CookieIsHttpOnlyStrictAndNamedAfterThePort) {
    // The cookie name carries the port, matching what CheckRequest looks for. HttpOnly hides the
    // cookie from page scripts, and SameSite=Strict keeps it off requests started by other sites.
    EXPECT_EQ(studio::SetCookieValue(kRules), "scrpack_studio_4711=" + kRules.token + "; HttpOnly; SameSite=Strict; Path=/");
}

TEST(RequestAccess, TokensAreLongHexAndNew) {
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string token = studio::NewToken();
        EXPECT_EQ(token.size(), 32u);
        EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
        seen.insert(token);
    }
    // Each of the twenty draws must be 32 lowercase hex characters, and a repeat would leave fewer
    // than 20 in the set.
    EXPECT_EQ(seen.size(), 20u);
}

}  // namespace
