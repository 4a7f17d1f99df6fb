/*
 * Registers the "inspect" subcommand. RunInspect checks the code page, opens the file and tries to
 * read it as a package. When that throws PackageError it falls back, in order, to an installer
 * setup tail and then to a picture's or video's own metadata. Only if neither applies is the
 * package error reported. For a package it prints a text or JSON description with the engine
 * version and frame options; JSON also gets item photo metadata and, with --verify, the problems
 * found. Each problem is then reported as an error, so the command fails after printing.
 */
#include <cstdio>
#include <cstring>
#include <memory>

#include "commands.h"
#include "common/package/file_io.h"
#include "common/package/reader.h"
#include "tools/scrpack/common/json_writer.h"
#include "tools/scrpack/common/paths.h"
#include "tools/scrpack/inspect/inspect.h"
#include "tools/scrpack/inspect/item_photos.h"
#include "tools/scrpack/inspect/setup_inspect.h"
#include "tools/scrpack/manifest/media_kinds.h"
#include "tools/scrpack/manifest/photo_date.h"

namespace scrpack {

namespace {

// Installers and uninstallers end in a setup record rather than a package. False when the file is
// neither; a damaged setup tail is reported.
bool InspectSetupFile(const package::ByteSource& file, const std::string& name, bool json, Outcome& outcome) {
    // A mode of Unknown means the file carries no setup record, so false lets the caller try the
    // next reading.
    const setup::SetupTail tail = setup::ReadSetupTail(file);
    if (tail.mode == setup::SetupMode::Unknown) return false;
    if (!tail.ok()) {
        // A damaged installer still returns true, so the caller does not also report the package
        // error.
        ReportError(outcome, name + " is a damaged installer: " + tail.damage);
        return true;
    }
    const std::string text = json ? DescribeSetupJson(file, tail, name) : DescribeSetupText(file, tail, name);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return true;
}

// A picture or video file shows what it says about itself, as the builder reads it for its order
// and captions (the file time where it says no date). False for any other file.
bool InspectPhotoFile(const std::string& name, bool json) {
    const std::filesystem::path path = PathFromUtf8(name);
    // Files that are not an item kind return false, leaving the caller to report the original
    // package error.
    if (!IsItemKind(MediaInfoOfPath(path).kind)) return false;
    const gfx::codec::meta::PhotoMeta meta = ReadFileMeta(path);
    // The JSON is built in both modes but printed only with --json.
    JsonWriter w;
    PhotoJson(w, meta);
    if (json) {
        std::printf("%s\n", w.text().c_str());
        return true;
    }
    std::string text = name + "\n";
    const auto line = [&](const char* what, const std::string& value) {
        // Labels are padded to 14 columns after a two-space indent, so "date" gets 10 spaces and
        // values start at column 16. Lines with empty values are dropped.
        if (!value.empty()) text += std::string("  ") + what + std::string(14 - std::strlen(what), ' ') + value + "\n";
    };
    // Always printed, since the value is either the date with its source or "none".
    line("date", meta.taken ? gfx::codec::meta::FormatIsoDate(*meta.taken) + " (" +
                                  gfx::codec::meta::DateSourceName(meta.dateSource) + ")"
                            : "none");
    line("camera", meta.Camera());
    // With no position the empty value drops the gps line.
    line("gps", meta.position ? gfx::codec::meta::FormatPosition(*meta.position) : "");
    line("title", meta.title);
    line("description", meta.description);
    std::string keywords;
    // Keywords are joined with ", " and no leading separator.
    for (const std::string& k : meta.keywords) keywords += (keywords.empty() ? "" : ", ") + k;
    line("keywords", keywords);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return true;
}

struct InspectOptions {
    std::string file;
    bool json = false;
    bool verify = false;
    int codePage = common::kWindows1252;
};

void RunInspect(const InspectOptions& o, Outcome& outcome) {
    // The code page is checked before the file is opened, so a bad --code-page fails even for an
    // unreadable file.
    const std::optional<common::CodePage> page = common::CodePage::Find(o.codePage);
    if (!page) return ReportError(outcome, CodePageProblem(o.codePage));
    std::error_code openError;
    const std::optional<package::InputFile> in = package::InputFile::Open(PathFromUtf8(o.file), openError);
    if (!in) return ReportError(outcome, "cannot open " + o.file + ": " + package::ErrorText(openError));
    package::Package p;
    try {
        p = package::ReadPackage(*in);
    } catch (const package::PackageError& e) {
        // The fallbacks are tried only after the package read fails; a readable package is never
        // treated as a setup file or a photo.
        if (InspectSetupFile(*in, o.file, o.json, outcome)) return;
        if (InspectPhotoFile(o.file, o.json)) return;
        return ReportError(outcome, o.file + " is not a usable screen saver package: " + e.what());
    }
    std::vector<std::string> problems;
    // Without --verify the list stays empty and nothing is reported below.
    if (o.verify) problems = VerifyEntries(*in, p);
    const version::VersionLookup engine = EngineVersion(*in, p);
    const std::optional<package::FrameOptions> frame = package::ReadFrameOptions(*in, p);
    // Null when the package has no frame options, which the describers take as "none".
    const package::FrameOptions* shown = frame ? &*frame : nullptr;
    // Photo metadata is read only for JSON; the text description does not use it.
    const std::vector<gfx::codec::meta::PhotoMeta> photos = o.json ? ItemPhotos(*in, p) : std::vector<gfx::codec::meta::PhotoMeta>{};
    const std::string text = o.json ? DescribeJson(p, o.file, engine, *page, o.verify ? &problems : nullptr, shown, &photos)
                                    : DescribeText(p, o.file, engine, *page, shown);
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Problems are reported after the description is written, so the output appears and the
    // outcome still fails.
    for (const std::string& problem : problems) ReportError(outcome, problem);
}

}  // namespace

void AddInspectCommand(CLI::App& app, Outcome& outcome) {
    auto options = std::make_shared<InspectOptions>();
    CLI::App* cmd = app.add_subcommand(
        "inspect", "Print a screen saver's trailer, strings and record tables; fail when the saver would refuse to start");
    cmd->add_option("file", options->file, "The screen saver (.scr) or any file carrying a package; for a picture or video, what it "
                    "says about itself (date taken and where that came from, camera, place, title, description)")
        ->required();
    cmd->add_flag("--json", options->json, "Print JSON instead of text");
    cmd->add_flag("--verify", options->verify,
                  "Also read every entry (inflating compressed ones) and fail when one does not come out whole at its "
                  "size. Stricter than the saver, which refuses only a package whose trailer, records or strings "
                  "cannot be read (what inspect alone checks) and skips a damaged item when its turn comes. Pictures "
                  "are not decoded here: scrpack build does that");
    cmd->add_option("--code-page", options->codePage,
                    "Show the package's texts as characters of this Windows code page, the one the saver was built for "
                    "(the manifest's code_page)")
        ->capture_default_str();
    cmd->callback([options, &outcome] { RunInspect(*options, outcome); });
}

}  // namespace scrpack
