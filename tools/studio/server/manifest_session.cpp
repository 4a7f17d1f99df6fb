/*
 * Guards one manifest file with a mutex: Read returns its bytes with a version, while Edit and
 * Undo re-read the file, refuse a version mismatch as a conflict, then replace it through
 * AtomicOutputFile. Edit refuses a result the manifest reader rejects only when the current text
 * is accepted, and keeps at most kUndoSteps earlier texts, which Undo restores newest first.
 */
#include "manifest_session.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/scrpack/common/atomic_file.h"
#include "tools/scrpack/common/paths.h"
#include "tools/scrpack/manifest/manifest.h"

namespace studio {

// Finds the first ": " preceded by digits that follow a ':', e.g. in "C:\s\a.toml:7:
// defaults.seconds: bad" the key is defaults.seconds; text with no later ": ", or a key holding a
// space, gives "".
std::string KeyOfMessage(const std::string& message) {
    // "<source>:<line>: <key>: <what>": the source may hold ':' itself (C:\...), the line is digits.
    size_t at = 0;
    while ((at = message.find(": ", at)) != std::string::npos) {
        size_t digits = at;
        while (digits > 0 && message[digits - 1] >= '0' && message[digits - 1] <= '9') --digits;
        if (digits < at && digits > 0 && message[digits - 1] == ':') {
            const size_t start = at + 2;
            const size_t end = message.find(": ", start);
            if (end == std::string::npos) return "";
            const std::string key = message.substr(start, end - start);
            return key.find(' ') == std::string::npos ? key : "";
        }
        at += 2;
    }
    return "";
}

// FNV-1a over every byte followed by the length in hex; equal texts always get equal versions,
// which the conflict checks rely on.
std::string VersionOf(const std::string& text) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%016llx-%zx", static_cast<unsigned long long>(hash), text.size());
    return buffer;
}

// The text is read once and dropped, so an unreadable file fails at construction.
ManifestSession::ManifestSession(std::filesystem::path file) : file_(std::move(file)) { ReadText(); }

std::string ManifestSession::ReadText() const {
    // Binary mode keeps line ends as stored, so versions hash the exact bytes.
    std::ifstream in(file_, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the manifest " + scrpack::PathToUtf8(file_));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ManifestSession::Write(const std::string& text) {
    scrpack::AtomicOutputFile out(file_);
    // A failed write is reported through ThrowIfFailed before Commit.
    if (!out.sink().Write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()))) out.ThrowIfFailed();
    out.Commit();
}

// Any exception from the reader becomes its message; nullopt means the text builds.
std::optional<std::string> ManifestSession::ProblemOf(const std::string& text) const {
    try {
        scrpack::ParseManifest(text, file_.parent_path(), scrpack::PathToUtf8(file_.filename()));
        return std::nullopt;
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
}

ManifestState ManifestSession::Read() const {
    std::lock_guard lock(mutex_);
    std::string text = ReadText();
    std::string version = VersionOf(text);
    return {std::move(text), std::move(version)};
}

ManifestState ManifestSession::Edit(const std::string& version, const std::function<std::string(const std::string&)>& edit) {
    std::lock_guard lock(mutex_);
    const std::string current = ReadText();
    if (VersionOf(current) != version)
        throw ManifestConflict("the manifest changed on disk since the page read it (edited elsewhere?); "
                               "the page now shows the file as it stands");
    std::string next = edit(current);
    // An unchanged result writes nothing and adds no undo step.
    if (next == current) return {current, version};
    // A manifest that already fails may still be edited, so it can be mended step by step.
    if (const auto problem = ProblemOf(next); problem && !ProblemOf(current)) throw ManifestRefused(*problem, KeyOfMessage(*problem));
    Write(next);
    // The step is kept only after Write returned; the oldest goes beyond kUndoSteps.
    undo_.push_back(current);
    if (undo_.size() > kUndoSteps) undo_.erase(undo_.begin());
    std::string nextVersion = VersionOf(next);
    return {std::move(next), std::move(nextVersion)};
}

ManifestState ManifestSession::Undo(const std::string& version) {
    std::lock_guard lock(mutex_);
    const std::string current = ReadText();
    // The version is checked before the undo list, so a conflict wins over "nothing to undo".
    if (VersionOf(current) != version) throw ManifestConflict("the manifest changed on disk since the page read it");
    if (undo_.empty()) throw std::out_of_range("nothing to undo");
    std::string previous = undo_.back();
    Write(previous);
    // Popped after the write, so a failed write keeps the step.
    undo_.pop_back();
    std::string previousVersion = VersionOf(previous);
    return {std::move(previous), std::move(previousVersion)};
}

}  // namespace studio
