/*
 * Translates key names between words and four-character codes through one sorted constant table.
 * NormalizeActionKey is the centre: it looks a word up, builds the underscore form of a hit with
 * KeyFromCode, and passes other keys through, so comparing normalised keys compares keys
 * regardless of spelling. MakeKeyFromName, IsCodeForm and CodeOfCodeForm work on the text of a
 * name alone and don't consult the table. There is no mutable state, so the functions can be
 * called in any order.
 */
#include "streams/descriptors/key_codes.h"

#include <algorithm>
#include <iterator>

#include "foundation/bytes/four_cc.h"

namespace gvf {
namespace {

// The underscore and the four characters of the code.
constexpr size_t kCodeFormLength = 5;

// `name` is what the search orders by. `code` must not be 0, because CodeForName returns 0 for a
// miss.
struct KeyCode {
  std::string_view name;
  uint32_t code;
};

// In byte order of the names. Several names may share a code. A word that is not here is written to
// files as a word, so adding one changes the files.
constexpr KeyCode kKeyCodeTable[] = {
    {"128BitFloatingPoint", FourCC("ldbl")},
    {"ID", FourCC("Idnt")},
    {"JPEG", FourCC("JPEG")},
    {"adaptive", FourCC("Adpt")},
    {"addNoise", FourCC("AdNs")},
    {"amount", FourCC("Amnt")},
    {"angle", FourCC("Angl")},
    {"angleUnit", FourCC("#Ang")},
    {"background", FourCC("Bckg")},
    {"bevelEmbossStyle", FourCC("BESl")},
    {"bevelTechnique", FourCC("bvlT")},
    {"blendMode", FourCC("BlnM")},
    {"blendRange", FourCC("Blnd")},
    {"blue", FourCC("Bl  ")},
    {"blurEvent", FourCC("Blr ")},
    {"blurMore", FourCC("BlrM")},
    {"boolean", FourCC("bool")},
    {"bottom", FourCC("Btom")},
    {"cellSize", FourCC("ClSz")},
    {"center", FourCC("Cntr")},
    {"channel", FourCC("Chnl")},
    {"char", FourCC("TEXT")},
    {"color", FourCC("Clr ")},
    {"colorTable", FourCC("ClrT")},
    {"colors", FourCC("Clrs")},
    {"continuity", FourCC("Cnty")},
    {"contourEdge", FourCC("CntE")},
    {"copy", FourCC("Cpy ")},
    {"curve", FourCC("Crv ")},
    {"curvePoint", FourCC("CrPt")},
    {"custom", FourCC("Cstm")},
    {"darkenOnly", FourCC("DrkO")},
    {"densityUnit", FourCC("#Rsl")},
    {"despeckle", FourCC("Dspc")},
    {"diffuse", FourCC("Dfs ")},
    {"diffuseMode", FourCC("DfsM")},
    {"diffusion", FourCC("Dfsn")},
    {"distance", FourCC("Dstn")},
    {"distanceUnit", FourCC("#Rlt")},
    {"distribution", FourCC("Dstr")},
    {"dustAndScratches", FourCC("DstS")},
    {"edge", FourCC("Edg ")},
    {"emboss", FourCC("Embs")},
    {"enumerated", FourCC("enum")},
    {"expand", FourCC("Expn")},
    {"facet", FourCC("Fct ")},
    {"fill", FourCC("Fl  ")},
    {"fillMode", FourCC("FlMd")},
    {"findEdges", FourCC("FndE")},
    {"floatType", FourCC("doub")},
    {"floatUnit", FourCC("UntF")},
    {"fragment", FourCC("Frgm")},
    {"gaussianBlur", FourCC("GsnB")},
    {"gradientType", FourCC("GrdT")},
    {"green", FourCC("Grn ")},
    {"height", FourCC("Hght")},
    {"highPass", FourCC("HghP")},
    {"horizontal", FourCC("Hrzn")},
    {"image", FourCC("Img ")},
    {"integer", FourCC("long")},
    {"layerID", FourCC("LyrI")},
    {"layerName", FourCC("LyrN")},
    {"left", FourCC("Left")},
    {"level", FourCC("Lvl ")},
    {"lightenOnly", FourCC("LghO")},
    {"longInteger", FourCC("long")},
    {"macintoshSystem", FourCC("McnS")},
    {"matrix", FourCC("Mtrx")},
    {"matteColor", FourCC("MttC")},
    {"matteTechnique", FourCC("BETE")},
    {"maximum", FourCC("Mxm ")},
    {"median", FourCC("Mdn ")},
    {"message", FourCC("Msge")},
    {"middle", FourCC("Mddl")},
    {"minimum", FourCC("Mnm ")},
    {"mode", FourCC("Md  ")},
    {"monochromatic", FourCC("Mnch")},
    {"mosaic", FourCC("Msc ")},
    {"motionBlur", FourCC("MtnB")},
    {"name", FourCC("Nm  ")},
    {"noise", FourCC("Nose")},
    {"none", FourCC("None")},
    {"noneUnit", FourCC("#Nne")},
    {"normal", FourCC("Nrml")},
    {"null", FourCC("null")},
    {"object", FourCC("Objc")},
    {"offset", FourCC("Ofst")},
    {"opacity", FourCC("Opct")},
    {"optimized", FourCC("Optm")},
    {"pattern", FourCC("Ptrn")},
    {"percentUnit", FourCC("#Prc")},
    {"perceptual", FourCC("Perc")},
    {"pixelsUnit", FourCC("#Pxl")},
    {"point16", FourCC("Pnt1")},
    {"polygon", FourCC("Plgn")},
    {"position", FourCC("Pstn")},
    {"quality", FourCC("Qlty")},
    {"radius", FourCC("Rds ")},
    {"rawData", FourCC("tdta")},
    {"rect16", FourCC("Rct1")},
    {"rectangle", FourCC("Rctn")},
    {"red", FourCC("Rd  ")},
    {"repeat", FourCC("Rpt ")},
    {"right", FourCC("Rght")},
    {"sInt32", FourCC("long")},
    {"scale", FourCC("Scl ")},
    {"selective", FourCC("Sele")},
    {"shape", FourCC("Shp ")},
    {"shapeCurveType", FourCC("ShpC")},
    {"shapingCurve", FourCC("ShpC")},
    {"sharpen", FourCC("Shrp")},
    {"sharpenEdges", FourCC("ShrE")},
    {"sharpenMore", FourCC("ShrM")},
    {"target", FourCC("null")},
    {"textType", FourCC("TEXT")},
    {"threshold", FourCC("Thsh")},
    {"top", FourCC("Top ")},
    {"traceContour", FourCC("TrcC")},
    {"transparency", FourCC("Trns")},
    {"true", FourCC("true")},
    {"type", FourCC("Type")},
    {"uniformDistribution", FourCC("Unfr")},
    {"unsharpMask", FourCC("UnsM")},
    {"upper", FourCC("Upr ")},
    {"valueList", FourCC("VlLs")},
    {"vertical", FourCC("Vrtc")},
    {"visible", FourCC("Vsbl")},
    {"windowsSystem", FourCC("WndS")},
    {"wrap", FourCC("Wrp ")},
    {"zoomOut", FourCC("ZmOt")},
};
// FindCodeEntry searches by halves, so an entry out of place could make lookups miss. Here it
// stops the build instead. Byte order puts digits and capitals before small letters, which is why
// "ID" precedes "adaptive" and "sInt32" precedes "scale".
static_assert(std::ranges::is_sorted(kKeyCodeTable, {}, &KeyCode::name));

// The search returns the first entry that is not less than `name`, which may be the end or just a
// neighbour, so both have to be ruled out. For "blur" it lands on "blurEvent", and the result is
// null.
const KeyCode* FindCodeEntry(std::string_view name) {
  const KeyCode* entry = std::ranges::lower_bound(kKeyCodeTable, name, {}, &KeyCode::name);
  return entry != std::end(kKeyCodeTable) && entry->name == name ? entry : nullptr;
}

}  // namespace

// The match is exact, so a name already in code form, such as "_Opct", gives 0 like any unlisted
// word.
uint32_t CodeForName(std::string_view name) {
  const KeyCode* entry = FindCodeEntry(name);
  return entry ? entry->code : 0;
}

bool HasCodeForName(std::string_view name) { return CodeForName(name) != 0; }

// 'Rd  ' becomes "_Rd__". The underscores keep trailing spaces visible in the name, and
// CodeOfCodeForm turns them back. For a negative char the widened upper bits are kept by
// SpaceToUnderscore and dropped by the cast, so the byte comes through unchanged.
ActionKey KeyFromCode(uint32_t code) {
  std::string name = '_' + FourCCToString(code);
  for (char& character : name) character = static_cast<char>(SpaceToUnderscore(character));
  return ActionKey::Transient(name.c_str());
}

ActionKey KeyFromName(const char* name) { return NormalizeActionKey(name); }

// The null key is returned as it is, before its name is asked for. Normalising twice changes
// nothing more: "opacity" gives "_Opct", which is not in the table and so stays.
ActionKey NormalizeActionKey(ActionKey key) {
  const uint32_t code = key.IsNull() ? 0 : CodeForName(key.GetName());
  return code != 0 ? KeyFromCode(code) : key;
}

// Different words that share a code count as the same key: "char" and "textType" both normalise to
// "_TEXT".
bool SameActionKey(ActionKey a, ActionKey b) {
  return NormalizeActionKey(a) == NormalizeActionKey(b);
}

// "|Mltp" becomes "_Mltp", while a longer name that starts with '|' is kept. The length is tested
// first, so front() is not called on an empty name.
ActionKey MakeKeyFromName(std::string name) {
  if (name.size() == kCodeFormLength && name.front() == '|') name.front() = '_';
  return ActionKey::Transient(name.c_str());
}

// Judges by shape only: "_warm" passes although no table entry has that code.
bool IsCodeForm(std::string_view name) {
  return name.size() == kCodeFormLength && name.front() == '_';
}

// The name must not be empty, since substr(1) would throw. The first character ends up in the
// highest byte: "_Rd__" gives 0x52642020. Every later underscore is read as a space, so a code
// with a real underscore does not survive the trip through its code form.
uint32_t CodeOfCodeForm(std::string_view name) {
  uint32_t code = 0;
  for (const char character : name.substr(1)) {
    // The cast to an unsigned byte keeps characters from 0x80 up from being sign-extended over the
    // bytes already gathered.
    code = code << 8 | static_cast<uint8_t>(character == '_' ? ' ' : character);
  }
  return code;
}

}  // namespace gvf
