/*
 * Produces preview frames by building a throwaway screen saver that holds only the needed items,
 * then composing them with the saver's slide composer. Frames is the entry point: under the mutex
 * it takes kept frames, waits on futures for frames another call is already making, and claims the
 * rest by publishing futures in making_. Make finds each claimed item's portrait partner through
 * PairPartner and CandidateOf, builds and reads back the small package, and composes outside the
 * lock. It then stores the results in kept_, which is trimmed to kKeptFrames by least recent use.
 * CandidateOf caches its results per file path and modification time in facts_.
 */
#include "preview_frames.h"

#include <algorithm>
#include <fstream>
#include <future>
#include <map>
#include <optional>

#include "common/debug_output.h"
#include "common/package/byte_source.h"
#include "common/package/frame_entry.h"
#include "common/package/reader.h"
#include "common/random.h"
#include "common/settings/settings.h"
#include "gfx/slide/package_media.h"
#include "gfx/slide/slide_composer.h"
#include "preview_pairs.h"
#include "show/photo_frame.h"
#include "tools/scrpack/manifest/media_kinds.h"
#include "tools/scrpack/manifest/photo_date.h"
#include "gfx/text/text_renderer.h"
#include "tools/scrpack/build/builder.h"
#include "tools/scrpack/common/paths.h"

namespace studio {
namespace {

// Size modes that show a picture at its own pixel size: fitting it to the screen would change them.
bool ShowsOwnSize(int sizeMode) { return sizeMode == 2 || sizeMode == 3; }

// A file that cannot be opened yields an empty vector rather than an error.
std::vector<uint8_t> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The photo-frame look of the small package's items, decided as the saver decides it for a user
// who has made no choices of their own.
class FrameLooks {
public:
    // choices_ is computed from frame_, so frame_ must stay declared before it. Default Settings
    // stand for a user who has made no choices.
    FrameLooks(const package::Package& p, const package::ByteSource& source)
        : package_(p), frame_(package::ReadFrameOptions(source, p)),
          choices_(show::ChoicesOf(frame_ ? &*frame_ : nullptr, settings::Settings{})) {}

    // Either side asking for the fill gives the whole frame of a pair its fill.
    bool PairFill(int a, int b) const {
        // Both sides are asked as still pictures, so drift plays no part in a pair's fill.
        return show::LookOf(Info(a), choices_, true).blurFill || show::LookOf(Info(b), choices_, true).blurFill;
    }

