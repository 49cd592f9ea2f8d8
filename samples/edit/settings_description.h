// The web output settings of a document as JSON, for gvf-edit's description.

#pragma once

#include <nlohmann/json.hpp>

#include "web/data/image_doc_data.h"

namespace gvf::edit {

// "outputSettings" and "optimization": the page settings and each slice group's target settings,
// as the web data holds them after the edits and a layered file of the document reads them back.
nlohmann::ordered_json DescribeWebSettings(const CImageDocData& webData);

}  // namespace gvf::edit
