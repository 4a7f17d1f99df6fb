#include "builder.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "common/package/file_io.h"
#include "common/package/layout.h"
#include "common/package/writer.h"
#include "common/package/zstream.h"
#include "gfx/codec/meta/xmp_writer.h"
#include "package_limits.h"
#include "picture_prep.h"
#include "spool.h"
#include "tools/scrpack/common/atomic_file.h"
#include "tools/scrpack/common/input_checks.h"
#include "tools/scrpack/common/part_files.h"
#include "tools/scrpack/common/paths.h"
#include "tools/scrpack/common/progress.h"
#include "tools/scrpack/manifest/media_kinds.h"
#include "tools/scrpack/manifest/photo_date.h"
#include "upright_picture.h"

namespace scrpack {

namespace {

namespace meta = gfx::codec::meta;
using package::InputFile;
using package::StoredEntry;

// Files at least this large are probed before they are compressed whole.
constexpr uint64_t kProbeFrom = 1u << 20;
constexpr size_t kProbeBytes = 256u << 10;
// A probe that saves less than this share of its bytes leaves the file raw.
constexpr double kProbeMinSaving = 0.03;
// What a build that checks nothing reads of each picture to see whether it asks for a turn.
constexpr size_t kHeadBytes = 256u << 10;

enum class How {
    Raw,         // as it is
    Compressed,  // one zlib stream
    Auto,        // raw when already compressed or when zlib does not make it smaller
};

// One file to pack and where its stored form goes.
struct Job {
    const MediaFile* file;
    How how;
    StoredEntry* target;
    package::TSCItemInfo* item = nullptr;  // an item's record: its extension changes when fitted
    const ManifestItem* source = nullptr;
    uint64_t size = 0;
    package::ItemFrameInfo* frame = nullptr;  // an item's photo-frame record, when the package has one
};

std::string Named(const MediaFile& file) { return file.key + ": " + PathToUtf8(file.path); }

std::shared_ptr<InputFile> OpenMedia(const MediaFile& file) {
    std::error_code error;
    std::optional<InputFile> in = InputFile::Open(file.path, error);
    if (!in) throw BuildError(file.key + ": cannot open " + PathToUtf8(file.path) + ": " + package::ErrorText(error));
    return std::make_shared<InputFile>(std::move(*in));
}

std::vector<uint8_t> ReadWhole(const InputFile& in, const MediaFile& file) {
    std::vector<uint8_t> bytes(size_t(in.Size()));
    if (!package::ReadExact(in, 0, bytes)) {
        throw BuildError(file.key + ": cannot read " + PathToUtf8(file.path) + ": " + ReadFailureReason(in));
    }
    return bytes;
}

// Enough of a picture's start for the segments before a JPEG's picture data (EXIF, colour profile).
std::vector<uint8_t> ReadHead(const InputFile& in) {
    std::vector<uint8_t> head(size_t(std::min<uint64_t>(in.Size(), kHeadBytes)));
    head.resize(in.ReadAt(0, head));
    return head;
}

// Whether zlib makes a sample from the file's start noticeably smaller.
bool ProbeShrinks(const InputFile& in) {
    std::vector<uint8_t> sample(kProbeBytes);
    sample.resize(in.ReadAt(0, sample));
    package::MemorySource source(sample);
    package::CountingSink sink;
    if (!package::DeflateAll(source, sink)) return true;  // let the full attempt report the problem
    return double(sink.count()) < double(sample.size()) * (1.0 - kProbeMinSaving);
}

// The bytes of a package besides its entries' data: records, strings, trailer and magic.
uint64_t FixedBytes(const package::PackageContent& c) {
    return uint64_t(package::kTailSize) + uint64_t(package::StringBlockSize(c.strings)) +
           c.items.size() * package::TSCItemInfo::kSize + c.masks.size() * package::TSCMaskInfo::kSize +
           c.sounds.size() * package::TSCSoundInfo::kSize + c.melodies.size() * package::TSCMelodyInfo::kSize;
}

// What the package can take at least and at most of the jobs' data, before anything is prepared.
PackageEstimate Estimate(const std::vector<Job>& jobs, const package::PackageContent& c) {
    PackageEstimate e;
    e.least = e.most = FixedBytes(c);
    e.items = c.items.size();
    for (const Job& job : jobs) {
        const MediaInfo info = MediaInfoOfPath(job.file->path);
        const uint64_t squeezed = job.size / 1032 + 8;  // deflate's best ratio
        if (job.how == How::Raw) {
            e.least += job.size, e.most += job.size;
        } else if (job.how == How::Compressed) {
            e.least += squeezed, e.most += job.size + job.size / 1000 + 64;
        } else if (job.source && job.source->fit && info.kind == MediaKind::kPicture) {
            e.most += job.size;  // a fitted picture may come out as small as a thumbnail
        } else if (info.kind == MediaKind::kPhoto) {
            e.most += job.size * 8;  // a converted photo can be as small as its thumbnail or a few times larger
        } else if (info.compressed) {
            e.least += job.size, e.most += job.size;
        } else {
            e.least += squeezed, e.most += job.size;
        }
    }
    return e;
}

class Preparer {
public:
    Preparer(const BuildOptions& options, Spool& spool) : options_(options), spool_(spool) {}

