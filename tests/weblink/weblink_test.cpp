#include "common/weblink/weblink.h"

#include <gtest/gtest.h>

namespace {

TEST(WebLink, OnlyWebAddressesAreOpened) {
    struct Row { const char* text; bool web; };
    const Row rows[] = {
        {"http://example.com", true},
        {"HTTPS://example.com/a?b=c", true},
        {"ftp://files.example.com", true},
        {"mailto:someone@example.com", true},
        {"www.example.com", true},
        {"WWW.Example.com", true},
        {"", false},
        {"http://", false},
        {"example.com", false},
        {"C:\\Windows\\system32\\calc.exe", false},
        {"file:///C:/Windows/notepad.exe", false},
        {"\\\\server\\share\\run.bat", false},
        {" http://example.com", false},
    };
    for (const auto& r : rows) EXPECT_EQ(weblink::IsWebAddress(r.text), r.web) << r.text;
}

}  // namespace
