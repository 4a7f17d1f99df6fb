#include "saver/weblinks.h"

#include <shellapi.h>

#include "common/weblink/weblink.h"
#include "win/strings.h"

namespace saver {

bool OpenWebAddress(const std::string& address, HWND parent, int show) {
    if (!weblink::IsWebAddress(address)) return false;
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(parent, nullptr, win::AnsiToWide(address).c_str(), nullptr, nullptr, show));
    return result > 32;
}

}  // namespace saver
