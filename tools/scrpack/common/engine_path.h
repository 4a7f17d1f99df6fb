#pragma once
// Where scrpack finds the engine (saver.exe) when --engine is not given.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace scrpack {

// The running program's own file (empty when the system does not say).
std::filesystem::path ExecutablePath();

// Where to look, in order: beside scrpack (the Windows build puts both in build/win64/bin), then
// the Windows build tree seen from the native one (build/native/bin -> build/win64/bin), then the
// release folder's Windows programs seen from its Linux scrpack (linux/ -> windows/).
std::vector<std::filesystem::path> EngineCandidates(const std::filesystem::path& scrpackFolder);

// The first candidate that exists.
std::optional<std::filesystem::path> FindDefaultEngine();

// A program (setup.exe, saver.exe) where the engine is looked for; each place looked at is added
// to `looked` on a line of its own, for the message when none is there.
std::optional<std::filesystem::path> FindProgram(const char* fileName, std::string& looked);

}  // namespace scrpack
