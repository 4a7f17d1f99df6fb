// scrpack: builds screen savers from a manifest, inspects them, extracts their entries and renders
// their frames and effects.

#include <cstdio>
#include <exception>
#include <vector>

#include "args.h"
#include "commands.h"
#include "common/codepage/code_page.h"
#include "tools/scrpack/common/engine_version.h"
#include "tools/scrpack/common/errors.h"

namespace scrpack {

void Note(const std::string& text) { std::fprintf(stderr, "scrpack: note: %s\n", text.c_str()); }

void ReportError(Outcome& outcome, const std::string& message) {
    std::fprintf(stderr, "scrpack: error: %s\n", message.c_str());
    outcome.status = 1;
}

void ReportFailure(Outcome& outcome, const std::exception& failure) {
    ReportError(outcome, failure.what());
    constexpr int kInterruptedStatus = 130;
    if (dynamic_cast<const BuildInterrupted*>(&failure)) outcome.status = kInterruptedStatus;
}

std::string CodePageProblem(int codePage) {
    return "--code-page " + std::to_string(codePage) + " is not one of " + common::CodePage::KnownNumbersText();
}

namespace {

constexpr AddCommandFn kCommands[] = {AddInitCommand,    AddBuildCommand,  AddInspectCommand, AddExtractCommand,
                                      AddRenderCommand, AddSchemaCommand, AddSetupCommand, AddStudioCommand};

}  // namespace

}  // namespace scrpack

int main(int argc, char** argv) {
    using namespace scrpack;
    CLI::App app{"scrpack: builds screen savers from a manifest, inspects them, extracts their entries and renders their frames"};
    app.set_version_flag("--version", std::string("scrpack ") + OwnVersion(), "Print the version and exit");
    app.require_subcommand(1);
    Outcome outcome;
    for (AddCommandFn add : kCommands) add(app, outcome);

    std::vector<std::string> args = Utf8Arguments(argc, argv);
    // Double-clicked, with no terminal to type a command in: the studio is the way in.
    const bool doubleClicked = args.size() == 1 && HasOwnConsole();
    if (doubleClicked) args.push_back("studio");
    std::vector<const char*> pointers;
    for (const std::string& a : args) pointers.push_back(a.c_str());
    try {
        app.parse(int(pointers.size()), pointers.data());
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    } catch (const std::exception& e) {
        ReportError(outcome, e.what());
    }
    if (doubleClicked && outcome.status != 0) {
        // The console closes with the program: keep the message readable.
        std::fprintf(stderr, "Press Enter to close this window.\n");
        std::getchar();
    }
    return outcome.status;
}
