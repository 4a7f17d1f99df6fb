/*
 * Function-local statics give the process one mode-flags object and one package, each built on its
 * first call.
 */
#include "saver/globals.h"

namespace saver {

ModeFlags& Modes() {
    static ModeFlags flags;
    return flags;
}

package::Package& PackageData() {
    static package::Package data;
    return data;
}

}  // namespace saver
