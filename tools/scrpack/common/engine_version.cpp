/*
 * Writes a found program's version resource as a small JSON object, or null with the reason, and
 * returns scrpack's own version from project_version.h.
 */
#include "engine_version.h"

#include "project_version.h"

namespace scrpack {

namespace {

// A missing string entry becomes an empty string, so product and description are both written
// whenever a version was found.
std::string StringOrEmpty(const version::VersionInfo& info, const char* name) {
    const auto it = info.strings.find(name);
    return it == info.strings.end() ? std::string() : it->second;
}

}  // namespace

void JsonVersion(JsonWriter& w, const version::VersionLookup& lookup) {
    w.BeginObject();
    w.Key("version");
    if (lookup.status == version::VersionStatus::Found) {
        w.String(lookup.info.ProductVersionText());
        w.Key("product");
        w.String(StringOrEmpty(lookup.info, "ProductName"));
        w.Key("description");
        w.String(StringOrEmpty(lookup.info, "FileDescription"));
    } else {
        w.Null();
        w.Key("note");
        w.String(version::DescribeVersion(lookup));
    }
    w.EndObject();
}

const char* OwnVersion() { return PROJECT_VERSION_TEXT; }

}  // namespace scrpack
