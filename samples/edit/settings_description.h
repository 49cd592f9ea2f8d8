// The web output settings of a document as JSON, for gvf-edit's description.

#pragma once

#include <nlohmann/json.hpp>

#include "format/resources/image_resource_set.h"

namespace gvf::edit {

// "outputSettings" and "optimization": the page settings and each slice group's target settings.
nlohmann::ordered_json DescribeWebSettings(const ImageResourceSet& resources);

}  // namespace gvf::edit
