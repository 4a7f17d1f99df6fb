#include <gtest/gtest.h>

#include "common/codepage/code_page.h"
#include "common/setup/install_paths.h"

namespace {

using namespace setup;

// A single-byte page from the code-page tables, as the system's ANSI page would behave with
// best-fit replacements turned off.
class TablePage final : public AnsiCodePage {
public:
    explicit TablePage(int number) : page_(*common::CodePage::Find(number)) {}
    std::optional<std::string> Encode(std::u16string_view text) const override {
        std::string out;
        for (const char16_t c : text) {
            const std::optional<char> byte = page_.Encode(char32_t(c));
            if (!byte) return std::nullopt;
            out.push_back(*byte);
        }
        return out;
    }
    std::u16string Decode(std::string_view bytes) const override {
        std::u16string out;
        for (const char32_t c : page_.Decode(bytes)) out.push_back(char16_t(c));
        return out;
    }

private:
    common::CodePage page_;
};

InstallNames Names() {
    InstallNames n;
    n.saverFile = "Ocean.scr";
    n.readmeFile = "O Readme.txt";
    n.uninstallerFile = "u Ocean.exe";
    return n;
}

TEST(InstallPaths, FullPathsInTheCodePage) {
    const InstallPaths p = PlanInstallPaths(TablePage(1252), u"C:\\Fotos \u00C9t\u00E9", Names());
    ASSERT_EQ(p.verdict, FolderVerdict::Usable);
    EXPECT_EQ(p.folder, "C:\\Fotos \xC9t\xE9\\");
    EXPECT_EQ(p.saverFile, "C:\\Fotos \xC9t\xE9\\Ocean.scr");
    EXPECT_EQ(p.readmeFile, "C:\\Fotos \xC9t\xE9\\O Readme.txt");
    EXPECT_EQ(p.uninstallerFile, "C:\\Fotos \xC9t\xE9\\u Ocean.exe");
    // A folder given with its backslash gets no second one.
    EXPECT_EQ(PlanInstallPaths(TablePage(1252), u"D:\\", Names()).saverFile, "D:\\Ocean.scr");
}

TEST(InstallPaths, FoldersTheUninstallerCannotNameAreRefused) {
    struct Row {
        int page;
        std::u16string folder;
        FolderVerdict verdict;
    };
    // The saver's path at the record's limit: "C:\" + folder + "\" + "Ocean.scr" (the other names
    // are shorter, so the record's field is the limit that binds).
    const std::u16string atLimit = u"C:\\" + std::u16string(255 - 3 - 1 - 9, u'a');
    const Row rows[] = {
        {1252, u"C:\\Fotos", FolderVerdict::Usable},
        {1252, u"C:\\Fotos \u015C", FolderVerdict::NotInCodePage},  // best fit would make it "S"
        {1252, u"C:\\\u65E5\u672C", FolderVerdict::NotInCodePage},  // "?" would stand in
        {1250, u"C:\\Fotos \u015A", FolderVerdict::Usable},          // the same letter kind in its own page
        {1250, u"C:\\Fotos \u00E8t\u00E9", FolderVerdict::NotInCodePage},  // Central European: an e acute, no e grave
        {1252, atLimit, FolderVerdict::Usable},
        {1252, atLimit + u"b", FolderVerdict::TooLong},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(PlanInstallPaths(TablePage(r.page), r.folder, Names()).verdict, r.verdict)
            << r.page << " " << r.folder.size();
    }
}

TEST(InstallPaths, EveryWrittenPathStaysWithinTheSystemLimit) {
    // A short saver path whose uninstaller's path would pass the system's limit.
    InstallNames n = Names();
    n.uninstallerFile = std::string(250, 'u') + ".exe";
    EXPECT_EQ(PlanInstallPaths(TablePage(1252), u"C:\\Savers", n).verdict, FolderVerdict::TooLong);
    n.uninstallerFile = std::string(259 - 10 - 4, 'u') + ".exe";  // "C:\Savers\" is 10
    EXPECT_EQ(PlanInstallPaths(TablePage(1252), u"C:\\Savers", n).verdict, FolderVerdict::Usable);
}

}  // namespace
