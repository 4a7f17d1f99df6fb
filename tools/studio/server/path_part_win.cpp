#include "path_part.h"

#include <algorithm>
#include <cwctype>

namespace studio {

// NTFS and FAT names ignore letter case; canonical() keeps whatever case the caller wrote for
// parts it could not look up, so both sides are folded.
bool SamePathPart(const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::wstring& x = a.native();
    const std::wstring& y = b.native();
    return x.size() == y.size() &&
           std::equal(x.begin(), x.end(), y.begin(), [](wchar_t p, wchar_t q) { return std::towlower(p) == std::towlower(q); });
}

}  // namespace studio
