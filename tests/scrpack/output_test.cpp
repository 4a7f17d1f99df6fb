// Where scrpack's commands write: names in a manifest resolve against its folder wherever the
// command runs, a bad -o fails before the work, a full disk is reported as such with the file and
// the system's reason, Ctrl+C leaves the old output alone, and what a killed run left is swept.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <random>

#include "common/package/file_io.h"
#include "gfx/codec/png_encoder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/run_command.h"
#include "tests/support/signalled_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bytes.h"
#include "tools/scrpack/common/input_checks.h"

namespace {

using test_support::Quote;
using test_support::Ran;
using test_support::Scrpack;
using test_support::Spill;
using test_support::SpillText;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class Output : public ::testing::Test {
protected:
    void SetUp() override {
        Spill(At("saver.exe"), test_support::Noise(1000, 1));
        Spill(At("setup.exe"), std::vector<uint8_t>(4096, 'S'));
        Spill(At("pic.png"), gfx::codec::EncodePng(gfx::Bitmap32(8, 6, 0xFF336699u), gfx::codec::PngChannels::kRgb));
        SpillText(At("readme.txt"), "Read me\n");
        // Incompressible, so that package and installer are as large as it.
        Spill(At("tune.wav"), test_support::Noise(size_t(3) << 20, 2));
        SpillText(At("show.toml"), "[saver]\ntitle = \"T\"\n[[items]]\nfiles = [\"*.png\"]\n[[melody]]\nfile = \"tune.wav\"\n"
                                   "[setup]\nreadme = \"readme.txt\"\n");
    }

    std::filesystem::path At(const std::string& name) const { return dir_.path() / name; }

    // The command in the test folder, as a user in a shell there would type it.
    Ran InFolder(const std::string& args, const std::string& limits = "") const {
        return test_support::RunCommand("cd " + Quote(dir_.path()) + " && " + limits + Quote(SCRPACK_EXE) + " " + args);
    }

    // The programs each command takes: a stand-in engine and setup program.
    static std::string Engine() { return " --engine saver.exe"; }
    static std::string Tools() { return " --engine saver.exe --setup-program setup.exe"; }

    // Names in the folder other than the ones SetUp wrote and `expected`.
    std::vector<std::string> Others(const std::vector<std::string>& expected) const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
            const std::string name = e.path().filename().string();
            static const char* const kInputs[] = {"saver.exe", "setup.exe", "pic.png", "readme.txt", "tune.wav", "show.toml"};
            if (std::find(std::begin(kInputs), std::end(kInputs), name) != std::end(kInputs)) continue;
            if (std::find(expected.begin(), expected.end(), name) == expected.end()) names.push_back(name);
        }
        return names;
    }

    test_support::TempDir dir_{"scrpack-output"};
};

TEST_F(Output, AManifestNamedWithoutItsFolderFindsItsFiles) {
    // Patterns, single files and the installer's texts all resolve against the manifest's folder.
    const Ran build = InFolder("build show.toml -o show.scr -q" + Engine());
    EXPECT_EQ(build.status, 0) << build.output;
    const Ran setup = InFolder("setup show.toml -o Setup.exe -q" + Tools());
    EXPECT_EQ(setup.status, 0) << setup.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(At("Setup.exe")));
}

TEST_F(Output, ABadOutputFailsBeforeTheWork) {
    // The manifest names a missing picture: a command that did its work first would report that.
    SpillText(At("missing.toml"), "[saver]\ntitle = \"T\"\n[[item]]\nfile = \"missing.png\"\n");
    ASSERT_EQ(InFolder("build show.toml -o show.scr -q" + Engine()).status, 0);
    std::filesystem::create_directories(At("folder.out"));
    const std::pair<const char*, const char*> outputs[] = {{"folder.out", "it is a folder"},
                                                           {"nowhere/x.out", "No such file or directory"}};
    const std::string commands[] = {"build missing.toml -q" + Engine(), "setup missing.toml -q" + Tools(),
                                    "extract show.scr --item 0", "render --effect 1 --from missing.png --to missing.png"};
    for (const auto& [output, reason] : outputs) {
        for (const std::string& command : commands) {
            const Ran r = InFolder(command + " -o " + output);
            EXPECT_EQ(r.status, 1) << command;
            EXPECT_TRUE(Has(r.output, std::string("cannot write ") + output + ": ")) << command << "\n" << r.output;
            EXPECT_TRUE(Has(r.output, reason)) << command << "\n" << r.output;
            EXPECT_FALSE(Has(r.output, "missing.png")) << command << "\n" << r.output;
        }
    }
    EXPECT_EQ(Others({"show.scr", "folder.out", "missing.toml"}), std::vector<std::string>{});
}

