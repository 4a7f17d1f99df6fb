#pragma once
// Fills in the captions the manifest writes as templates, item by item, from what each file says
// about itself.

#include "tools/scrpack/manifest/caption_template.h"
#include "tools/scrpack/manifest/manifest.h"
#include "tools/scrpack/manifest/photo_date.h"

namespace scrpack {

// Every item with a caption template gets its caption in the package's code page. Characters the
// page cannot hold are written as "?" and a caption past the field's 251 characters is cut; each
// of the two is reported once, in `m.warnings`.
void FillCaptions(Manifest& m, const DateNames& names, const common::CodePage& page, PhotoFacts& facts);

}  // namespace scrpack
