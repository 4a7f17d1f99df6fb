// terminate_probe: ends the way a program of ours ends when an exception escapes.
//   terminate_probe throw       a std::runtime_error leaves a noexcept function
//   terminate_probe terminate   std::terminate() with no exception
// Anything else: exit code 2.

#include <cstring>
#include <exception>
#include <stdexcept>

namespace {

[[noreturn]] void ThrowRuntimeError() { throw std::runtime_error("the package could not be read"); }

void EscapeNoexcept() noexcept { ThrowRuntimeError(); }

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "throw") == 0) EscapeNoexcept();
    if (argc == 2 && std::strcmp(argv[1], "terminate") == 0) std::terminate();
    return 2;
}
