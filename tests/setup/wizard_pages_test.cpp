/*
 * Checks the setup wizard's page flow, each page's Next and Cancel buttons, which button Escape
 * presses, and how argument lists become a start mode, a folder and cleanup arguments. Page checks
 * read the kPages table and the page-step functions, and the command-line checks pass argument
 * vectors to ParseCommandLine.
 */
#include <gtest/gtest.h>

#include "common/setup/wizard_pages.h"

namespace {

using namespace setup;

// The flag given to FirstPage says whether a licence is shown. After the licence, Next leads to
// the directory page, and -1 after the finished page marks the end of the flow.
TEST(WizardPages, FlowWithAndWithoutReadmeAndLicence) {
    EXPECT_EQ(FirstPage(false), kDirectoryPage);
    EXPECT_EQ(FirstPage(true), kLicensePage);
    // After the copy, the next Next shows the readme, or Finished without one.
    EXPECT_EQ(PageAfterNext(PageAfterInstall(true)), kReadmePage);
    EXPECT_EQ(PageAfterNext(PageAfterInstall(false)), kFinishedPage);
    EXPECT_EQ(PageAfterNext(kReadmePage), kFinishedPage);
    EXPECT_EQ(PageAfterNext(kFinishedPage), -1);
    EXPECT_EQ(PageAfterNext(kLicensePage), kDirectoryPage);
}

// Only the directory page relabels Next as Install with no " >" suffix. Cancel is disabled from
// the progress page on.
TEST(WizardPages, ButtonsPerPage) {
    EXPECT_EQ(kPages[kDirectoryPage].nextCaption, "Install");
    EXPECT_EQ(kPages[kDirectoryPage].nextSuffix, "");
    EXPECT_EQ(kPages[kFinishedPage].nextCaption, "Finish");
    for (int page : {kLicensePage, kProgressPage, kReadmePage}) EXPECT_EQ(kPages[page].nextSuffix, " >") << page;
    for (int page : {kProgressPage, kReadmePage, kFinishedPage}) EXPECT_FALSE(kPages[page].cancelEnabled) << page;
    EXPECT_TRUE(kPages[kDirectoryPage].cancelEnabled);
    // The licence page holds Next until the licence is accepted; no other page does.
    EXPECT_FALSE(NextEnabled(kLicensePage, false));
    EXPECT_TRUE(NextEnabled(kLicensePage, true));
    EXPECT_TRUE(NextEnabled(kDirectoryPage, false));
}

TEST(WizardPages, EscapeClicksTheFirstUsableOfCancelBackNext) {
    // Going by these names, the first field is visibility and the second is enabled. A button must
    // be both to take Escape.
    const ButtonState on{true, true}, disabled{true, false}, hidden{false, true};
    EXPECT_EQ(EscapeClicks(on, hidden, on), EscapeTarget::Cancel);        // Directory page
    EXPECT_EQ(EscapeClicks(disabled, hidden, on), EscapeTarget::Next);    // Readme and Finished
    EXPECT_EQ(EscapeClicks(disabled, hidden, hidden), EscapeTarget::None);  // during the copy
    // Cancel is disabled, so Back wins over Next even though both are usable: the check order
    // Cancel, Back, Next decides.
    EXPECT_EQ(EscapeClicks(disabled, on, on), EscapeTarget::Back);
    EXPECT_EQ(EscapeClicks(on, hidden, disabled), EscapeTarget::Cancel);  // licence not yet accepted
}

}  // namespace

#include "common/setup/command_line.h"

namespace {

// -delfile must be exact lower case and have at least one argument after it; it then wins even
// over /S. /S or /s makes the run silent, and /D= gives a folder only in a silent run, keeping its
// text after = unchanged, spaces included.
TEST(SetupCommandLine, Modes) {
    using setup::ParseCommandLine;
    using setup::StartMode;
    struct Row {
        std::vector<std::wstring> args;
        StartMode mode;
        std::wstring folder;
    };
    const Row rows[] = {
        {{}, StartMode::Wizard, L""},
        {{L"-delfile"}, StartMode::Wizard, L""},  // one argument: the wizard
        {{L"-delfile", L"C:\\x.exe"}, StartMode::Cleanup, L""},
        {{L"-DELFILE", L"C:\\x.exe"}, StartMode::Wizard, L""},  // case-sensitive
        {{L"/S"}, StartMode::Silent, L""},
        {{L"/s", L"/D=C:\\Program Files\\Savers"}, StartMode::Silent, L"C:\\Program Files\\Savers"},
        {{L"/D=C:\\Savers"}, StartMode::Wizard, L""},  // a folder alone does not make it silent
        {{L"-delfile", L"/S"}, StartMode::Cleanup, L""},
        // The folder keeps characters outside any ANSI code page for the installation's own check.
        {{L"/S", L"/D=C:\\Fotos \u015C"}, StartMode::Silent, L"C:\\Fotos \u015C"},
    };
    for (const Row& r : rows) {
        const auto request = ParseCommandLine(r.args);
        EXPECT_EQ(request.mode, r.mode) << testing::PrintToString(r.args);
        EXPECT_EQ(request.folder, r.folder) << testing::PrintToString(r.args);
    }
    // Every argument after -delfile goes into cleanupArgs in its original order.
    const auto cleanup = ParseCommandLine({L"-delfile", L"C:\\UNINST~1.EXE", L"Screensaver Setup", L"Gone."});
    EXPECT_EQ(cleanup.cleanupArgs, (std::vector<std::wstring>{L"C:\\UNINST~1.EXE", L"Screensaver Setup", L"Gone."}));
}

}  // namespace

namespace {

// Each part is wrapped in double quotes, so a path with spaces stays one argument. The copy name
// puts its number between a fixed prefix and .exe with no padding.
TEST(SetupCommandLine, CleanupArgumentsQuoteEveryPart) {
    EXPECT_EQ(setup::CleanupArguments("C:\\My Savers\\uninstall a.exe", "Screensaver Setup", "Ocean has gone."),
              "-delfile \"C:\\My Savers\\uninstall a.exe\" \"Screensaver Setup\" \"Ocean has gone.\"");
    EXPECT_EQ(setup::CleanupCopyName(0), "Quendavrixuninst0.exe");
    EXPECT_EQ(setup::CleanupCopyName(9999998), "Quendavrixuninst9999998.exe");
}

}  // namespace
