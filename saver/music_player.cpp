/*
 * Plays the show's music and the enter sounds on two MciDevice objects driven by a MediaThread.
 * The public calls only post jobs; the devices, the temporary files, the playlist order and the
 * pause state are then touched by those jobs. A melody is played with "notify" to the main window.
 * SndPlayNotify matches the device id against musicDevice_ and posts NextMelody, which closes the
 * device, deletes a built-in extract and asks the order for the next index. Pause records the file
 * and position and closes the device; Resume reopens it from there. Stop sets stopped_ and waits
 * for the closing job.
 */
#include "saver/music_player.h"

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <system_error>
#include <utility>

#include "common/debug_output.h"
#include "common/package/entries.h"
#include "common/package/extract.h"
#include "common/package/temp_folder.h"
#include "common/package/temp_names.h"
#include "common/playlist/own_playlist.h"
#include "win/registry_store.h"
#include "win/strings.h"

namespace saver {

namespace {

uint64_t MusicSeed() {
    // The steady clock's tick count is mixed with the process id in the high 32 bits, so players
    // in different processes started in the same tick still differ.
    return uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (uint64_t(::GetCurrentProcessId()) << 32);
}

// The own playlist as the registry holds it; an unopenable key leaves it empty.
std::vector<std::string> ReadOwnPlaylist(const std::string& title) {
    std::optional<win::RegistryStore> store =
        win::RegistryStore::Create(HKEY_CURRENT_USER, playlist::PlayListKeyPath(title));
    if (!store) return {};
    return playlist::LoadCustomPlayListNoWindow(*store);
}

void DeleteTempFile(const common::FilePath& file) {
    if (!file.empty()) ::DeleteFileW(file.wstring().c_str());
}

std::string Narrow(const std::wstring& text) { return win::WideToAnsi(text); }

// The built-in playlist: the package's melody records, as many as MelodyCount says.
std::vector<size_t> BuiltInMelodies(const package::Package& p) {
    // The count is the smaller of the records present and MelodyCount, and a negative MelodyCount
    // counts as 0: with 5 records and MelodyCount 3, the playlist is 0, 1, 2.
    const size_t count = std::min(p.MelodyInfos.size(), size_t(std::max(p.Trailer.MelodyCount, 0)));
    std::vector<size_t> indices(count);
    for (size_t i = 0; i < count; ++i) indices[i] = i;
    return indices;
}

}  // namespace

MusicPlayer::MusicPlayer(HWND window, const RunConfig& run, common::FilePath programPath)
    : window_(window),
      run_(run),
      programPath_(std::move(programPath)),
      mute_(run.shown.Trailer.Mute != 0),
      ownPlaylist_(run.settings.useCustomPlaylist),
      melodies_(BuiltInMelodies(run.package)),
      random_(MusicSeed()),
      order_(0, {}, random_) {
    const package::TSCFixedSizeInfo& t = run.shown.Trailer;
    if (ownPlaylist_) ownFiles_ = ReadOwnPlaylist(run.package.Strings.Title);
    // Only the playlist in use is cut, and the same random_ then drives the shuffle.
    if (ownPlaylist_) playlist::CutToOneRandom(ownFiles_, t.PlayOneRandom != 0, random_);
    else playlist::CutToOneRandom(melodies_, t.PlayOneRandom != 0, random_);
    const size_t count = ownPlaylist_ ? ownFiles_.size() : melodies_.size();
    order_ = playlist::PlaylistOrder(static_cast<int>(count),
                                     {.shuffle = t.ShuffleMelody != 0, .repeat = t.Loop != 0}, random_);
}

MusicPlayer::~MusicPlayer() { Stop(); }

void MusicPlayer::StartMusic() {
    if (mute_ || stopped_) return;
    media_.Post([this] {
        // Checked again on the thread, because Stop may come between the posting and the run.
        if (stopped_) return;
        try {
            if (const std::optional<int> first = order_.Start()) LoadMelody(*first);
        } catch (...) {
            common::TraceCaughtException("starting the music");
        }
    });
}

bool MusicPlayer::SndPlayNotify(WPARAM result, LPARAM deviceId) {
    // Some devices report 0 instead of their id; only the music device asks for notifications here.
    const UINT playing = musicDevice_;
    // A nonzero id other than the music's belongs to another device, such as the enter sound. A
    // zero id is taken as the music's while a melody plays.
    if (playing == 0 || (deviceId != 0 && UINT(deviceId) != playing)) return false;
    // A failed or aborted play is still the music's message, but it moves nothing on, so the music
    // stops there.
    if (result != MCI_NOTIFY_SUCCESSFUL || stopped_) return true;
    media_.Post([this, playing] {
        // The device that ended is still the music's: nothing else opens one meanwhile.
        if (stopped_ || !music_.IsOpen() || music_.DeviceId() != playing) return;
        try {
            NextMelody();
        } catch (...) {
            common::TraceCaughtException("the next melody");
        }
    });
    return true;
}

void MusicPlayer::NextMelody() {
    CloseMusic();
    if (!ownPlaylist_) {
        // Built-in melodies are temporary extracts and go once they are done; files of the own
        // playlist belong to the user and stay.
        DeleteTempFile(melodyFile_);
        melodyFile_.clear();
    }
    if (const std::optional<int> next = order_.Advance()) LoadMelody(*next);
}

void MusicPlayer::CloseMusic() {
    musicDevice_ = 0;
    music_.Close();
}

void MusicPlayer::LoadMelody(int index) {
    if (index < 0) return;
    if (ownPlaylist_) {
        if (size_t(index) >= ownFiles_.size()) return;
        const common::FilePath file(win::AnsiToWide(ownFiles_[size_t(index)]));
        if (ownFiles_[size_t(index)].empty() || !FileExists(file)) {
            common::DebugOutput("own playlist entry " + std::to_string(index) + " is missing; the music stops");
            return;
        }
        PlayMelodyFile(file);
        return;
    }
    if (size_t(index) >= melodies_.size()) return;
    const size_t record = melodies_[size_t(index)];
    CloseMusic();
    melodyFile_ = package::TempFilePath(package::GetTempFolder(),
                                        package::MelodyFileName(run_.package.MelodyInfos[record].Ext));
    package::ExtractPackageData(programPath_, melodyFile_, package::MelodyEntry(run_.package, record));
    PlayMelodyFile(melodyFile_);
}

void MusicPlayer::PlayMelodyFile(const common::FilePath& file, long fromMs) {
    CloseMusic();
    // While paused nothing opens; the file waits in resumeFile_.
    if (paused_) {
        resumeFile_ = file;  // Resume plays it from its start
        resumeAtMs_ = 0;
        resumeAfterEnd_ = false;
        return;
    }
    std::wstring error;
    if (!music_.Open(file, nullptr, &error)) {
        common::DebugOutput("melody " + Narrow(file.wstring()) + " does not open: " + Narrow(error));
        return;
    }
    // Known before the play starts, so that its notification is recognised.
    musicDevice_ = music_.DeviceId();
    playingFile_ = file;
    std::wstring from;
    // Milliseconds are set only when a start position is given. If that fails, the melody plays
    // from its start rather than from a position in another unit.
    if (fromMs > 0 && music_.Send(L"set", L"time format milliseconds") == 0)
        from = L"from " + std::to_wstring(fromMs) + L" ";
    // "notify" makes window_ receive MM_MCINOTIFY when the play ends.
    if (const MCIERROR r = music_.Send(L"play", from + L"notify", window_)) {
        common::DebugOutput("melody " + Narrow(file.wstring()) + " does not play: " + Narrow(MciErrorText(r)));
    }
}

void MusicPlayer::Pause() {
    if (mute_ || stopped_) return;
    media_.Post([this] {
        // std::exchange marks the player paused and reports whether it already was, so a second
        // Pause keeps the first position.
        if (std::exchange(paused_, true) || !music_.IsOpen()) return;
        std::wstring position;
        resumeAtMs_ = 0;
        if (music_.Send(L"set", L"time format milliseconds") == 0 &&
            music_.Send(L"status", L"position", nullptr, &position) == 0)
            resumeAtMs_ = std::wcstol(position.c_str(), nullptr, 10);
        std::wstring length;
        // A melody that has played to its end waits only for its completion, which the close
        // cuts off: the next one follows on waking instead.
        resumeAfterEnd_ = music_.Send(L"status", L"length", nullptr, &length) == 0 &&
                          resumeAtMs_ >= std::wcstol(length.c_str(), nullptr, 10);
        resumeFile_ = playingFile_;
        CloseMusic();
    });
}

void MusicPlayer::Resume() {
    if (mute_ || stopped_) return;
    media_.Post([this] {
        paused_ = false;
        if (resumeFile_.empty() || stopped_) return;
        // resumeFile_ is emptied, so a second Resume does nothing.
        const common::FilePath file = std::exchange(resumeFile_, {});
        try {
            if (resumeAfterEnd_) {
                NextMelody();
            } else {
                PlayMelodyFile(file, resumeAtMs_);
            }
        } catch (...) {
            common::TraceCaughtException("the music going on");
        }
    });
}

void MusicPlayer::LoadEnterSound(int index) {
    if (mute_ || stopped_) return;
    media_.Post([this, index] {
        if (!stopped_) PlayEnterSound(index);
    });
}

void MusicPlayer::PlayEnterSound(int index) {
    const std::vector<package::TSCSoundInfo>& sounds = run_.package.SoundInfos;
    if (index < 0 || size_t(index) >= sounds.size()) return;
    try {
        enterSound_.Close();
        DeleteTempFile(enterFile_);
        // The old extract is deleted before the new path is chosen, and any file already at the
        // new path after, so extraction starts with nothing there.
        enterFile_ = package::TempFilePath(package::GetTempFolder(), package::SoundFileName(sounds[size_t(index)].Ext));
        DeleteTempFile(enterFile_);
        package::ExtractPackageData(programPath_, enterFile_, package::SoundEntry(run_.package, size_t(index)));
        std::wstring error;
        if (!enterSound_.Open(enterFile_, nullptr, &error)) {
            common::DebugOutput("enter sound " + std::to_string(index) + " does not open: " + Narrow(error));
            return;
        }
        // Played without notify, so its end sends nothing to the main window.
        if (const MCIERROR r = enterSound_.Send(L"play"))
            common::DebugOutput("enter sound " + std::to_string(index) + " does not play: " + Narrow(MciErrorText(r)));
    } catch (...) {
        common::TraceCaughtException("enter sound " + std::to_string(index));
    }
}

void MusicPlayer::Stop() {
    // Set before the wait, so notifications and jobs arriving meanwhile do nothing.
    stopped_ = true;
    // Waited for: the files go with the devices, before the show's end goes on.
    media_.Run([this] {
        CloseMusic();
        if (!ownPlaylist_) DeleteTempFile(melodyFile_);
        enterSound_.Close();
        DeleteTempFile(enterFile_);
    });
}

void MusicPlayer::DeleteCurrentMelodyFile() {
    // Run rather than Post: the caller goes on only after the file is deleted.
    media_.Run([this] {
        if (!ownPlaylist_) DeleteTempFile(melodyFile_);
    });
}

}  // namespace saver
