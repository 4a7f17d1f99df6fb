/*
 * Names and finds the unfinished outputs and work folders of a target, which sit beside it.
 * PartPath builds the name as target name, ".part-", the current process id, "-" and a tag.
 * PartWriter reverses that and recovers the id only from names of that exact shape.
 * SweepStaleParts lists the target's folder and uses PartWriter and the `running` probe to choose
 * the parts to delete: those whose writer is neither this process nor still alive. It deletes them
 * only after the listing is done, and reports each as removed or failed.
 */
#include "part_files.h"

#include <charconv>
#include <system_error>

#include "paths.h"

namespace scrpack {

namespace {

constexpr std::string_view kPart = ".part-";

}  // namespace

std::filesystem::path PartPath(const std::filesystem::path& target, std::string_view tag) {
    std::filesystem::path name = target.filename();
    // Appending to the filename keeps the whole target name as the prefix, so "Show.scr" gives
    // "Show.scr.part-4711-83625". That prefix is what PartWriter matches.
    name += std::string(kPart) + std::to_string(CurrentProcessId()) + "-" + std::string(tag);
    return target.parent_path() / name;
}

std::optional<uint64_t> PartWriter(std::string_view name, std::string_view targetName) {
    // There must be at least one character after the ".part-" prefix. An empty target name would
    // make every name starting with ".part-" match, so it is refused.
    if (targetName.empty() || name.size() <= targetName.size() + kPart.size()) return std::nullopt;
    if (name.substr(0, targetName.size()) != targetName || name.substr(targetName.size(), kPart.size()) != kPart) {
        return std::nullopt;
    }
    // For "Show.scr.part-4711-83625" and target "Show.scr", rest is "4711-83625". from_chars stops
    // at the '-' and returns 4711. "Show.scr.part-4711" has nothing after the digits and yields
    // nullopt.
    const std::string_view rest = name.substr(targetName.size() + kPart.size());
    uint64_t id = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), id);
    // The id ends in '-' and a tag; a bare number is the random name older versions used.
    if (ec != std::errc() || end == rest.data() || end == rest.data() + rest.size() || *end != '-') return std::nullopt;
    return id;
}

SweptParts SweepStaleParts(const std::filesystem::path& target, ProcessRunningFn running) {
    SweptParts swept;
    // A bare file name has an empty parent, so the current folder is listed instead. The empty
    // path cannot be iterated.
    const std::filesystem::path folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    const std::string targetName = PathToUtf8(target.filename());
    const uint64_t self = CurrentProcessId();
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return swept;  // the output's own check reports a folder that cannot be read
    std::vector<std::filesystem::path> stale;
    // increment(ec) reports a failure through ec instead of throwing. The break keeps the parts
    // already collected, and those are still removed below.
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const std::optional<uint64_t> writer = PartWriter(PathToUtf8(it->path().filename()), targetName);
        // The && order means `running` is never asked about this process's own id. The path is
        // rebuilt from the target's parent, so for a bare target it stays relative like the
        // target.
        if (writer && *writer != self && !running(*writer)) stale.push_back(target.parent_path() / it->path().filename());
    }
    // Removal waits until the listing has ended, so the iterator never walks a folder that is
    // changing under it. remove_all takes both part files and work folders.
    for (const std::filesystem::path& part : stale) {
        std::error_code removeError;
        std::filesystem::remove_all(part, removeError);
        if (removeError) {
            swept.failed.push_back(PathToUtf8(part) + ": " + removeError.message());
        } else {
            swept.removed.push_back(part);
        }
    }
    return swept;
}

}  // namespace scrpack
