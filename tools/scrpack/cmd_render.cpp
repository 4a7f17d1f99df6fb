/*
 * Registers the "render" subcommand, which runs in one of two modes. With --item, RenderItem reads
 * the package and composes one item with the saver's SlideComposer from a seeded random source. It
 * can add the blurred fill, a drift with the package's focus point, or a portrait pair, and writes
 * one PNG or, through WriteDrift, a strip or GIF of the drift. With --effect, RenderEffect loads
 * two pictures, plays the effect between them and writes the chosen frames as a strip PNG or an
 * animated GIF. RunRender validates the option combinations first. Every output goes through
 * WriteOutput, and the seed is printed so a render can be repeated.
 */
#include <cctype>
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "commands.h"
#include "common/codepage/code_page.h"
#include "common/effects/effect_catalogue.h"
#include "common/package/file_io.h"
#include "common/package/frame_entry.h"
#include "common/package/reader.h"
#include "common/random.h"
#include "gfx/codec/decode.h"
#include "gfx/codec/png_encoder.h"
#include "gfx/compose/loaders.h"
#include "gfx/slide/slide_composer.h"
#include "gfx/stretch.h"
#include "gfx/text/text_renderer.h"
#include "tools/scrpack/common/atomic_file.h"
#include "tools/scrpack/common/interrupt.h"
#include "tools/scrpack/common/paths.h"
#include "tools/scrpack/render/effect_frames.h"
#include "tools/scrpack/render/effect_gif.h"
#include "tools/scrpack/render/gif_encoder.h"
#include "tools/scrpack/render/strip.h"
#include "trans/step_count.h"

