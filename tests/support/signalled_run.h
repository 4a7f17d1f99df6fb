#pragma once
// Runs a program and sends it a signal once it is at work, as a user pressing Ctrl+C midway would.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace test_support {

struct SignalledRun {
    bool working = false;  // `working` turned true before the signal went
    bool exited = false;   // the program ended by itself (it handled the signal)
    int status = -1;       // its exit code then
};

// Starts `argv` (argv[0] the program), waits up to 10 s for `working` to turn true, then sends
// `signal` and waits for the end.
inline SignalledRun RunAndSignal(const std::vector<std::string>& argv, const std::function<bool()>& working, int signal) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    SignalledRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return run;
    for (int i = 0; i < 2000 && !run.working; ++i) {
        run.working = working();
        if (!run.working) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, signal);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return run;
    run.exited = WIFEXITED(status);
    run.status = run.exited ? WEXITSTATUS(status) : -1;
    return run;
}

// The id of a process that has ended and been reaped.
inline pid_t GoneProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

}  // namespace test_support
