/*
 * Registers the schema subcommand, whose callback writes the manifest's JSON Schema to stdout as
 * raw bytes, with no newline added after it.
 */
#include <cstdio>

#include "commands.h"
#include "tools/scrpack/manifest/manifest_schema.h"

namespace scrpack {

void AddSchemaCommand(CLI::App& app, Outcome&) {
    CLI::App* cmd = app.add_subcommand(
        "schema", "Print a JSON Schema of the manifest, for editors that complete and check TOML keys");
    cmd->callback([] {
        const std::string schema = ManifestJsonSchema();
        std::fwrite(schema.data(), 1, schema.size(), stdout);
    });
}

}  // namespace scrpack