    // The item's look; a drifting item shows its first framing.
    slide::FrameLook LookOf(int index) const {
        const show::ItemLook look = show::LookOf(Info(index), choices_, Still(index));
        return slide::FrameLook{look.drift, look.blurFill, look.focus, false};
    }

private:
    const package::ItemFrameInfo* Info(int index) const {
        // An index beyond the frame options, or a package that has none, gets a null info.
        return frame_ && size_t(index) < frame_->items.size() ? &frame_->items[size_t(index)] : nullptr;
    }
    bool Still(int index) const {
        return slide::KindOfExtension(package_.ItemInfos[size_t(index)].Ext) == slide::ItemKind::kPicture;
    }
    const package::Package& package_;
    std::optional<package::FrameOptions> frame_;
    show::FrameChoices choices_;
};

}  // namespace

show::PairCandidate PreviewFrames::CandidateOf(const scrpack::Manifest& manifest, int item) {
    // Items that are not still pictures, or that carry a mask, return with just the two flags,
    // without touching the disk or the cache.
    const scrpack::ManifestItem& it = manifest.items[size_t(item)];
    show::PairCandidate c;
    const scrpack::MediaKind kind = scrpack::MediaInfoOfPath(it.file.path).kind;
    c.stillPicture = kind == scrpack::MediaKind::kPicture || kind == scrpack::MediaKind::kPhoto;
    c.hasMask = it.info.MaskIndex >= 0 && size_t(it.info.MaskIndex) < manifest.masks.size();
    if (!c.stillPicture || c.hasMask) return c;
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(it.file.path, ec);
    // The key joins the path and the modification-time ticks, so an edited file is looked at
    // again. An error reading the time is ignored.
    const std::string key = scrpack::PathToUtf8(it.file.path) + "@" + std::to_string(time.time_since_epoch().count());
    {
        std::lock_guard lock(mutex_);
        // The lock is released while the size and date are read, so two calls may compute the same
        // candidate; the later store writes the same facts.
        if (const auto known = facts_.find(key); known != facts_.end()) return known->second;
    }
    // The size the saver shows it at, as far as its shape goes: the upright thumbnail's.
    if (shownSize_) {
        // Without shownSize_, or for a picture that does not decode, width and height keep
        // PairCandidate's defaults.
        if (const auto size = shownSize_(it.file.path)) {
            c.width = size->first;
            c.height = size->second;
        }
    }
    c.day = scrpack::DayNumber(scrpack::DateTaken(it.file.path));
    std::lock_guard lock(mutex_);
    facts_[key] = c;
    return c;
}

PreviewFrames::PreviewFrames(std::filesystem::path cacheFolder, ShownSize shownSize)
    : folder_(std::move(cacheFolder)), shownSize_(std::move(shownSize)) {}

std::vector<std::shared_ptr<const gfx::Bitmap32>> PreviewFrames::Frames(const scrpack::Manifest& manifest,
                                                                        const std::string& version,
                                                                        const std::vector<int>& items, int width, int height) {
    std::vector<Frame> frames(items.size());
    // A frame another request is making already is waited for, not made twice (the page asks for
    // the frames of the items it is about to play while the user chooses them).
    std::vector<std::shared_future<Frame>> others(items.size());
    std::vector<int> mine;
    std::vector<size_t> mineAt;
    std::vector<std::promise<Frame>> promises;
    {
        std::lock_guard lock(mutex_);
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i] < 0 || size_t(items[i]) >= manifest.items.size())
                throw std::out_of_range("there is no item " + std::to_string(items[i]));
            const Key key{version, items[i], width, height};
            if (const auto it = kept_.find(key); it != kept_.end()) {
                // A kept hit is stamped with the next use count; Make evicts the entry with the
                // smallest stamp.
                it->second.first = ++uses_;
                frames[i] = it->second.second;
            } else if (const auto made = making_.find(key); made != making_.end()) {
                others[i] = made->second;
            } else if (std::find(mine.begin(), mine.end(), items[i]) == mine.end()) {
                promises.emplace_back();
                making_.emplace(key, promises.back().get_future().share());
                mine.push_back(items[i]);
                mineAt.push_back(i);
            } else {
                others[i] = making_.at(key);
            }
        }
    }
    // making_ entries are removed after the promises are settled, on success and failure alike.
    // Later calls then find the frame in kept_, which Make filled before returning, or they start
    // a fresh build.
    if (!mine.empty()) {
        const auto done = [&] {
            std::lock_guard lock(mutex_);
            for (const int item : mine) making_.erase({version, item, width, height});
        };
        try {
            const std::vector<Frame> made = Make(manifest, version, mine, width, height);
            for (size_t k = 0; k < mine.size(); ++k) {
                // Waiters in other calls are released as each value is set.
                promises[k].set_value(made[k]);
                frames[mineAt[k]] = made[k];
            }
        } catch (...) {
            for (std::promise<Frame>& p : promises) p.set_exception(std::current_exception());
            done();
            throw;
        }
        done();
    }
    for (size_t i = 0; i < items.size(); ++i) {
        // get() rethrows the exception when the other call's build failed.
        if (others[i].valid()) frames[i] = others[i].get();
    }
    return frames;
}

