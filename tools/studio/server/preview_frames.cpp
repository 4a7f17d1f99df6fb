#include "preview_frames.h"

#include <fstream>

#include "common/debug_output.h"
#include "common/package/byte_source.h"
#include "common/package/reader.h"
#include "common/random.h"
#include "gfx/slide/slide_composer.h"
#include "gfx/text/text_renderer.h"
#include "tools/scrpack/build/builder.h"
#include "tools/scrpack/common/paths.h"

namespace studio {
namespace {

// Size modes that show a picture at its own pixel size: fitting it to the screen would change them.
bool ShowsOwnSize(int sizeMode) { return sizeMode == 2 || sizeMode == 3; }

std::vector<uint8_t> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

PreviewFrames::PreviewFrames(std::filesystem::path cacheFolder) : folder_(std::move(cacheFolder)) {}

std::vector<std::shared_ptr<const gfx::Bitmap32>> PreviewFrames::Frames(const scrpack::Manifest& manifest,
                                                                        const std::string& version,
                                                                        const std::vector<int>& items, int width, int height) {
    std::vector<std::shared_ptr<const gfx::Bitmap32>> frames(items.size());
    std::vector<size_t> missing;
    uint64_t build = 0;
    {
        std::lock_guard lock(mutex_);
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i] < 0 || size_t(items[i]) >= manifest.items.size())
                throw std::out_of_range("there is no item " + std::to_string(items[i]));
            const auto it = kept_.find({version, items[i], width, height});
            if (it != kept_.end()) {
                it->second.first = ++uses_;
                frames[i] = it->second.second;
            } else {
                missing.push_back(i);
            }
        }
        build = ++builds_;
    }
    if (missing.empty()) return frames;

    // Only what the frames need: the items asked for, their masks, the background and the logo.
    scrpack::Manifest small = manifest;
    small.items.clear();
    for (const size_t i : missing) {
        scrpack::ManifestItem item = manifest.items[size_t(items[i])];
        const int mode = item.info.SizeMode >= 0 ? item.info.SizeMode : manifest.trailer.Stretch;
        if (!ShowsOwnSize(mode)) item.fit = scrpack::FitTarget{width, height};
        item.info.EnterSoundIndex = -1;
        small.items.push_back(std::move(item));
    }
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
    common::SeededRandom random(1);
    slide::SlideComposer composer(package, source, width, height, slide::Platform{nullptr, {}, renderer.get(), 96}, random);
    std::lock_guard lock(mutex_);
    for (size_t k = 0; k < missing.size(); ++k) {
        slide::ItemOutcome outcome = composer.Compose(int(k));
        if (!outcome.frame) {
            throw std::runtime_error("item " + std::to_string(items[missing[k]]) + " has no frame: " + outcome.failure);
        }
        auto frame = std::make_shared<const gfx::Bitmap32>(std::move(outcome.frame->composed.frame));
        frames[missing[k]] = frame;
        kept_[{version, items[missing[k]], width, height}] = {++uses_, frame};
    }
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
