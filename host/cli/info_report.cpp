/*
 * Gathers what an opened placing knows of its image, layers and comps into one JSON object and
 * returns it as text. Small helpers each turn one list into an array through a shared template,
 * and the final function joins them with the plain attributes. The ordered JSON type keeps the
 * keys in the order written here.
 */
#include "host/cli/info_report.h"

#include <nlohmann/json.hpp>

namespace gvf::host {
namespace {

using JSON = nlohmann::ordered_json;

template <class Describe>
JSON ArrayOf(size_t count, Describe describe) {
  // Started as an explicit array so that an empty list prints as [] and not as null.
  JSON array = JSON::array();
  for (size_t index = 0; index < count; ++index) array.push_back(describe(index));
  return array;
}

JSON ExtraPlanesOf(const ImageDescription& image) {
  return ArrayOf(image.extraPlanes.size(), [&](size_t index) {
    const auto& [name, kind] = image.extraPlanes[index];
    // Braces holding pairs that each begin with a string become a JSON object, not an array of
    // arrays.
    return JSON{{"name", name.GetUTF8()}, {"kind", kind}};
  });
}

JSON InksOf(const ImageDescription& image) {
  return ArrayOf(image.inks.size(), [&](size_t index) { return image.inks[index].name.GetUTF8(); });
}

JSON PathsOf(const ImageDescription& image) {
  return ArrayOf(image.paths.size(), [&](size_t index) {
    return JSON{{"id", image.paths[index].id}, {"name", image.paths[index].name.GetUTF8()}};
  });
}

JSON LayersOf(const ILayerList& layers) {
  return ArrayOf(layers.GetEntryCount(), [&](size_t index) {
    const LayerListEntry& entry = layers.GetEntry(index);
    // The printed index is the entry's own layerIndex, not its position in this array.
    return JSON{{"index", entry.layerIndex},
                {"name", entry.name.GetUTF8()},
                {"visible", entry.visible},
                {"parent", entry.parent},
                {"flags", entry.flags}};
  });
}

JSON CompsOf(const IGVFLayerCompInfo& comps) {
  return ArrayOf(comps.GetCompCount(), [&](size_t index) {
    // Here index is a position in the list, while the id printed is what a comp is chosen by.
    return JSON{{"id", comps.GetCompID(index)},
                {"name", comps.GetCompName(index).GetUTF8()},
                {"comment", comps.GetCompComment(index).GetUTF8()}};
  });
}

}  // namespace

std::string InfoReport(const Placing& placing) {
  const ImageDescription& image = placing.GetImage();
  const JSON report = {{"width", image.width},
                       {"height", image.height},
                       {"planes", image.planes},
                       {"bitsPerPlane", image.bitsPerPlane},
                       {"colorModel", image.colorModel},
                       {"resolution", image.horizontalResolution},
                       {"extraPlanes", ExtraPlanesOf(image)},
                       {"inks", InksOf(image)},
                       {"paths", PathsOf(image)},
                       {"layers", LayersOf(placing.GetLayers())},
                       {"comps", CompsOf(placing.GetComps())},
                       {"lastAppliedComp", placing.GetComps().GetLastAppliedComp()}};
  // Indents by two spaces and adds no final newline. The library throws on text that is not valid
  // UTF-8.
  return report.dump(2);
}

}  // namespace gvf::host
