/*
 * Builds the screen saver file by appending a package to a copy of the engine. BuildScreenSaver
 * refuses an engine that already ends with the package magic. It makes one job per manifest file,
 * each pointing at a slot of the package content, and opens every file once to check it and total
 * the bytes to compress. Encoder then stores each file raw, compressed, or whichever is smaller,
 * spooling large streams to a temporary folder. Last, the package is laid out and written after
 * the engine.
 */
#include "builder.h"

#include <memory>
#include <random>
#include <system_error>

#include "atomic_file.h"
#include "common/package/file_io.h"
#include "common/package/layout.h"
#include "common/package/writer.h"
#include "common/package/zstream.h"
#include "paths.h"
#include "progress.h"

namespace scrpack {

namespace {

using package::InputFile;
using package::Storage;
using package::StoredEntry;

// A folder beside the output for compressed streams too large to keep in memory; removed with
// everything in it when the build ends.
class SpoolFolder {
public:
    explicit SpoolFolder(std::filesystem::path near) : near_(std::move(near)) {}
    SpoolFolder(const SpoolFolder&) = delete;
    SpoolFolder& operator=(const SpoolFolder&) = delete;
    ~SpoolFolder() {
        // There is nothing to remove when no file was ever spooled.
        if (folder_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    std::filesystem::path NewFile() {
        if (folder_.empty()) {
            std::random_device random;
            // A random suffix below 100000000 names the folder; if a folder of that name already
            // exists, create_directory returns false and the build stops instead of reusing it.
            folder_ = near_ / (".scrpack-" + std::to_string(random() % 100000000));
            std::error_code ec;
            if (!std::filesystem::create_directory(folder_, ec)) {
                // Cleared so that the destructor does not remove a folder this build did not
                // create.
                folder_.clear();
                throw BuildError("cannot create a work folder in " + PathToUtf8(near_));
            }
        }
        return folder_ / ("entry-" + std::to_string(count_++));
    }

private:
    std::filesystem::path near_;
    std::filesystem::path folder_;
    int count_ = 0;
};

std::shared_ptr<InputFile> OpenMedia(const MediaFile& file) {
    std::optional<InputFile> in = InputFile::Open(file.path);
    if (!in) throw BuildError(file.key + ": cannot open " + PathToUtf8(file.path));
    // Empty files are refused, and so are files larger than INT32_MAX bytes, because every stored
    // size is cast to int32_t.
    if (in->Size() == 0) throw BuildError(file.key + ": " + PathToUtf8(file.path) + " is empty");
    if (in->Size() > uint64_t(INT32_MAX)) throw BuildError(file.key + ": " + PathToUtf8(file.path) + " is 2 GiB or larger");
    return std::make_shared<InputFile>(std::move(*in));
}

// One file to pack and where its stored form goes.
struct Job {
    const MediaFile* file;
    Storage how;
    StoredEntry* target;
};

class Encoder {
public:
    Encoder(SpoolFolder& spool, uint64_t total, bool showProgress)
        : spool_(spool), progress_(showProgress ? std::make_unique<ProgressLine>("compressing", total) : nullptr) {}

    StoredEntry Encode(const Job& job) {
        std::shared_ptr<InputFile> original = OpenMedia(*job.file);
        const uint64_t size = original->Size();
        // Raw entries pass on the opened file unread; for every entry the size recorded is the
        // original size, compressed or not.
        if (job.how == Storage::Raw) return {original, int32_t(size), false};

        const auto report = [this](uint64_t n) {
            // Progress adds the bytes read so far in this file to those of the finished files, so
            // the line runs over the whole job total.
            if (progress_) progress_->Update(done_ + n);
        };
        std::shared_ptr<const package::ByteSource> stream;
        // Files up to kInMemoryLimit are deflated into memory; larger ones are deflated into a
        // work file, which is reopened for reading once closed.
        if (size <= kInMemoryLimit) {
            package::VectorSink sink;
            if (!package::DeflateAll(*original, sink, report)) throw BuildError(job.file->key + ": cannot read " + PathToUtf8(job.file->path));
            stream = std::make_shared<package::BufferSource>(sink.Take());
        } else {
            const std::filesystem::path spooled = spool_.NewFile();
            {
                std::optional<package::OutputFile> out = package::OutputFile::Create(spooled);
                if (!out) throw BuildError("cannot create a work file in " + PathToUtf8(spooled.parent_path()));
                if (!package::DeflateAll(*original, *out, report) || !out->Close()) {
                    throw BuildError(job.file->key + ": cannot compress " + PathToUtf8(job.file->path));
                }
            }
            std::optional<InputFile> in = InputFile::Open(spooled);
            if (!in) throw BuildError("cannot read back the work file " + PathToUtf8(spooled));
            stream = std::make_shared<InputFile>(std::move(*in));
        }
        done_ += size;
        // Smaller keeps the original when deflate does not shrink it: a 1000-byte file compressing
        // to 1003 bytes is stored raw. Compressed keeps the stream even then.
        if (job.how == Storage::Smaller && stream->Size() >= size) return {original, int32_t(size), false};
        return {stream, int32_t(size), true};
    }

private:
    SpoolFolder& spool_;
    std::unique_ptr<ProgressLine> progress_;
    uint64_t done_ = 0;
};

std::string ReadLanguage(const MediaFile& file) {
    const std::shared_ptr<InputFile> in = OpenMedia(file);
    // The whole file becomes the language text byte for byte, with no decoding; a file over 65535
    // bytes is refused before it is read.
    if (in->Size() > 0xFFFF) throw BuildError(file.key + ": " + PathToUtf8(file.path) + " is larger than 65535 bytes");
    std::string text(size_t(in->Size()), '\0');
    if (!package::ReadExact(*in, 0, std::span(reinterpret_cast<uint8_t*>(text.data()), text.size()))) {
        throw BuildError(file.key + ": cannot read " + PathToUtf8(file.path));
    }
    return text;
}

void CheckPreviewIsBmp(const MediaFile& file) {
    const std::shared_ptr<InputFile> in = OpenMedia(file);
    uint8_t magic[2] = {};
    // Only the two-byte BM signature is checked here; the preview is then stored raw.
    if (!package::ReadExact(*in, 0, magic) || magic[0] != 'B' || magic[1] != 'M') {
        throw BuildError(file.key + ": " + PathToUtf8(file.path) + " is not a BMP file");
    }
}

}  // namespace

BuildResult BuildScreenSaver(const Manifest& m, const std::filesystem::path& enginePath,
                             const std::filesystem::path& output, bool showProgress) {
    std::optional<InputFile> engine = InputFile::Open(enginePath);
    if (!engine) throw BuildError("cannot open the engine " + PathToUtf8(enginePath));
    if (engine->Size() >= package::kMagic.size()) {
        std::string tail(package::kMagic.size(), '\0');
        package::ReadExact(*engine, engine->Size() - tail.size(), std::span(reinterpret_cast<uint8_t*>(tail.data()), tail.size()));
        // A package is recognised by the magic at the engine's very end, and building onto such an
        // engine is refused.
        if (tail == package::kMagic) throw BuildError("the engine " + PathToUtf8(enginePath) + " already carries a package");
    }

    // Declared before the content, so the spooled files are closed before their folder goes.
    SpoolFolder spool(output.parent_path().empty() ? std::filesystem::path(".") : output.parent_path());
    package::PackageContent c;
    c.trailer = m.trailer;
    c.strings = m.strings;
    if (m.language) c.strings.LanguageText = ReadLanguage(*m.language);
    if (m.preview) CheckPreviewIsBmp(*m.preview);

    std::vector<Job> jobs;
    // An optional single entry becomes a job only when it is present; each job points at the
    // manifest's file and at the content slot it fills.
    const auto single = [&](const std::optional<MediaFile>& file, Storage how, StoredEntry& target) {
        if (file) jobs.push_back({&*file, how, &target});
    };
    // The Flash control, preview and config banner are stored raw; the exit banner, logo and
    // background are always compressed.
    single(m.flashControl, Storage::Raw, c.flashControl);
    single(m.preview, Storage::Raw, c.preview);
    single(m.configBanner, Storage::Raw, c.configBanner);
    single(m.exitBanner, Storage::Compressed, c.exitBanner);
    single(m.logo, Storage::Compressed, c.logo);
    single(m.background, Storage::Compressed, c.background);
    // The vectors are sized first: jobs keep pointers into them.
    c.items.resize(m.items.size());
    c.masks.resize(m.masks.size());
    c.sounds.resize(m.sounds.size());
    c.melodies.resize(m.melodies.size());
    // Each list entry copies its info and gets a Storage::Smaller job, so items, masks, sounds and
    // melodies are compressed only when that saves bytes.
    for (size_t i = 0; i < m.items.size(); ++i) {
        c.items[i].info = m.items[i].info;
        jobs.push_back({&m.items[i].file, Storage::Smaller, &c.items[i].data});
    }
    for (size_t i = 0; i < m.masks.size(); ++i) {
        c.masks[i].info = m.masks[i].info;
        jobs.push_back({&m.masks[i].file, Storage::Smaller, &c.masks[i].data});
    }
    for (size_t i = 0; i < m.sounds.size(); ++i) {
        c.sounds[i].info = m.sounds[i].info;
        jobs.push_back({&m.sounds[i].file, Storage::Smaller, &c.sounds[i].data});
    }
    for (size_t i = 0; i < m.melodies.size(); ++i) {
        c.melodies[i].info = m.melodies[i].info;
        jobs.push_back({&m.melodies[i].file, Storage::Smaller, &c.melodies[i].data});
    }

    // Every file is checked before the slow work starts, so a missing one fails at once.
    uint64_t toCompress = 0;
    // Each file is opened here only to check and size it, and Encode opens it again; raw sizes
    // stay out of the progress total.
    for (const Job& job : jobs) {
        const uint64_t size = OpenMedia(*job.file)->Size();
        if (job.how != Storage::Raw) toCompress += size;
    }
    {
        Encoder encoder(spool, toCompress, showProgress);
        for (const Job& job : jobs) *job.target = encoder.Encode(job);
    }

    BuildResult result;
    try {
        // Layout fixes the package size before anything is written, so both sizes in the result
        // are known up front.
        const package::PackageLayout layout = package::LayOutPackage(c);
        result.packageSize = uint64_t(layout.trailer.PackageSize);
        result.fileSize = engine->Size() + result.packageSize;
        // The engine is written first and the package after it; Commit is reached only when both
        // succeed.
        AtomicOutputFile out(output);
        if (package::CopyRange(*engine, 0, engine->Size(), out.sink()) != engine->Size()) {
            throw BuildError("cannot copy the engine into " + PathToUtf8(output));
        }
        {
            std::unique_ptr<ProgressLine> progress =
                showProgress ? std::make_unique<ProgressLine>("writing", result.packageSize) : nullptr;
            package::WritePackage(c, out.sink(), [&](uint64_t done, uint64_t) {
                if (progress) progress->Update(done);
            });
        }
        out.Commit();
    } catch (const package::PackageWriteError& e) {
        throw BuildError(PathToUtf8(output) + ": " + e.what());
    } catch (const std::length_error& e) {
        throw BuildError(PathToUtf8(output) + ": " + e.what());
    }
    return result;
}

}  // namespace scrpack
