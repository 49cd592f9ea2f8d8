// The thumbnail that a written layered document keeps, as a picture.

#pragma once

#include <string>

#include "samples/edit/edit_session.h"

namespace gvf::edit {

// Reads the thumbnail back from the file at `document`, as the format library would, through the
// JPEG side's thumbnail format, and shows it in sRGB: it holds the colours of `session`'s document,
// which wrote it, and goes through that document's colour profile as its composite does. A
// duotone document's thumbnail holds its grays without the inks, as the core makes it, and is shown
// as a gray document's is. The core turns other modes into RGB for a thumbnail, which is shown as
// it is. Throws EditError, which calls the document `name`, when it has none.
EditSession::Composite ReadThumbnailPicture(const std::string& document, const std::string& name,
                                            EditSession& session);

}  // namespace gvf::edit