TEST_F(Output, AnInputThatCannotBeReadIsNamedWithTheSystemsReason) {
    const std::pair<std::string, const char*> commands[] = {
        {"inspect gone.scr", "cannot open gone.scr: No such file or directory\n"},
        {"extract gone.scr --item 0 -o x.out", "cannot open gone.scr: No such file or directory\n"},
        {"render gone.scr --item 0 -o x.png", "cannot open gone.scr: No such file or directory\n"},
        {"build gone.toml -o x.scr" + Engine(), "cannot read the manifest gone.toml: it does not exist\n"},
        {"setup gone.toml -o Setup.exe" + Tools(), "cannot read the manifest gone.toml: it does not exist\n"}};
    for (const auto& [command, message] : commands) {
        const Ran r = InFolder(command);
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_TRUE(Has(r.output, message)) << command << "\n" << r.output;
    }
    // A picture cut short after the build looked at it reads as what happened to it.
    const std::optional<package::InputFile> in = package::InputFile::Open(At("pic.png"));
    ASSERT_TRUE(in);
    std::filesystem::resize_file(At("pic.png"), 10);
    std::vector<uint8_t> bytes(size_t(in->Size()));
    EXPECT_FALSE(package::ReadExact(*in, 0, bytes));
    EXPECT_EQ(scrpack::ReadFailureReason(*in), "it is shorter than when it was opened (it changed meanwhile)");
}

TEST_F(Output, AFullDiskIsNamedWithTheSystemsReasonAndTheOldOutputStays) {
    ASSERT_EQ(InFolder("build show.toml -o show.scr -q" + Engine()).status, 0);
    SpillText(At("old.out"), "old");
    // Files may grow to 1 MB: past that a write fails as on a full disk (SIGXFSZ ignored).
    const std::string limit = "ulimit -f 1024 && trap '' XFSZ && ";
    // The installer's own saver is a part file beside it, which fills first.
    const std::pair<std::string, std::string> commands[] = {
        {"build show.toml -q" + Engine(), "cannot write old.out: "},
        {"setup show.toml -q" + Tools(), "cannot write old.out.part-"},
        {"setup show.toml -q --saver show.scr" + Tools(), "cannot write old.out: "},
        {"extract show.scr --melody 0", "cannot write old.out: "}};
    for (const auto& [command, named] : commands) {
        const Ran r = InFolder(command + " -o old.out", limit);
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_TRUE(Has(r.output, "error: " + named)) << command << "\n" << r.output;
        EXPECT_TRUE(Has(r.output, ": File too large\n")) << command << "\n" << r.output;
        EXPECT_FALSE(Has(r.output, "comes out with")) << command << "\n" << r.output;  // not a damaged package
        EXPECT_EQ(test_support::Slurp(At("old.out")), (std::vector<uint8_t>{'o', 'l', 'd'})) << command;
        EXPECT_EQ(Others({"show.scr", "old.out"}), std::vector<std::string>{}) << command;
    }
}

TEST_F(Output, ASetupStoppedByCtrlCLeavesOnlyTheOldInstaller) {
    // Compressible but not trivially: deflate takes a while over 48 MB, long enough to interrupt.
    std::vector<uint8_t> slow(size_t(48) << 20);
    std::mt19937 random(5);
    for (uint8_t& b : slow) b = uint8_t('a' + random() % 8);
    Spill(At("tune.wav"), slow);
    SpillText(At("Setup.exe"), "old installer");
    // Its parts appear once the saver for the installer is being built.
    const test_support::SignalledRun run = test_support::RunAndSignal(
        {SCRPACK_EXE, "setup", At("show.toml").string(), "-q", "-o", At("Setup.exe").string(), "--engine",
         At("saver.exe").string(), "--setup-program", At("setup.exe").string()},
        [&] { return !Others({"Setup.exe"}).empty(); }, SIGINT);
    ASSERT_TRUE(run.working) << "the setup never started its work";
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 130);
    EXPECT_EQ(Others({"Setup.exe"}), std::vector<std::string>{});
    EXPECT_EQ(test_support::Slurp(At("Setup.exe")).size(), std::string("old installer").size());
}

TEST_F(Output, ABuildSweepsThePartsOfAKilledRunAndSaysSo) {
    const std::string dead = std::to_string(test_support::GoneProcess()), alive = std::to_string(getpid());
    SpillText(At("show.scr.part-" + dead + "-4711"), "killed while writing");
    std::filesystem::create_directories(At("show.scr.part-" + dead + "-work"));
    SpillText(At("show.scr.part-" + dead + "-work/entry-0"), "work");
    SpillText(At("show.scr.part-" + alive + "-1"), "still being written");
    SpillText(At("other.scr.part-" + dead + "-1"), "another output's");

    const Ran r = InFolder("build show.toml -o show.scr" + Engine());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "note: removed show.scr.part-" + dead + "-4711, left unfinished by an earlier run")) << r.output;
    EXPECT_TRUE(Has(r.output, "note: removed show.scr.part-" + dead + "-work")) << r.output;
    EXPECT_EQ(Others({"show.scr", "show.scr.part-" + alive + "-1", "other.scr.part-" + dead + "-1"}), std::vector<std::string>{});
}

}  // namespace
