/*
 * Turns a document's web settings into JSON by writing them to a temporary resource set and
 * describing what is read back from it. DescribeWebSettings drives the round trip; the helpers
 * each describe one level, from single names up to a group's target settings. The JSON type keeps
 * keys in the order of insertion, so the order of the entries in the code is the order in the
 * output.
 */
#include "samples/edit/settings_description.h"

#include <string>

#include "format/resources/image_resource_set.h"
#include "web/settings/settings_resources.h"

namespace gvf::edit {
namespace {

using JSON = nlohmann::ordered_json;

std::string Text(const UnicodeString& text) { return std::string(text.UTF8View()); }

// The name of a number in one of the target settings' enumerations; the number when it has none.
JSON EnumName(const EnumTable& table, int32_t code) {
  // The first pair with the code wins. The result is a JSON string for a known code and a JSON
  // number otherwise, so a reader of the output must accept both.
  for (const EnumPair& pair : table.pairs) {
    if (pair.code == code) return pair.name;
  }
  return code;
}

JSON Components(const FileNameComponents& components) {
  // Made an array from the start: a default JSON value is null and would stay null for a name
  // without components.
  JSON list = JSON::array();
  for (int32_t i = 0; i < components.GetCount(); ++i) {
    const uint32_t type = components.GetComponentType(i);
    // Only a user string carries text of its own; the other types are told by name. Both come out
    // as strings, so a user string spelled like a type's name looks the same in the list.
    if (type == kUserString) {
      list.push_back(Text(components.GetComponentString(i)));
    } else {
      // The table's codes are signed. A type without a name comes out as the signed number, so
      // 0xFFFFFFFF would read -1.
      list.push_back(EnumName(GetFileNameComponentTable(), static_cast<int32_t>(type)));
    }
  }
  return list;
}

JSON DescribeFileSaving(const FileSavingSettings& f) {
  return {{"nameCompatibility",
           {{"mac", f.nameCompatibility.mac},
            {"windows", f.nameCompatibility.windows},
            {"unix", f.nameCompatibility.unix}}},
          {"imageNames", Components(f.imageNameComponents)},
          {"htmlNames", Components(f.htmlNameComponents)},
          {"sliceNames", Components(f.sliceNameComponents)},
          {"copyBackground", f.copyBackground},
          {"useImageSubfolder", f.useImageSubfolder},
          {"imageSubfolder", Text(f.imageSubfolderName)},
          {"outputMultipleFiles", f.outputMultipleFiles},
          {"useLongExtensions", f.useLongExtensions},
          {"includeXMP", f.includeXMP},
          {"duplicateFileNames", f.duplicateFileNameBehavior}};
}

JSON DescribeOutput(const OutputSettings& s) {
  const HTMLSettings& h = s.html;
  // Channels have 16 bits and are cut to their high byte below: 0xFFFF becomes 255 and 0x80FF
  // becomes 128. The three numbers form a JSON array, whereas lists of key and value pairs become
  // objects.
  const RGBColor16& color = s.background.backgroundColor;
  return {{"html",
           {{"tagCase", h.tagCase},
            {"attributeCase", h.attributeCase},
            {"encoding", h.encoding},
            {"lineEndings", h.lineEndings},
            {"indent", h.indent},
            {"quoteAllAttributes", h.quoteAllAttributes},
            {"closeAllTags", h.closeAllTags},
            {"useCSS", h.useCSS},
            {"includeComments", h.includeComments},
            {"outputXHTML", h.outputXHTML},
            {"imageMapType", h.imageMapType},
            {"imageMapLocation", h.imageMapLocation},
            {"fileSaving", DescribeFileSaving(h.fileSaving)}}},
          {"background",
           {{"useImage", s.background.useImageAsBackground},
            {"colorState", s.background.backgroundColorState},
            {"color", {color.red >> 8, color.green >> 8, color.blue >> 8}},
            {"imagePath", Text(s.background.backgroundImagePath)}}},
          {"metadata",
           {{"customResources", s.metadata.addCustomIR},
            {"exif", s.metadata.addEXIF},
            {"xmp", s.metadata.addXMP}}}};
}

// Format, reduction and dither go through the name tables; the other settings are given as stored.
// Locked colours and shift entries are only counted, so two groups with different colours but
// equal counts look alike here.
JSON DescribeTarget(int32_t groupID, const TargetSettings& t) {
  JSON zones = JSON::array();
  // Every zone slot is listed, whatever it holds, so the array has the same length for each group
  // and a zone's place in it is its index.
  for (int32_t i = 0; i < ZonedInfoSet::kCount; ++i) {
    const ZonedInfo& zone = t.GetZonedInfo(i);
    zones.push_back({{"channel", zone.channelID}, {"floor", zone.floor}});
  }
  return {{"group", groupID},
          {"format", EnumName(GetFileFormatTable(), t.fileFormat)},
          {"colors", t.numColors},
          {"reduction", EnumName(GetReductionAlgorithmTable(), t.reductionAlgorithm)},
          {"dither", EnumName(GetDitherAlgorithmTable(), t.ditherAlgorithm)},
          {"ditherPercent", t.ditherPercent},
          {"transparency", t.transparency},
          {"quality", t.quality},
          {"progressive", t.progressive},
          {"interlaced", t.interlaced},
          {"lockedColors", t.colorTableControl.GetLockedColors().size()},
          {"shiftEntries", t.colorTableControl.GetShiftEntries().size()},
          {"zones", zones}};
}

}  // namespace

JSON DescribeWebSettings(const CImageDocData& webData) {
  // As a file gives them back: reading puts each group's settings into the form of their format,
  // so that the defaults of a document that names none read back as GIF.
  ImageResourceSet stored;
  // Both resources go into a local set, so the document's own data stays unchanged. Each must be
  // written before its read below.
  WriteOutputSettingsResource(stored, webData.GetOutputSettings());
  WriteOptimizationResource(stored, webData.GetOptimizationSettings());
  const COptimizationSettings optimization = ReadOptimizationResource(stored);
  // An array even when there are no groups, so that the key holds [] and not null. Groups follow
  // the order in which the settings iterate.
  JSON groups = JSON::array();
  for (const auto& [groupID, settings] : optimization) {
    groups.push_back(DescribeTarget(groupID, settings));
  }
  // The page settings are also taken from the stored resource and not from the document, so both
  // halves show the state after a round trip.
  return {{"outputSettings", DescribeOutput(ReadOutputSettingsResource(stored))},
          {"optimization", groups}};
}

}  // namespace gvf::edit