std::vector<PreviewFrames::Frame> PreviewFrames::Make(const scrpack::Manifest& manifest, const std::string& version,
                                                      const std::vector<int>& items, int width, int height) {
    std::vector<Frame> frames(items.size());
    std::vector<size_t> missing(items.size());
    for (size_t i = 0; i < items.size(); ++i) missing[i] = i;
    uint64_t build = 0;
    {
        std::lock_guard lock(mutex_);
        // Each build takes its own number, so concurrent builds write to different files in
        // folder_.
        build = ++builds_;
    }

    // Only what the frames need: the items asked for (with the item a portrait pair takes beside
    // each), their masks, the background and the logo.
    const show::FrameChoices choices = show::ChoicesOf(manifest.usesFrame ? &manifest.frame : nullptr, settings::Settings{});
    std::map<int, int> partners;  // show item -> the show item beside it
    std::map<int, int> built;     // show item -> its number in the small package
    for (const size_t i : missing) {
        // Partners are sought across the whole manifest, using the pair rules from the manifest's
        // frame options, and both the item and its partner go into the small package.
        const int partner = PairPartner(items[i], int(manifest.items.size()), manifest.trailer.IntroItem != 0, width, height,
                                        choices, [&](int k) { return CandidateOf(manifest, k); });
        built.emplace(items[i], 0);
        if (partner >= 0) {
            partners[items[i]] = partner;
            built.emplace(partner, 0);
        }
    }
    scrpack::Manifest small = manifest;
    small.items.clear();
    // std::map iterates in show order, so numbers follow it. For example, asked items 7 and 3,
    // with 4 as the partner of 3, give 3→0, 4→1 and 7→2.
    for (auto& [shown, number] : built) {
        number = int(small.items.size());
        scrpack::ManifestItem item = manifest.items[size_t(shown)];
        // An item's own SizeMode of 0 or more overrides the trailer's Stretch. Only modes that fit
        // to the screen get a width x height fit target.
        const int mode = item.info.SizeMode >= 0 ? item.info.SizeMode : manifest.trailer.Stretch;
        if (!ShowsOwnSize(mode)) item.fit = scrpack::FitTarget{width, height};
        // The sound lists are cleared below, so no item may keep an index into them.
        item.info.EnterSoundIndex = -1;
        small.items.push_back(std::move(item));
    }
    // Parts no frame needs are dropped from the copy before building.
    small.sounds.clear();
    small.melodies.clear();
    small.language.reset();
    small.flashControl.reset();
    small.preview.reset();
    small.configBanner.reset();
    small.exitBanner.reset();

    std::filesystem::create_directories(folder_);
    const std::string stem = "preview-" + std::to_string(build);
    const std::filesystem::path engine = folder_ / (stem + ".engine");
    const std::filesystem::path output = folder_ / (stem + ".scr");
    std::vector<uint8_t> bytes;
    try {
        // The builder puts a package behind an engine; the composer never looks at the engine.
        std::ofstream(engine, std::ios::binary) << "MZ studio preview";
        scrpack::BuildScreenSaver(small, engine, output, {});
        bytes = ReadAll(output);
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(engine, ec);
        std::filesystem::remove(output, ec);
        throw;
    }
    std::error_code ec;
    std::filesystem::remove(engine, ec);
    std::filesystem::remove(output, ec);

    const package::BufferSource source(std::move(bytes));
    const package::Package package = package::ReadPackage(source);
    const auto renderer = text::CreateSystemTextRenderer(manifest.codePage);
    // A fixed seed makes repeated previews of one item come out the same.
    common::SeededRandom random(1);
    slide::SlideComposer composer(package, source, width, height, slide::Platform{nullptr, {}, renderer.get(), 96}, random);
    const FrameLooks looks(package, source);
    // Composed outside the lock: another request's frames are made meanwhile.
    for (size_t k = 0; k < missing.size(); ++k) {
        const int shown = items[missing[k]];
        const int number = built.at(shown);
        slide::ItemOutcome outcome;
        if (const auto pair = partners.find(shown); pair != partners.end()) {
            // A pair is always composed with the lower show item first, whichever of the two was
            // asked for, because package numbers follow show order.
            const int first = built.at(std::min(shown, pair->second)), second = built.at(std::max(shown, pair->second));
            outcome = composer.ComposePair(first, second, looks.PairFill(first, second));
        } else {
            outcome = std::move(composer.ComposeWithLook(number, looks.LookOf(number)).item);
        }
        // Throwing here leaves kept_ untouched, and Frames then fails every promise it made.
        if (!outcome.frame) {
            throw std::runtime_error("item " + std::to_string(shown) + " has no frame: " + outcome.failure);
        }
        frames[missing[k]] = std::make_shared<const gfx::Bitmap32>(std::move(outcome.frame->composed.frame));
    }
    std::lock_guard lock(mutex_);
    // New frames get fresh, higher stamps, so older kept frames are evicted before them.
    for (size_t k = 0; k < missing.size(); ++k) kept_[{version, items[missing[k]], width, height}] = {++uses_, frames[missing[k]]};
    // Removes the least recently used entry until at most kKeptFrames remain. When one call makes
    // more frames than that, its own earliest frames go, though they are still returned.
    while (kept_.size() > kKeptFrames) {
        auto oldest = kept_.begin();
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (it->second.first < oldest->second.first) oldest = it;
        }
        kept_.erase(oldest);
    }
    return frames;
}

}  // namespace studio