namespace scrpack {

namespace {

// Upper bound for each side given to --size.
constexpr int kMaxSide = 16384;
// Default picture count for effect strips and for drift frames.
constexpr int kDefaultStripPictures = 10;

struct RenderOptions {
    std::string file;
    std::string output;
    std::optional<int> item;
    std::string size;
    std::optional<uint64_t> seed;
    std::string effect;
    std::string from, to;
    int speed = 5;
    std::optional<int> every;
    std::optional<int> frames;
    int columns = 0;
    bool gif = false;
    int codePage = common::kWindows1252;
    std::string drift;          // with --item: "gentle" or "strong", the item's drift as frames
    bool fill = false;          // with --item: the blurred fill behind the picture
    std::optional<int> pair;    // with --item: this item beside it, as a portrait pair
};

struct Size {
    int width = 0, height = 0;
};

// "WxH" with both sides 1 .. kMaxSide.
std::optional<Size> ParseSize(const std::string& text) {
    // "1920x1080" splits at index 4: "1920" must be consumed exactly up to the x and "1080"
    // exactly to the end. "1920x" and "19a0x1080" fail the ec or ptr checks below, and "0x5" fails
    // the range check.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    Size s;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto w = std::from_chars(begin, begin + x, s.width);
    const auto h = std::from_chars(begin + x + 1, end, s.height);
    if (w.ec != std::errc() || w.ptr != begin + x || h.ec != std::errc() || h.ptr != end) return std::nullopt;
    if (s.width < 1 || s.height < 1 || s.width > kMaxSide || s.height > kMaxSide) return std::nullopt;
    return s;
}

// A number 1..120 or a name of the effect list.
std::optional<int> ParseEffect(const std::string& text) {
    int number = 0;
    // Only text that is all number becomes a number; "12abc" goes to the name lookup. The
    // 1..kEffectCount range is checked by RenderEffect, not here.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), number);
    if (r.ec == std::errc() && r.ptr == text.data() + text.size()) return number;
    return effects::FindEffect(text);
}

// The file appears only after Commit; a failed Write throws from ThrowIfFailed before Commit is
// reached.
void WriteOutput(const std::string& path, const std::vector<uint8_t>& bytes, const std::atomic<bool>& cancel) {
    AtomicOutputFile out(PathFromUtf8(path), &cancel);
    if (!out.sink().Write(bytes)) out.ThrowIfFailed();
    out.Commit();
}

gfx::Bitmap32 LoadPicture(const std::string& path, const std::optional<Size>& size) {
    auto decoded = gfx::codec::DecodePictureFile(PathFromUtf8(path));
    // The decoder's message becomes a runtime_error, which RunRender's catch reports.
    if (!decoded) throw std::runtime_error(decoded.error());
    gfx::Bitmap32 picture = compose::PreparePicture(std::move(decoded).value(), 0);
    // With no size, or an equal one, the picture is used as is.
    if (!size || (size->width == picture.width() && size->height == picture.height())) return picture;
    gfx::Bitmap32 stretched(size->width, size->height);
    // A linear stretch to exactly the requested size; the aspect ratio is not preserved.
    gfx::Stretch(stretched, stretched.bounds(), picture, picture.bounds(), {gfx::Filter::Linear, gfx::DrawMode::Opaque, 255});
    return stretched;
}

uint64_t SeedOf(const RenderOptions& o) {
    if (o.seed) return *o.seed;
    std::random_device device;
    // Two random_device draws fill the high and low halves of the 64-bit seed.
    return (uint64_t(device()) << 32) | device();
}

// An item's drift from its first frame to its last: pictures spread evenly over its time, as a
// strip or as an animated GIF at the show's pace.
void WriteDrift(const RenderOptions& o, const package::Package& p, int index, photoframe::DriftFrames& drift,
                uint64_t seed, const std::atomic<bool>& cancel) {
    const int pictures = o.frames.value_or(kDefaultStripPictures);
    const package::TSCItemInfo& item = p.ItemInfos[size_t(index)];
    // An item with no positive Duration uses the show's trailer Seconds, at least 1.
    const int seconds = item.Duration > 0 ? item.Duration : std::max(1, int(p.Trailer.Seconds));
    std::vector<uint8_t> bytes;
    gfx::Bitmap32 frame;
    // With 10 pictures, picture i sits at i/9, so picture 0 is at 0 and picture 9 at 1.0; a single
    // picture sits at 0, avoiding division by zero.
    const auto progress = [&](int i) { return pictures > 1 ? double(i) / (pictures - 1) : 0.0; };
    if (o.gif) {
        GifEncoder encoder(drift.width(), drift.height());
        // The delay is in centiseconds: 8 s over 10 pictures gives 800/9 = 88, never below
        // kMinGifDelayCs. The last frame gets kGifHoldCs instead.
        const int delay = std::max(kMinGifDelayCs, seconds * 100 / std::max(1, pictures - 1));
        for (int i = 0; i < pictures; ++i) {
            drift.Render(progress(i), frame, i > 0);
            encoder.AddFrame(frame, i + 1 < pictures ? delay : kGifHoldCs);
        }
        bytes = encoder.Finish();
    } else {
        // columns 0 means a single row, per the --columns help.
        Strip strip(drift.width(), drift.height(), pictures, o.columns);
        for (int i = 0; i < pictures; ++i) {
            drift.Render(progress(i), frame, i > 0);
            strip.Put(i, frame);
        }
        bytes = gfx::codec::EncodePng(strip.sheet(), gfx::codec::PngChannels::kRgb);
    }
    WriteOutput(o.output, bytes, cancel);
    std::printf("item %d drifting at %dx%d over %d s, seed %llu: %d pictures: %s\n", index, drift.width(),
                drift.height(), seconds, static_cast<unsigned long long>(seed), pictures, o.output.c_str());
}

void RenderItem(const RenderOptions& o, const std::optional<Size>& size, const std::atomic<bool>& cancel, Outcome& outcome) {
    if (o.file.empty()) return ReportError(outcome, "--item needs the screen saver file");
    std::error_code openError;
    const std::optional<package::InputFile> in = package::InputFile::Open(PathFromUtf8(o.file), openError);
    if (!in) return ReportError(outcome, "cannot open " + o.file + ": " + package::ErrorText(openError));
    package::Package p;
    try {
        p = package::ReadPackage(*in);
    } catch (const package::PackageError& e) {
        return ReportError(outcome, o.file + " is not a usable screen saver package: " + e.what());
    }
    // RunRender calls this only when item has a value.
    const int index = *o.item;
    // Without --size the item is composed for a 1920x1080 screen.
    const int width = size ? size->width : 1920;
    const int height = size ? size->height : 1080;
    // One seed drives the composer's random source and is printed, so passing it back as --seed
    // reproduces the frame.
    const uint64_t seed = SeedOf(o);
    // The saver's own composition, with no desktop to show and the default system colours.
    const auto renderer = text::CreateSystemTextRenderer(o.codePage);
    common::SeededRandom random(seed);
    std::unique_ptr<slide::SlideComposer> composer;
    try {
        // The composer gets no desktop image and 96 DPI; a PackageError from construction is
        // reported with the file name.
        composer = std::make_unique<slide::SlideComposer>(p, *in, width, height,
                                                          slide::Platform{nullptr, {}, renderer.get(), 96}, random);
    } catch (const package::PackageError& e) {
        return ReportError(outcome, o.file + ": " + e.what());
    }
    // The photo-frame look on request: the package's focus point, when its entry has one, is
    // the one the saver zooms to.
    slide::FrameLook look;
    look.blurFill = o.fill;
    if (!o.drift.empty()) {
        // Only the drift names are checked here; the drift itself is computed by the composer.
        if (o.drift != "gentle" && o.drift != "strong")
            return ReportError(outcome, "--drift " + o.drift + " is neither gentle nor strong");
        look.drift = o.drift == "gentle" ? photoframe::DriftStrength::kGentle : photoframe::DriftStrength::kStrong;
        const std::optional<package::FrameOptions> frame = package::ReadFrameOptions(*in, p);
        if (frame && size_t(index) < frame->items.size() && frame->items[size_t(index)].hasFocus) {
            const package::ItemFrameInfo& it = frame->items[size_t(index)];
            // Focus coordinates are stored as 0..65535 and scaled to 0..1, so 32768 becomes about
            // 0.5.
            look.focus = photoframe::PointF{it.focusX / 65535.0, it.focusY / 65535.0};
        }
    }
    slide::LookOutcome looked;
    if (o.pair) {
        // The pair path ignores look and leaves looked.drift empty; RunRender has already refused
        // --pair together with --drift.
        looked.item = composer->ComposePair(index, *o.pair, o.fill);
    } else {
        looked = composer->ComposeWithLook(index, look);
    }
    slide::ItemOutcome& item = looked.item;
    if (!item.frame) return ReportError(outcome, o.file + ": " + item.failure);
    // Drift was asked for but the composer produced none for this item.
    if (!o.drift.empty() && !looked.drift)
        return ReportError(outcome, o.file + ": item " + std::to_string(index) + " does not drift (GIFs and videos never do)");

    std::vector<std::string> notes = composer->notes();
    // The composer was given no desktop, so a desktop-background package renders black behind its
    // pictures.
    if (p.Trailer.DesktopBackground) notes.push_back("the package shows the desktop behind its pictures; it is black here");
    notes.insert(notes.end(), item.notes.begin(), item.notes.end());
    for (const std::string& note : notes) Note(note);
    // Drift writes the frames over the item's time instead of the single composed frame.
    if (looked.drift) return WriteDrift(o, p, index, *looked.drift, seed, cancel);
    WriteOutput(o.output, gfx::codec::EncodePng(item.frame->composed.frame, gfx::codec::PngChannels::kRgb), cancel);
    std::printf("item %d at %dx%d, seed %llu: %s\n", index, width, height, static_cast<unsigned long long>(seed),
                o.output.c_str());
}

void RenderEffect(const RenderOptions& o, const std::optional<Size>& size, const std::atomic<bool>& cancel, Outcome& outcome) {
    if (o.from.empty() || o.to.empty()) return ReportError(outcome, "--effect needs --from and --to pictures");
    // The effect mode works only from --from and --to, so a package file is refused.
    if (!o.file.empty()) return ReportError(outcome, "--effect takes no screen saver file (" + o.file + ")");
    const std::optional<int> effect = ParseEffect(o.effect);
    // ParseEffect can return out-of-range numbers such as 0 or 121, which are rejected here.
    if (!effect || *effect < 1 || *effect > effects::kEffectCount)
        return ReportError(outcome, "--effect " + o.effect + " is neither a number 1..120 nor an effect's name");
    if (!EffectAvailable(*effect))
        return ReportError(outcome, "effect " + std::to_string(*effect) + " is not in this build of scrpack");

    // --size applies to the from picture; without it the picture keeps its own size.
    const gfx::Bitmap32 from = LoadPicture(o.from, size);
    // The to picture is stretched to the from picture's final size, so both frames match.
    const gfx::Bitmap32 to = LoadPicture(o.to, Size{from.width(), from.height()});
    EffectPlay play;
    play.from = &from;
    play.to = &to;
    play.effect = *effect;
    // The step count depends on the picture width and on --speed.
    play.steps = trans::StepCountFor(from.width(), o.speed);
    play.seed = SeedOf(o);

    std::vector<uint8_t> bytes;
    size_t pictures = 0;
    int total = 0;
    if (o.gif) {
        EffectGifResult gif = EffectGif(play, o.every, o.frames);
        bytes = std::move(gif.bytes);
        pictures = size_t(gif.pictures);
        total = gif.frames;
    } else {
        total = CountEffectFrames(play);
        // --frames wins; --every alone leaves the count open; with neither, 10 pictures are kept.
        const std::optional<int> count = o.frames ? o.frames : (o.every ? std::nullopt : std::optional(kDefaultStripPictures));
        const std::vector<int> chosen = ChooseFrames(total, o.every, count);
        // The strip has one slot more than the chosen frames; pictures counts how many the
        // callback actually placed.
        Strip strip(from.width(), from.height(), int(chosen.size()) + 1, o.columns);
        PlayEffect(play, chosen, [&](const gfx::Bitmap32& screen) { strip.Put(int(pictures++), screen); });
        bytes = gfx::codec::EncodePng(strip.sheet(), gfx::codec::PngChannels::kRgb);
    }
    WriteOutput(o.output, bytes, cancel);
    std::printf("effect %d \"%s\" at %dx%d, speed %d (%d steps), seed %llu: %d frames, %zu pictures: %s\n", *effect,
                std::string(effects::EffectName(*effect)).c_str(), from.width(), from.height(), o.speed, play.steps,
                static_cast<unsigned long long>(play.seed), total, pictures, o.output.c_str());
}

void RunRender(const RenderOptions& o, Outcome& outcome) {
    std::optional<Size> size;
    if (!o.size.empty()) {
        size = ParseSize(o.size);
        if (!size)
            return ReportError(outcome, "--size " + o.size + " is not WIDTHxHEIGHT with sides 1.." + std::to_string(kMaxSide));
    }
    if (!common::CodePage::Find(o.codePage)) return ReportError(outcome, CodePageProblem(o.codePage));
    // The test is true both when both modes are given and when neither is, and either case is
    // refused.
    if (o.item.has_value() == !o.effect.empty())
        return ReportError(outcome, "give either --item (a frame of a screen saver) or --effect (a strip); see --help");
    // The look options are refused without --item before any file is opened.
    if (!o.item && (!o.drift.empty() || o.fill || o.pair))
        return ReportError(outcome, "--drift, --fill and --pair show an item: they go with --item");
    if (o.pair && !o.drift.empty()) return ReportError(outcome, "a portrait pair does not drift: give --pair or --drift");
    const InterruptGuard interrupt;
    try {
        // The output is prepared before any rendering, so a bad output path fails early.
        for (const std::string& note : PrepareOutput(PathFromUtf8(o.output))) Note(note);
        // return keeps an item render from falling through to the effect path.
        if (o.item) return RenderItem(o, size, interrupt.requested(), outcome);
        RenderEffect(o, size, interrupt.requested(), outcome);
    } catch (const std::exception& e) {
        ReportFailure(outcome, e);
    }
}

}  // namespace

void AddRenderCommand(CLI::App& app, Outcome& outcome) {
    // Shared so the callback's copy stays valid after this function returns and CLI11 can fill it
    // first.
    auto o = std::make_shared<RenderOptions>();
    CLI::App* cmd = app.add_subcommand("render", "Write the frame the saver composes for an item, or an effect's frames");
    cmd->footer(
        "  scrpack render FILE.scr --item N [--size 1920x1080] [--seed S] -o frame.png\n"
        "  scrpack render --effect N --from a.png --to b.png [--size WxH] [--speed S] -o strip.png\n"
        "  scrpack render FILE.scr --item N --drift gentle [--fill] [--frames 6 --columns 3 | --gif] -o drift.png\n"
        "  scrpack render FILE.scr --item N --pair M [--fill] -o pair.png\n"
        "A strip shows the screen after every k-th frame, left to right, ending with the revealed\n"
        "picture; --gif writes the frames as an animated GIF instead (all of them unless --every or\n"
        "--frames says otherwise).");
    cmd->add_option("file", o->file, "The screen saver (.scr), for --item");
    cmd->add_option("-o,--output", o->output, "The PNG (or GIF with --gif) to write")->required();
    cmd->add_option("--item", o->item, "Item N (from 0): its frame with the package's settings")
        ->check(CLI::NonNegativeNumber);
    cmd->add_option("--size", o->size,
                    "WIDTHxHEIGHT of the screen; an item's default 1920x1080, an effect's the --from picture's size");
    cmd->add_option("--seed", o->seed, "Seed of the random choices (colours, gradient, placement, effects' own); "
                                       "random and printed when left out");
    cmd->add_option("--effect", o->effect, "Effect number 1..120 or name (\"Crossfade\")");
    cmd->add_option("--from", o->from, "The picture the effect starts from");
    cmd->add_option("--to", o->to, "The picture the effect reveals");
    cmd->add_option("--speed", o->speed, "Effect speed 1 (smoothest) .. 10 (fastest); default 5")->check(CLI::Range(1, 10));
    cmd->add_option("--every", o->every, "Keep every K-th frame")->check(CLI::PositiveNumber);
    cmd->add_option("--frames", o->frames,
                    "Pictures in all, the revealed one included; spread evenly without --every (strip default 10)")
        ->check(CLI::Range(1, 100000));
    cmd->add_option("--columns", o->columns, "Pictures per row of the strip; default all in one row")
        ->check(CLI::PositiveNumber);
    cmd->add_option("--code-page", o->codePage,
                    "Windows code page the package's captions are written in (the one of the systems the saver is "
                    "made for: the manifest's code_page); default 1252");
    cmd->add_flag("--gif", o->gif, "Write an animated GIF at the saver's pace instead of a strip");
    cmd->add_option("--drift", o->drift,
                    "With --item: the picture's slow pan and zoom over its time, \"gentle\" or \"strong\", as a strip "
                    "of --frames pictures (default 10) or an animated GIF with --gif");
    cmd->add_flag("--fill", o->fill, "With --item: the picture's own blurred copy behind it instead of bars");
    cmd->add_option("--pair", o->pair, "With --item: item M beside it, the two as a portrait pair")
        ->check(CLI::NonNegativeNumber);
    cmd->callback([o, &outcome] { RunRender(*o, outcome); });
}

}  // namespace scrpack
