/*
 * Checks how the program decides what to do from its command line and its own file name.
 * ModeLetter takes the second character of the first argument in upper case, and ModeFor maps that
 * letter to a mode, falling back to the configuration box. PreviewParent and PasswordOwner read
 * the second argument as a number. RunModeOf combines the switch with the program's extension into
 * three flags.
 */
#include "common/savermode/savermode.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace savermode;
using Args = std::vector<std::string>;

TEST(SaverMode, CommandLineSelectsMode) {
    struct Row { Args args; const char* letter; Mode mode; };
    const Row rows[] = {
        {{"/s"}, "S", Mode::MainSaver},
        {{"-S"}, "S", Mode::MainSaver},
        {{"/s:123"}, "S", Mode::MainSaver},
        {{"xs"}, "S", Mode::MainSaver},          // any switch character
        {{"/p", "1234"}, "P", Mode::Preview},
        {{"/P"}, "P", Mode::Preview},
        {{"/a", "99"}, "A", Mode::PasswordSet},
        {{"/c"}, "C", Mode::ConfigBox},
        {{"/c:1234"}, "C", Mode::ConfigBox},
        {{"/C"}, "C", Mode::ConfigBox},
        {{}, "", Mode::ConfigBox},
        {{"/"}, "", Mode::ConfigBox},
        {{"s"}, "", Mode::ConfigBox},            // one character: the switch only
        {{"/x"}, "X", Mode::ConfigBox},
        {{"/saver"}, "S", Mode::MainSaver},      // only the second character counts
    };
    // An empty letter, from no argument or from a one-character argument, falls back to the
    // configuration box just as an unknown letter like X does.
    for (const auto& r : rows) {
        std::string letter = ModeLetter(r.args);
        EXPECT_EQ(letter, r.letter) << (r.args.empty() ? "<none>" : r.args[0]);
        EXPECT_EQ(ModeFor(letter), r.mode) << letter;
    }
}

TEST(SaverMode, PreviewParentOnlyFromAValidSecondArgument) {
    struct Row { Args args; std::optional<int32_t> parent; };
    // The parent must be the whole second argument, in decimal with an optional sign and within 32
    // bits. Of the negative values, -1 alone is refused while -5 passes. A number joined to the
    // switch, as in /p:1234, is not read at all.
    const Row rows[] = {
        {{"/p", "1234"}, 1234},
        {{"/p", "+77"}, 77},
        {{"/p", "0"}, 0},
        {{"/p", "-5"}, -5},
        {{"/p"}, std::nullopt},
        {{"/p", "abc"}, std::nullopt},
        {{"/p", "-1"}, std::nullopt},
        {{"/p", "12x"}, std::nullopt},
        {{"/p", " 12"}, std::nullopt},
        {{"/p", "99999999999"}, std::nullopt},   // beyond 32 bits
        {{"/p", ""}, std::nullopt},
        {{"/p:1234"}, std::nullopt},             // joined to the switch: not read
    };
    for (const auto& r : rows) EXPECT_EQ(PreviewParent(r.args), r.parent) << (r.args.size() > 1 ? r.args[1] : r.args[0]);
}

// Unlike the preview parent, a missing or unreadable owner becomes 0, and -1 is accepted as given.
TEST(SaverMode, PasswordOwnerDefaultsToZero) {
    EXPECT_EQ(PasswordOwner({"/a", "4242"}), 4242);
    EXPECT_EQ(PasswordOwner({"/a"}), 0);
    EXPECT_EQ(PasswordOwner({"/a", "abc"}), 0);
    EXPECT_EQ(PasswordOwner({"/a", "-1"}), -1);
}

// Only the final extension counts, and case does not matter. A folder named with .exe, or a
// further extension after .exe, does not make a standalone program.
TEST(SaverMode, StandaloneByExtension) {
    EXPECT_TRUE(IsStandaloneProgram("C:\\Shows\\Ocean.exe"));
    EXPECT_TRUE(IsStandaloneProgram("C:\\Shows\\Ocean.EXE"));
    EXPECT_TRUE(IsStandaloneProgram("ocean.eXe"));
    EXPECT_FALSE(IsStandaloneProgram("C:\\Shows\\Ocean.scr"));
    EXPECT_FALSE(IsStandaloneProgram("C:\\Shows.exe\\Ocean"));
    EXPECT_FALSE(IsStandaloneProgram("C:\\Shows\\Ocean.exe.scr"));
    EXPECT_FALSE(IsStandaloneProgram("Ocean"));
}

TEST(SaverMode, RunModeOfTheStart) {
    struct Row { std::vector<std::string> args; const char* program; bool main, preview, standalone; };
    // A preview also sets the main-saver flag, while configuration and password runs set none of
    // the three. A program ending in .exe runs as a standalone main saver whatever the switch
    // says.
    const Row rows[] = {
        {{"/s"}, "C:\\Ocean.scr", true, false, false},
        {{"/p", "1234"}, "C:\\Ocean.scr", true, true, false},
        {{"/c"}, "C:\\Ocean.scr", false, false, false},
        {{}, "C:\\Ocean.scr", false, false, false},
        {{"/a", "1234"}, "C:\\Ocean.scr", false, false, false},
        {{}, "C:\\Ocean.exe", true, false, true},
        {{"/c"}, "C:\\Ocean.exe", true, false, true},  // the program name wins over the switch
    };
    for (const Row& r : rows) {
        const RunMode m = RunModeOf(r.args, r.program);
        EXPECT_EQ((std::array<bool, 3>{m.MainSaverMode, m.PreviewMode, m.StandaloneMode}),
                  (std::array<bool, 3>{r.main, r.preview, r.standalone}))
            << r.program << " " << (r.args.empty() ? "" : r.args[0]);
    }
}

}  // namespace