    StoredEntry Prepare(const Job& job, std::vector<std::string>& notes) {
        std::shared_ptr<InputFile> in = OpenMedia(*job.file);
        if (in->Size() != job.size) throw BuildError(Named(*job.file) + " changed while the build ran");
        const MediaInfo info = MediaInfoOfPath(job.file->path);
        // Photos in formats the saver cannot show are converted even when nothing is checked.
        const bool measure = job.frame && (info.kind == MediaKind::kPicture || info.kind == MediaKind::kPhoto);
        // A picture that asks for a turn is stored turned, so even a build that checks nothing reads
        // the head of each.
        if (job.item && IsDecodedKind(info.kind) &&
            (options_.checkPictures || job.source->fit || info.kind == MediaKind::kPhoto || measure ||
             (info.kind == MediaKind::kPicture && MayAskForTurn(ReadHead(*in))))) {
            const std::vector<uint8_t> bytes = ReadWhole(*in, *job.file);
            PreparedPicture p = PreparePicture(bytes, job.item->Ext, info.kind,
                                               {options_.checkPictures, job.source->fit, job.source->fitQuality, measure});
            if (measure) RecordFrameFacts(job, p);
            if (!p.problem.empty()) {
                if (!options_.keepBroken) {
                    throw BuildError(Named(*job.file) + " does not decode: " + p.problem +
                                     "; the saver would skip it (--keep-broken packs it anyway)");
                }
                notes.push_back(Named(*job.file) + " does not decode (" + p.problem + "); packed as it is");
            } else if (!p.fitted.empty() && (p.converted || p.turned || p.fitted.size() < bytes.size())) {
                job.item->Ext = p.fittedExt;
                // A picture encoded afresh keeps what its original said about itself (a JPEG turned
                // losslessly keeps its own blocks).
                if (meta::ReadPhotoMeta(p.fitted).Empty()) {
                    p.fitted = meta::WithXmp(std::move(p.fitted), meta::MakeXmpPacket(meta::ReadPhotoMeta(bytes)));
                }
                if (p.converted) {
                    ++converted_;
                } else if (p.resized) {
                    ++fitted_;
                }
                if (p.turned) ++turned_;
                const int32_t size = int32_t(p.fitted.size());
                return {spool_.Keep(std::move(p.fitted)), size, false};
            }
        }
        return Store(job, std::move(in), info);
    }

    size_t fitted() const { return fitted_; }
    size_t converted() const { return converted_; }
    size_t turned() const { return turned_; }

private:
    // The size the saver shows the picture at, its focus point (the manifest's, else the measured
    // one, turned with the item's mirror and flip as the saver turns the picture) and its day.
    static void RecordFrameFacts(const Job& job, const PreparedPicture& p) {
        package::ItemFrameInfo& f = *job.frame;
        f.width = uint16_t(std::clamp(p.shownWidth, 0, 65535));
        f.height = uint16_t(std::clamp(p.shownHeight, 0, 65535));
        std::optional<FocusPoint> focus = job.source->focus ? job.source->focus : p.focus;
        if (focus) {
            if (job.item->ImageFlags & 1) focus->x = 1 - focus->x;
            if (job.item->ImageFlags & 2) focus->y = 1 - focus->y;
            f.hasFocus = true;
            f.focusX = uint16_t(std::lround(std::clamp(focus->x, 0.0, 1.0) * 65535));
            f.focusY = uint16_t(std::lround(std::clamp(focus->y, 0.0, 1.0) * 65535));
        }
        f.dayNumber = DayNumber(DateTaken(job.file->path));
    }

