/*
 * Tests that the [setup] table of a show manifest becomes an installer record, with defaults drawn
 * from the saver's title. Bad values must fail with a ManifestError naming the file, line and key.
 * Names that could lead outside the install folder or the Start-menu group must be refused. The
 * InstallerBuild fixture then writes a setup image, a saver and text files into a temporary
 * folder, and checks BuildInstaller's output by reading its tail back. Its refusals must leave no
 * output behind.
 */
#include "tools/scrpack/setup/setup_manifest.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/package/file_io.h"
#include "common/setup/setup_tail.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"
#include "tools/scrpack/build/builder.h"
#include "tools/scrpack/setup/setup_builder.h"

namespace {

using scrpack::ManifestError;
using scrpack::ParseSetupManifest;

// Parses with /media as the folder that relative text paths resolve against, and show.toml as the
// name that errors cite. The saver title comes in as its own argument, and the length check uses
// that argument, as the last error row shows. The line number comes from where saver.title sits in
// the text.
scrpack::SetupManifest Parse(std::string_view toml, std::string_view saverTitle = "Ocean Waves") {
    return ParseSetupManifest(toml, "/media", "show.toml", saverTitle);
}

// With no [setup] table, every flag but NeedsFlash is on, and the file name is the title plus
// .scr. The sub-folder is the title under <Program Files>, and no text files are attached.
TEST(SetupManifest, WithoutTableEveryDefault) {
    const auto m = Parse("[saver]\ntitle = \"Ocean Waves\"\n");
    const auto& r = m.record;
    EXPECT_EQ(r.Title, "Ocean Waves");
    EXPECT_EQ(r.FileName, "Ocean Waves.scr");
    EXPECT_EQ(r.LinkText, "");
    EXPECT_EQ(r.MakeUninstallEntry, 1);
    EXPECT_EQ(r.MakeProgramsGroup, 1);
    EXPECT_EQ(r.MakeDesktopShortcut, 1);
    EXPECT_EQ(r.NeedsFlash, 0);
    EXPECT_EQ(r.BaseDirectory, "<Program Files>");
    EXPECT_EQ(r.SubDirectory, "Ocean Waves");
    EXPECT_FALSE(m.readme || m.licence || m.language);
}

// Every key is set here: booleans become 0 or 1 in the record. A relative readme resolves under
// /media, while an absolute licence path is kept as written. Each text carries its manifest key
// for later messages.
TEST(SetupManifest, FullTable) {
    const auto m = Parse(R"(
[saver]
title = "Ocean Waves"
[setup]
title = "Ocean Waves"
file_name = "Ocean Waves.scr"
link = "https://example.org/"
uninstall_entry = false
programs_group = true
desktop_shortcut = false
needs_flash = true
base_directory = "<Windows>\\"
sub_directory = ""
readme = "readme.txt"
licence = "/abs/licence.txt"
language = "lang/setup.txt"
)");
    const auto& r = m.record;
    EXPECT_EQ(r.Title, "Ocean Waves");
    EXPECT_EQ(r.LinkText, "https://example.org/");
    EXPECT_EQ(r.MakeUninstallEntry, 0);
    EXPECT_EQ(r.MakeProgramsGroup, 1);
    EXPECT_EQ(r.MakeDesktopShortcut, 0);
    EXPECT_EQ(r.NeedsFlash, 1);
    EXPECT_EQ(r.BaseDirectory, "<Windows>\\");
    EXPECT_EQ(r.SubDirectory, "");
    ASSERT_TRUE(m.readme && m.licence && m.language);
    EXPECT_EQ(m.readme->path, std::filesystem::path("/media") / "readme.txt");
    EXPECT_EQ(m.readme->key, "setup.readme");
    EXPECT_EQ(m.licence->path, std::filesystem::path("/abs/licence.txt"));
}

TEST(SetupManifest, ErrorsNameTheKeyAndLine) {
    struct Row {
        std::string toml;
        std::string saverTitle;
        std::string message;
    };
    const Row rows[] = {
        {"[setup]\ntitle = \"" + std::string(33, 't') + "\"\n", "T", "show.toml:2: setup.title: differs from saver.title"},
        {"[setup]\n\ntitle = \"Other\"\n", "T", "show.toml:3: setup.title: differs from saver.title"},
        {"[setup]\nfile_name = \"a:b.scr\"\n", "T", "show.toml:2: setup.file_name: must not hold"},
        {"[setup]\ntitle = \"\"\n", "T", "show.toml:2: setup.title: differs from saver.title"},
        {"[setup]\ndesktop_shortcut = 1\n", "T", "show.toml:2: setup.desktop_shortcut: expects true or false"},
        {"[setup]\nlink = \"" + std::string(103, 'l') + "\"\n", "T", "show.toml:2: setup.link: 103 characters"},
        {"[setup]\nreadme = 3\n", "T", "show.toml:2: setup.readme: expects a file name"},
        {"[setup]\nfolder = \"x\"\n", "T", "show.toml:2: setup.folder: unknown key"},
        {"[setup]\nlink = \"\xE2\x82\xAC\xF0\x9F\x98\x80\"\n", "T", "show.toml:2: setup.link: holds a character"},
        {"setup = 1\n", "T", "show.toml:1: setup: expects a table"},
        // The saver's title is the installer's: too long for the record, the error names both limits.
        {"[saver]\n\ntitle = \"x\"\n", std::string(40, 's'),
         "show.toml:3: saver.title: 40 characters; a saver's title holds up to 255, but an installer's at most 32"},
    };
    // Every row must throw. Messages are matched as substrings, so only the cited part has to
    // appear.
    for (const Row& row : rows) {
        try {
            Parse(row.toml, row.saverTitle);
            ADD_FAILURE() << "no error for " << row.toml;
        } catch (const ManifestError& e) {
            EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << e.what();
        }
    }
}

// The TOML holds é as UTF-8, while the saver-title argument already holds it as one Windows-1252
// byte. The record keeps the one-byte form for both title and folder. The literal is split after
// \xE9 because a hex escape would otherwise swallow the following a.
TEST(SetupManifest, ASetupTitleMayOnlyRepeatTheSaversTitle) {
    const auto m = Parse("[saver]\ntitle = \"Oc\u00E9an\"\n[setup]\ntitle = \"Oc\u00E9an\"\n", "Oc\xE9" "an");
    EXPECT_EQ(m.record.Title, "Oc\xE9" "an");  // Windows-1252
    EXPECT_EQ(m.record.SubDirectory, "Oc\xE9" "an");
}

// Names the installer builds paths from: titles, file names, folders. Each must keep the
// installer's files inside the chosen folder and its shortcuts inside the Start-menu group.
TEST(SetupManifest, NamesThatWouldLeaveTheFolderAreRefusedWithTheirKey) {
    // Each row is parsed under a bare [setup] table with no [saver] table, so the title comes only
    // from the argument. Every backslash in a value is written four times in the source, because
    // C++ and TOML each halve them. A value of a, two backslashes, b holds an empty folder name
    // and is refused, while a single leading or trailing backslash is accepted.
    struct Row {
        std::string setup;       // [setup] lines
        std::string saverTitle;
        std::string message;     // empty: accepted
    };
    // Device names such as CON, com1, AUX and NUL are refused in any letter case. A bare drive
    // like D: passes as a base directory, but C:Savers needs a backslash after the drive.
    const Row rows[] = {
        {"", "Ocean Waves", ""},
        {"", "..", "saver.title: \"..\" cannot name"},
        {"", ".", "saver.title: \".\" cannot name"},
        {"", "   ", "saver.title: \"   \" cannot name"},
        {"", "CON", "saver.title: \"CON\" cannot name"},
        {"", "com1", "saver.title: \"com1\" cannot name"},
        {"", "a/b", "saver.title: \"a/b\" cannot name"},
        {"", "a:b", "saver.title: \"a:b\" cannot name"},
        {"file_name = \"NUL.scr\"\n", "T", "setup.file_name: must not be blank"},
        {"file_name = \"..\"\n", "T", "setup.file_name: must not be blank"},
        {"sub_directory = \"Savers\\\\Ocean\"\n", "T", ""},
        {"sub_directory = \"\\\\Ocean\\\\\"\n", "T", ""},
        {"sub_directory = \"\"\n", "T", ""},
        {"sub_directory = \"..\\\\..\\\\Windows\\\\System32\"\n", "T", "setup.sub_directory: the folder name \"..\" cannot be used"},
        {"sub_directory = \"a\\\\.\\\\b\"\n", "T", "setup.sub_directory: the folder name \".\" cannot be used"},
        {"sub_directory = \"C:\\\\Windows\"\n", "T", "setup.sub_directory: the folder name \"C:\" cannot be used"},
        {"sub_directory = \"a\\\\\\\\b\"\n", "T", "setup.sub_directory: the folder name \"\" cannot be used"},
        {"sub_directory = \"AUX\"\n", "T", "setup.sub_directory: the folder name \"AUX\" cannot be used"},
        {"sub_directory = \"a*b\"\n", "T", "setup.sub_directory: the folder name \"a*b\" holds *"},
        {"base_directory = \"<Windows>\\\\\"\n", "T", ""},
        {"base_directory = \"<Program Files>\\\\Savers\"\n", "T", ""},
        {"base_directory = \"D:\\\\Savers\\\\\"\n", "T", ""},
        {"base_directory = \"D:\"\n", "T", ""},
        {"base_directory = \"\\\\\\\\server\\\\share\\\\Savers\"\n", "T", ""},
        {"base_directory = \"\\\\\\\\server\"\n", "T", "setup.base_directory: names a server without a share"},
        {"base_directory = \"Savers\"\n", "T", "setup.base_directory: must start with"},
        {"base_directory = \"\"\n", "T", "setup.base_directory: must start with"},
        {"base_directory = \"<Windows>\\\\..\\\\..\"\n", "T", "setup.base_directory: the folder name \"..\" cannot be used"},
        {"base_directory = \"C:Savers\"\n", "T", "setup.base_directory: needs a backslash"},
        {"base_directory = \"<Windows>System32\"\n", "T", "setup.base_directory: needs a backslash"},
    };
    // An empty message means the row must parse; otherwise it must throw an error that holds that
    // text.
    for (const Row& row : rows) {
        try {
            Parse("[setup]\n" + row.setup, row.saverTitle);
            EXPECT_EQ(row.message, "") << "no error for " << row.setup << row.saverTitle;
        } catch (const ManifestError& e) {
            EXPECT_NE(row.message, "") << e.what();
            EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << e.what();
        }
    }
}

// The saver manifest parser must accept a manifest that also carries a [setup] table.
TEST(SetupManifest, TheSaverManifestAcceptsTheTable) {
    EXPECT_NO_THROW(scrpack::ParseManifest("[saver]\ntitle = \"T\"\n[setup]\nlink = \"https://x.org\"\n", "/m", "m.toml"));
}

// Builds into a fresh temporary folder for each test. dir_ binds to folder_'s path, so folder_
// must stay declared first, because members are constructed in declaration order.
class InstallerBuild : public ::testing::Test {
protected:
    std::filesystem::path Write(const std::string& name, const std::string& bytes) {
        test_support::SpillText(dir_ / name, bytes);
        return dir_ / name;
    }
    const test_support::TempDir folder_{"scrpack-setup"};
    const std::filesystem::path& dir_ = folder_.path();
};

// The expected size adds up the 4096-byte image, the 10000-byte saver, the 12-byte readme (two
// five-letter words, each followed by a newline) and the 20-byte language text. On top of these
// come 930 bytes that the builder adds.
TEST_F(InstallerBuild, WrapsTheSaverWithTextsAndRecord) {
    const auto setupExe = Write("setup.exe", std::string(4096, 'S'));
    const auto saver = Write("show.scr", std::string(10000, 'V'));
    Write("readme.txt", "Hello\nworld\n");
    Write("lang.txt", "Setup\r\nNext=Weiter\r\n");
    auto m = Parse("[setup]\nreadme = \"readme.txt\"\nlanguage = \"lang.txt\"\n");
    // Parse resolved the text paths under /media, so they are pointed at the temporary folder
    // before building.
    m.readme->path = dir_ / "readme.txt";
    m.language->path = dir_ / "lang.txt";

    const auto result = scrpack::BuildInstaller(m, setupExe, saver, dir_ / "Setup.exe");
    EXPECT_EQ(result.fileSize, 4096u + 10000u + 12u + 20u + 930u);
    const auto in = package::InputFile::Open(dir_ / "Setup.exe");
    ASSERT_TRUE(in);
    EXPECT_EQ(in->Size(), result.fileSize);
    // The tail read back from the output must report installer mode and the sizes and title that
    // went in. On a failed read, damage explains what went wrong.
    const setup::SetupTail tail = setup::ReadSetupTail(*in);
    ASSERT_TRUE(tail.ok()) << tail.damage;
    EXPECT_EQ(tail.mode, setup::SetupMode::Installer);
    EXPECT_EQ(tail.image.size, 4096u);
    EXPECT_EQ(tail.saverFile.size, 10000u);
    EXPECT_EQ(tail.record.ReadmeSize, 12);
    EXPECT_EQ(tail.record.LanguageSize, 20);
    EXPECT_EQ(tail.record.Title, "Ocean Waves");

    // An installer is no setup program to wrap again.
    EXPECT_THROW(scrpack::BuildInstaller(m, dir_ / "Setup.exe", saver, dir_ / "Again.exe"), scrpack::BuildError);
    // A refused build leaves no output file.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Again.exe"));
}

// Only entries under a Setup section line count. The translated Readme, Uninstall and Preview
// words must be plain names, without separators, .. or device names such as NUL. Errors for them
// start with setup.language.
TEST_F(InstallerBuild, TranslatedFileNameWordsMustStayInsideTheFolder) {
    const auto setupExe = Write("setup.exe", std::string(100, 'S'));
    const auto saver = Write("show.scr", std::string(100, 'V'));
    struct Row {
        std::string language;
        std::string message;  // empty: built
    };
    const Row rows[] = {
        {"Setup\r\nReadme=Liesmich\r\nUninstall=Entfernen\r\nPreview=Vorschau\r\n", ""},
        {"Setup\r\nReadme=..\\..\\..\\escaped\r\n", "the translation of \"Readme\" (\"..\\..\\..\\escaped\")"},
        {"Setup\r\nUninstall=..\\..\\..\\unesc\r\n", "the translation of \"Uninstall\""},
        {"Setup\r\nPreview=a/b\r\n", "the translation of \"Preview\""},
        {"Setup\r\nReadme=NUL\r\n", "the translation of \"Readme\""},
        // Another section is not the installer's: its entries name nothing.
        {"Screen Saver\r\nReadme=..\\x\r\n", ""},
    };
    for (const Row& row : rows) {
        Write("lang.txt", row.language);
        auto m = Parse("[setup]\nlanguage = \"lang.txt\"\n");
        m.language->path = dir_ / "lang.txt";
        const auto out = dir_ / "Setup.exe";
        // Clears the previous row's output so the existence checks below speak for this row alone.
        // remove returns false, not an error, when nothing is there.
        std::filesystem::remove(out);
        try {
            scrpack::BuildInstaller(m, setupExe, saver, out);
            EXPECT_EQ(row.message, "") << "built with " << row.language;
            EXPECT_TRUE(std::filesystem::exists(out));
        } catch (const scrpack::BuildError& e) {
            EXPECT_NE(row.message, "") << e.what();
            EXPECT_NE(std::string(e.what()).find("setup.language: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << e.what();
            // A refused translation leaves no output file.
            EXPECT_FALSE(std::filesystem::exists(out));
        }
    }
}

// Each target is also an input: the setup image, the saver reached through a path with a .
// segment, and the readme. The build must see through the different spelling and refuse before
// writing anything, which the unchanged bytes confirm.
TEST_F(InstallerBuild, AnOutputThatIsAnInputIsRefusedAndKept) {
    const auto setupExe = Write("setup.exe", std::string(100, 'S'));
    const auto saver = Write("show.scr", std::string(100, 'V'));
    Write("readme.txt", "Hello\n");
    auto m = Parse("[setup]\nreadme = \"readme.txt\"\n");
    m.readme->path = dir_ / "readme.txt";
    for (const auto& target : {setupExe, dir_ / "." / "show.scr", dir_ / "readme.txt"}) {
        const std::vector<uint8_t> before = test_support::Slurp(target);
        try {
            scrpack::BuildInstaller(m, setupExe, saver, target);
            ADD_FAILURE() << "wrote over " << target;
        } catch (const scrpack::BuildError& e) {
            EXPECT_NE(std::string(e.what()).find("which the build reads"), std::string::npos) << e.what();
        }
        EXPECT_EQ(test_support::Slurp(target), before) << target;
    }
}

// A missing licence fails with its key. Neither the output nor any file whose name holds .part may
// stay in the folder.
TEST_F(InstallerBuild, AMissingTextNamesItsKeyAndLeavesNoOutput) {
    const auto setupExe = Write("setup.exe", std::string(100, 'S'));
    const auto saver = Write("show.scr", std::string(100, 'V'));
    auto m = Parse("[setup]\nlicence = \"missing.txt\"\n");
    m.licence->path = dir_ / "missing.txt";
    try {
        scrpack::BuildInstaller(m, setupExe, saver, dir_ / "Setup.exe");
        ADD_FAILURE() << "no error";
    } catch (const scrpack::BuildError& e) {
        EXPECT_NE(std::string(e.what()).find("setup.licence"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Setup.exe"));
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
    }
}

}  // namespace
