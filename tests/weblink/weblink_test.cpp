#include "common/weblink/weblink.h"

#include <gtest/gtest.h>

namespace {

// Schemes match in any case, and UTF-8 bytes are allowed; spaces, tabs, quotes, backslashes, angle
// brackets, line breaks, pipes and carets are all refused.
TEST(WebLink, OnlyWebAddressesAreOpened) {
    struct Row { const char* text; bool web; };
    const Row rows[] = {
        {"http://example.com", true},
        {"HTTPS://example.com/a?b=c&d=%20e#top", true},
        {"ftp://files.example.com", true},
        {"mailto:someone@example.com", true},
        {"www.example.com", true},
        {"WWW.Example.com", true},
        {"http://example.com/path_(x)~y;z=1,2+3*4!'$@[::1]", true},
        {"http://b\xC3\xBC" "cher.example", true},
        {"", false},
        {"http://", false},
        {"example.com", false},
        {"C:\\Windows\\system32\\calc.exe", false},
        {"C:\\Windows\\system32\\cmd.exe", false},
        {"file:///C:/Windows/notepad.exe", false},
        {"\\\\server\\share\\run.bat", false},
        {" http://example.com", false},
        // What could leave a quoted argument or add one of its own.
        {"\"x\" /c calc", false},
        {"http://example.com\" /c calc", false},
        {"http://example.com /c calc", false},
        {"http://example.com\tx", false},
        {"http://example.com\\\" x", false},
        {"www.example.com<script>", false},
        {"http://example.com\r\ncalc", false},
        {"http://example.com|calc", false},
        {"http://example.com^calc", false},
    };
    // Each failure names the text it came from.
    for (const auto& r : rows) EXPECT_EQ(weblink::IsWebAddress(r.text), r.web) << r.text;
}

TEST(WebLink, WebsiteGetsTheSchemeOnlyWhenItLacksIt) {
    struct Row { const char* stored; const char* opened; };
    const Row rows[] = {
        {"www.example.com", "http://www.example.com"},
        {"example.com/page", "http://example.com/page"},
        {"http://example.com", "http://example.com"},
        {"HTTP://Example.com", "HTTP://Example.com"},
        {"hTtP://example.com", "hTtP://example.com"},
        {"HTTPS://example.com", "HTTPS://example.com"},
        {"mailto:a@example.com", "mailto:a@example.com"},
        {"", "http://"},
    };
    for (const auto& r : rows) EXPECT_EQ(weblink::WebsiteAddress(r.stored), r.opened) << r.stored;
    // A prefixed text is still checked before it is opened.
    EXPECT_FALSE(weblink::IsWebAddress(weblink::WebsiteAddress("C:\\Windows\\system32\\cmd.exe")));
    EXPECT_FALSE(weblink::IsWebAddress(weblink::WebsiteAddress("\"x\" /c calc")));
}

TEST(WebLink, AddressesWithoutASchemeReachTheShellWithHttpInFront) {
    struct Row { const char* stored; const char* handed; };
    const Row rows[] = {
        {"www.example.com", "http://www.example.com"},
        {"WWW.Example.com/thanks?a=1", "http://WWW.Example.com/thanks?a=1"},
        {"http://example.com", "http://example.com"},
        {"HTTP://Example.com/Up", "HTTP://Example.com/Up"},
        {"https://example.com", "https://example.com"},
        {"ftp://files.example.com", "ftp://files.example.com"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
    };
    for (const auto& r : rows) EXPECT_EQ(weblink::ShellAddress(r.stored), r.handed) << r.stored;
    // Each of these fails the check, and the function returns no value rather than an unchecked
    // text.
    for (const char* text : {"", "www.", "example.com", "C:\\Windows\\system32\\cmd.exe", "\"x\" /c calc",
                             "www.example.com /c calc"})
        EXPECT_FALSE(weblink::ShellAddress(text).has_value()) << text;
}

TEST(WebLink, ExitLinkGoesThroughTheShellBeforeWindows2000) {
    // Major versions up to 4 go through the shell, and so does -1; 5 and above do not.
    EXPECT_TRUE(weblink::ExitLinkThroughShell(-1));
    EXPECT_TRUE(weblink::ExitLinkThroughShell(4));
    EXPECT_FALSE(weblink::ExitLinkThroughShell(5));
    EXPECT_FALSE(weblink::ExitLinkThroughShell(7));
}

TEST(WebLink, BrowserLivesInTheProgramFolder) {
    EXPECT_EQ(weblink::BrowserPath("C:\\Program Files"), "C:\\Program Files\\Internet Explorer\\iexplore.exe");
    // A trailing backslash in the folder is not doubled.
    EXPECT_EQ(weblink::BrowserPath("C:\\Program Files\\"), "C:\\Program Files\\Internet Explorer\\iexplore.exe");
    // The fallback by its full path in the Windows folder, never a bare name the search path resolves.
    EXPECT_EQ(weblink::ExplorerPath("C:\\WINDOWS"), "C:\\WINDOWS\\explorer.exe");
    EXPECT_EQ(weblink::ExplorerPath("D:\\"), "D:\\explorer.exe");
    // No Windows folder gives an empty path, not a bare "\explorer.exe".
    EXPECT_EQ(weblink::ExplorerPath(""), "");
}

TEST(WebLink, BrowserCommandLineQuotesTheAddressAsOneArgument) {
    EXPECT_EQ(weblink::BrowserCommandLine("C:\\P\\Internet Explorer\\iexplore.exe", "http://example.com/a?b=1&c=2"),
              "\"C:\\P\\Internet Explorer\\iexplore.exe\" \"http://example.com/a?b=1&c=2\"");
    EXPECT_EQ(weblink::BrowserCommandLine("C:\\windows\\explorer.exe", "www.example.com"),
              "\"C:\\windows\\explorer.exe\" \"http://www.example.com\"");
    // A trailing backslash would sit right before the closing quote, where the usual Windows
    // argument rules read it as escaping that quote.
    for (const char* address : {"C:\\Windows\\system32\\cmd.exe", "\"x\" /c calc", "http://e.com\" /c calc",
                                "http://e.com\\", "", "http://e.com & calc"})
        EXPECT_FALSE(weblink::BrowserCommandLine("explorer", address).has_value()) << address;
    // A quote in the program path is refused too.
    EXPECT_FALSE(weblink::BrowserCommandLine("a\" b", "http://example.com").has_value());
    // Characters that pass the check, such as a semicolon, are kept inside the quotes.
    EXPECT_EQ(weblink::QuotedAddress("http://example.com/?q=a;b"), "\"http://example.com/?q=a;b\"");
    EXPECT_FALSE(weblink::QuotedAddress("\"x\" /c calc").has_value());
}

}  // namespace
