#pragma once
// The subcommands of scrpack. Each lives in its own file and adds itself, with its options and
// --help, to the application; main.cpp lists them.

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <string>

namespace scrpack {

// What the chosen subcommand reports back to main.
struct Outcome {
    int status = 0;
};

using AddCommandFn = void (*)(CLI::App& app, Outcome& outcome);

void AddBuildCommand(CLI::App& app, Outcome& outcome);
void AddInspectCommand(CLI::App& app, Outcome& outcome);
void AddExtractCommand(CLI::App& app, Outcome& outcome);
void AddRenderCommand(CLI::App& app, Outcome& outcome);
void AddInitCommand(CLI::App& app, Outcome& outcome);
void AddSchemaCommand(CLI::App& app, Outcome& outcome);
void AddSetupCommand(CLI::App& app, Outcome& outcome);
void AddStudioCommand(CLI::App& app, Outcome& outcome);

// Prints "scrpack: error: <message>" to stderr and marks the outcome failed.
void ReportError(Outcome& outcome, const std::string& message);

// ReportError for a caught failure; a command stopped by Ctrl+C exits with 130, as shells report a
// program that SIGINT ended.
void ReportFailure(Outcome& outcome, const std::exception& failure);

// The message for a --code-page this tool does not know.
std::string CodePageProblem(int codePage);

// Prints "scrpack: note: <text>" to stderr.
void Note(const std::string& text);

}  // namespace scrpack
