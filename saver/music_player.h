#pragma once
// The music of the show and the items' enter sounds, each on an MCI device of its own so both play
// at once. The playlist (the package's melodies or the user's own files) is prepared while the run
// is read; the music starts with the show and moves on at each successful completion, which the
// main window receives (MM_MCINOTIFY) and hands over. Every playback error is swallowed with a
// trace: the music simply stops there. The sounds are extracted and their devices opened, started
// and closed on a media thread, in the order they are asked for; only the end of the show waits
// for it.

#include <windows.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "common/files/file_path.h"
#include "common/playlist/playlist_order.h"
#include "common/random.h"
#include "saver/mci_device.h"
#include "saver/media_thread.h"
#include "saver/run_config.h"

namespace saver {

class MusicPlayer {
public:
    // Prepares the playlist: the package's melodies, or the user's own list (read from the
    // registry) when the run uses it; cut to one random entry when PlayOneRandom asks. `window`
    // receives the completion notifications. `run` must outlive the player.
    MusicPlayer(HWND window, const RunConfig& run, common::FilePath programPath);
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // The start of the show: the first melody unless Mute.
    void StartMusic();

    // MM_MCINOTIFY of the main window. Only a successful completion of the music device moves
    // the playlist on. False when the message is not the music's.
    bool SndPlayNotify(WPARAM result, LPARAM deviceId);

    // Plays enter sound `index` once, cutting off the one before (nothing when Mute).
    void LoadEnterSound(int index);

    // The end of the show: no further notification acted on, both devices closed, their
    // temporary files deleted.
    void Stop();

    // While the display is off: the melody holds where it is (its device closed: an open sound
    // device keeps the system's audio busy even when paused), and goes on from there.
    void Pause();
    void Resume();

    // The temporary file of the current built-in melody.
    void DeleteCurrentMelodyFile();

    int Count() const { return order_.Count(); }

private:
    // On the media thread.
    void LoadMelody(int index);
    // From `fromMs` milliseconds into the file.
    void PlayMelodyFile(const common::FilePath& file, long fromMs = 0);
    void PlayEnterSound(int index);
    void CloseMusic();
    // The current melody is done: its file goes and the playlist moves on.
    void NextMelody();

    HWND window_;
    const RunConfig& run_;
    common::FilePath programPath_;
    bool mute_;
    bool ownPlaylist_;
    std::vector<size_t> melodies_;       // the built-in playlist: indices of melody records
    std::vector<std::string> ownFiles_;  // the user's own playlist
    common::SeededRandom random_;
    playlist::PlaylistOrder order_;     // the media thread's once the show starts
    std::atomic<bool> stopped_ = false;
    // The media thread's: while paused a melody that starts waits too; the one to go on with.
    bool paused_ = false;
    common::FilePath playingFile_;  // of the open music device
    common::FilePath resumeFile_;
    long resumeAtMs_ = 0;
    bool resumeAfterEnd_ = false;  // it had played to its end: the next one follows
    std::atomic<UINT> musicDevice_ = 0;  // the open music device, for its notifications; 0: none
    // The media thread's:
    MciDevice music_;                   // SndPlay
    MciDevice enterSound_;              // EnterSndPlay
    common::FilePath melodyFile_;  // the extracted built-in melody playing or last played
    common::FilePath enterFile_;   // the extracted enter sound playing or last played
    MediaThread media_;                 // last: ends, its jobs done, before what they use goes
};

}  // namespace saver