    StoredEntry Store(const Job& job, std::shared_ptr<InputFile> in, const MediaInfo& info) {
        const uint64_t size = in->Size();
        // Large entries take a while to compress: a request to stop ends them midway.
        const package::ProgressFn stopWhenAsked = [this](uint64_t) {
            if (options_.cancel && options_.cancel->load()) throw BuildInterrupted();
        };
        const StoredEntry raw{in, int32_t(size), false};
        if (job.how == How::Raw) return raw;
        if (job.how == How::Auto && (info.compressed || (size >= kProbeFrom && !ProbeShrinks(*in)))) return raw;

        std::shared_ptr<const package::ByteSource> stream;
        if (size <= kInMemoryLimit) {
            package::VectorSink sink;
            if (!package::DeflateAll(*in, sink, stopWhenAsked)) {
                throw BuildError(job.file->key + ": cannot read " + PathToUtf8(job.file->path) + ": " + ReadFailureReason(*in));
            }
            if (job.how == How::Auto && sink.bytes().size() >= size) return raw;
            stream = spool_.Keep(sink.Take());
        } else {
            const std::filesystem::path spooled = spool_.NewFile();
            {
                std::error_code error;
                std::optional<package::OutputFile> out = package::OutputFile::Create(spooled, error);
                if (!out) throw OutputError("cannot create the work file " + PathToUtf8(spooled) + ": " + package::ErrorText(error));
                const bool deflated = package::DeflateAll(*in, *out, stopWhenAsked);
                if (!out->Close() || out->error()) {
                    throw OutputError("cannot write the work file " + PathToUtf8(spooled) + ": " + package::ErrorText(out->error()));
                }
                if (!deflated) {
                    throw BuildError(job.file->key + ": cannot read " + PathToUtf8(job.file->path) + ": " + ReadFailureReason(*in));
                }
            }
            std::optional<InputFile> back = InputFile::Open(spooled);
            if (!back) throw OutputError("cannot read back the work file " + PathToUtf8(spooled));
            stream = std::make_shared<InputFile>(std::move(*back));
        }
        if (job.how == How::Auto && stream->Size() >= size) return raw;
        return {stream, int32_t(size), true};
    }

