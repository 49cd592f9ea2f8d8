// The thumbnail that a written layered document keeps, as a picture.

#pragma once

#include <string>

#include "samples/edit/edit_session.h"

namespace gvf::edit {

// Reads the thumbnail back from the file at `document`, as the format library would, through the
// JPEG side's thumbnail format. Throws EditError, which calls the document `name`, when it has
// none.
EditSession::Composite ReadThumbnailPicture(const std::string& document, const std::string& name);

}  // namespace gvf::edit