    const BuildOptions& options_;
    Spool& spool_;
    std::atomic<size_t> fitted_{0};
    std::atomic<size_t> converted_{0};
    std::atomic<size_t> turned_{0};
};

bool Cancelled(const BuildOptions& o) { return o.cancel && o.cancel->load(); }

// Runs every job on `threads` threads, each job's result in its target; the first failure in
// manifest order is thrown once all threads stopped.
void PrepareAll(std::vector<Job>& jobs, Preparer& preparer, const BuildOptions& options, uint64_t totalBytes,
                std::vector<std::string>& notes) {
    std::unique_ptr<ProgressLine> progress =
        options.showProgress ? std::make_unique<ProgressLine>("preparing", totalBytes, jobs.size()) : nullptr;
    std::vector<std::exception_ptr> errors(jobs.size());
    std::vector<std::vector<std::string>> jobNotes(jobs.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex observed;
    BuildProgress prepared{"preparing", 0, totalBytes, 0, jobs.size()};
    const auto work = [&] {
        while (!failed && !Cancelled(options)) {
            const size_t i = next++;
            if (i >= jobs.size()) return;
            try {
                *jobs[i].target = preparer.Prepare(jobs[i], jobNotes[i]);
                if (progress) progress->Add(jobs[i].size, 1);
                if (options.onProgress) {
                    std::lock_guard lock(observed);
                    prepared.doneBytes += jobs[i].size;
                    ++prepared.doneCount;
                    options.onProgress(prepared);
                }
            } catch (...) {
                errors[i] = std::current_exception();
                failed = true;
            }
        }
    };
    unsigned threads = options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    threads = unsigned(std::min<size_t>(threads, std::max<size_t>(jobs.size(), 1)));
    {
        std::vector<std::jthread> pool;
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
    }
    for (const std::exception_ptr& e : errors) {
        if (e) std::rethrow_exception(e);
    }
    if (Cancelled(options)) throw BuildInterrupted();
    for (auto& n : jobNotes) notes.insert(notes.end(), n.begin(), n.end());
}

std::string ReadLanguage(const MediaFile& file) {
    const std::shared_ptr<InputFile> in = OpenMedia(file);
    if (in->Size() > 0xFFFF) throw BuildError(Named(file) + " is larger than 65535 bytes");
    std::string text(size_t(in->Size()), '\0');
    if (!package::ReadExact(*in, 0, std::span(reinterpret_cast<uint8_t*>(text.data()), text.size()))) {
        throw BuildError(file.key + ": cannot read " + PathToUtf8(file.path) + ": " + ReadFailureReason(*in));
    }
    return text;
}

void CheckPreviewIsBmp(const MediaFile& file) {
    const std::shared_ptr<InputFile> in = OpenMedia(file);
    uint8_t magic[2] = {};
    if (!package::ReadExact(*in, 0, magic) || magic[0] != 'B' || magic[1] != 'M') {
        throw BuildError(Named(file) + " is not a BMP file");
    }
}

// Every input must be a regular, non-empty file below 2 GiB: checked by name before anything is
// opened, so a FIFO or a device never blocks the build.
uint64_t CheckInput(const MediaFile& file) {
    const std::string problem = SpecialFileProblem(file.path);
    if (!problem.empty()) {
        throw BuildError(problem == "does not exist" ? file.key + ": cannot open " + PathToUtf8(file.path) + ": it " + problem
                                                     : Named(file) + " " + problem);
    }
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(file.path, ec);
    if (ec) throw BuildError(file.key + ": cannot open " + PathToUtf8(file.path) + ": " + ec.message());
    if (size == 0) throw BuildError(Named(file) + " is empty");
    if (size > uint64_t(INT32_MAX)) throw BuildError(Named(file) + " is 2 GiB or larger; " + LimitMessage(size, 1, false));
    return size;
}

}  // namespace

BuildResult BuildScreenSaver(const Manifest& m, const std::filesystem::path& enginePath,
                             const std::filesystem::path& output, const BuildOptions& options) {
    if (m.items.empty()) throw BuildError("the show has no items: add [[item]] tables or an [[items]] table with file patterns");
    if (const std::string problem = SpecialFileProblem(enginePath); !problem.empty()) {
        throw BuildError("cannot open the engine " + PathToUtf8(enginePath) + ": it " + problem);
    }
    std::error_code engineError;
    std::optional<InputFile> engine = InputFile::Open(enginePath, engineError);
    if (!engine) throw BuildError("cannot open the engine " + PathToUtf8(enginePath) + ": " + package::ErrorText(engineError));
    if (engine->Size() >= package::kMagic.size()) {
        std::string tail(package::kMagic.size(), '\0');
        package::ReadExact(*engine, engine->Size() - tail.size(), std::span(reinterpret_cast<uint8_t*>(tail.data()), tail.size()));
        if (tail == package::kMagic) throw BuildError("the engine " + PathToUtf8(enginePath) + " already carries a package");
    }

    // Declared before the content, so work files are closed before their folder goes.
    Spool spool(PartPath(output, "work"), kSpoolMemoryBudget);
    package::PackageContent c;
    c.trailer = m.trailer;
    c.strings = m.strings;
    std::vector<Job> jobs;
    const auto single = [&](const std::optional<MediaFile>& file, How how, StoredEntry& target) {
        if (file) jobs.push_back({&*file, how, &target});
    };
    single(m.flashControl, How::Raw, c.flashControl);
    single(m.preview, How::Raw, c.preview);
    single(m.configBanner, How::Raw, c.configBanner);
    single(m.exitBanner, How::Compressed, c.exitBanner);
    single(m.logo, How::Compressed, c.logo);
    single(m.background, How::Compressed, c.background);
    // The vectors are sized first: jobs keep pointers into them.
    c.items.resize(m.items.size());
    c.masks.resize(m.masks.size());
    c.sounds.resize(m.sounds.size());
    c.melodies.resize(m.melodies.size());
    // The photo-frame entry, when the manifest asks for the look: the [defaults] choices and per
    // item its own choices; sizes, focus points and days are filled in while the pictures are prepared.
    package::FrameOptions frame = m.frame;
    if (m.usesFrame) {
        frame.items.resize(m.items.size());
        for (size_t i = 0; i < m.items.size(); ++i) {
            frame.items[i].drift = m.items[i].drift;
            frame.items[i].fill = m.items[i].fill;
        }
    }
    for (size_t i = 0; i < m.items.size(); ++i) {
        c.items[i].info = m.items[i].info;
        jobs.push_back({&m.items[i].file, How::Auto, &c.items[i].data, &c.items[i].info, &m.items[i], 0,
                        m.usesFrame ? &frame.items[i] : nullptr});
    }
    for (size_t i = 0; i < m.masks.size(); ++i) {
        c.masks[i].info = m.masks[i].info;
        jobs.push_back({&m.masks[i].file, How::Auto, &c.masks[i].data});
    }
    for (size_t i = 0; i < m.sounds.size(); ++i) {
        c.sounds[i].info = m.sounds[i].info;
        jobs.push_back({&m.sounds[i].file, How::Auto, &c.sounds[i].data});
    }
    for (size_t i = 0; i < m.melodies.size(); ++i) {
        c.melodies[i].info = m.melodies[i].info;
        jobs.push_back({&m.melodies[i].file, How::Auto, &c.melodies[i].data});
    }

    // Everything that can fail fast does, before the slow work: special and missing files, an
    // output that is an input, a collection past the package's limits.
    BuildResult result;
    std::vector<std::filesystem::path> inputs{enginePath};
    if (!m.source.empty()) inputs.push_back(m.source);
    if (m.language) {
        CheckInput(*m.language);
        inputs.push_back(m.language->path);
    }
    for (Job& job : jobs) {
        job.size = CheckInput(*job.file);
        result.inputBytes += job.size;
        inputs.push_back(job.file->path);
    }
    RefuseOutputAmongInputs(output, inputs);
    for (const std::filesystem::path& later : options.laterOutputs) RefuseOutputAmongInputs(later, inputs);
    if (m.language) c.strings.LanguageText = ReadLanguage(*m.language);
    if (m.preview) CheckPreviewIsBmp(*m.preview);
    const PackageEstimate estimate = Estimate(jobs, c);
    if (estimate.least > kPackageLimit) throw BuildError(LimitMessage(estimate.least, estimate.items, true));

    {
        Preparer preparer(options, spool);
        PrepareAll(jobs, preparer, options, result.inputBytes, result.notes);
        result.fitted = preparer.fitted();
        result.converted = preparer.converted();
        result.turned = preparer.turned();
    }
    if (m.usesFrame) c.itemsTail = package::SerializeFrameOptions(frame);

    uint64_t total = FixedBytes(c) + c.itemsTail.size();
    for (const Job& job : jobs) total += job.target->storedLength();
    if (total > kPackageLimit) throw BuildError(LimitMessage(total, c.items.size(), false));
    std::optional<AtomicOutputFile> out;
    try {
        const package::PackageLayout layout = package::LayOutPackage(c);
        result.packageSize = uint64_t(layout.trailer.PackageSize);
        result.fileSize = engine->Size() + result.packageSize;
        out.emplace(output, options.cancel);
        if (package::CopyRange(*engine, 0, engine->Size(), out->sink()) != engine->Size()) {
            out->ThrowIfFailed();
            throw BuildError("cannot read the engine " + PathToUtf8(enginePath) + ": " + ReadFailureReason(*engine));
        }
        {
            std::unique_ptr<ProgressLine> progress =
                options.showProgress ? std::make_unique<ProgressLine>("writing", result.packageSize) : nullptr;
            package::WritePackage(c, out->sink(), [&](uint64_t done, uint64_t) {
                if (Cancelled(options)) throw BuildInterrupted();
                if (progress) progress->Update(done);
                if (options.onProgress) options.onProgress({"writing", done, result.packageSize, 0, 0});
            });
        }
        out->Commit();
    } catch (const package::PackageWriteError& e) {
        if (out) out->ThrowIfFailed();
        // A raw entry is read again while it is copied: one that changed since is the likely cause.
        for (const Job& job : jobs) {
            std::error_code ec;
            if (std::filesystem::file_size(job.file->path, ec) != job.size) {
                throw BuildError(Named(*job.file) + " changed while the build ran");
            }
        }
        throw BuildError(PathToUtf8(output) + ": " + e.what());
    } catch (const std::length_error& e) {
        throw BuildError(PathToUtf8(output) + ": " + e.what());
    }
    return result;
}

}  // namespace scrpack
