/*
 * Holds the constant tables that describe the plug-in to the host: its implementations, its
 * classes, its error rows and its translated texts. An error passes through several of them: the
 * low byte of its code picks a row, the row gives a key, and the string table of the chosen
 * language turns the key into the text. FilterResources returns one object that ties the tables
 * together, and PlugIn::GetResources passes it on.
 */
#include "plugin/shell/resources.h"

#include "host/sdk/image_read_format.h"
#include "host/sdk/services.h"
#include "plugin/shell/identifiers.h"

namespace gvf {
namespace {

// --- Classes

constexpr ImplementationID kImplementations[] = {kReadFormatServiceImpl, kReadFormatInfoImpl,
                                                 kReadFormatImpl, kErrorStringServiceImpl,
                                                 kLayerCompInfoImpl};

// What the host contributes to the plug-in's classes.
constexpr ImplementationID kHostLayerListImpl = 0x177a;
// These host implementations are only named in the class bindings below. They stay out of
// kImplementations, which lists what the plug-in itself registers.
constexpr ImplementationID kHostErrorStringProviderImpl = 0x189;
constexpr ImplementationID kHostStringRegisterImpl = 0x188;
constexpr ImplementationID kHostStringRegisterProviderImpl = 0x186;
constexpr InterfaceID kStringRegisterInterface = 0x162;

// Each row binds an interface to the code that serves it, and together the rows make one object.
// GVImageReadFormatInfo relies on this when it asks itself for ILayerList: without the host's
// layer list here it would find no list to store or load.
constexpr InterfaceBinding kReadFormatClass[] = {
    {IZ9ServiceProvider::kID, kReadFormatServiceImpl},
    {IImageReadFormatInfo::kID, kReadFormatInfoImpl},
    {IImageReadFormat::kID, kReadFormatImpl},
    {ILayerList::kID, kHostLayerListImpl},
    {IGVFLayerCompInfo::kID, kLayerCompInfoImpl},
};
// The text lookup is the plug-in's own, which cuts a code down to its low byte, while the service
// provider beside it comes from the host.
constexpr InterfaceBinding kErrorStringClass[] = {
    {IErrorStringService::kID, kErrorStringServiceImpl},
    {IZ9ServiceProvider::kID, kHostErrorStringProviderImpl},
};
// Both parts are the host's, so this class needs no record in implementations.cpp.
constexpr InterfaceBinding kStringRegisterClass[] = {
    {kStringRegisterInterface, kHostStringRegisterImpl},
    {IZ9ServiceProvider::kID, kHostStringRegisterProviderImpl},
};
// One binding shared by four host classes in kClasses, so that their objects offer the layer comp
// information too. The read format class carries the same binding in its own list.
constexpr InterfaceBinding kCompInfoAddition[] = {{IGVFLayerCompInfo::kID, kLayerCompInfoImpl}};

using enum ClassTableEntry::Kind;

// Class ids are numbered apart from implementation ids: 0x9203 is the error string class here, but
// the read format's implementation in identifiers.h. The first three rows define classes of the
// plug-in, and the other four add an interface to classes that the host already has.
constexpr ClassTableEntry kClasses[] = {
    {kOwnClass, 0x9201, kReadFormatClass},
    {kOwnClass, 0x9203, kErrorStringClass},
    {kOwnClass, 0x9205, kStringRegisterClass},
    {kAddedToHostClass, 0x1701, kCompInfoAddition},
    {kAddedToHostClass, 0x176e, kCompInfoAddition},
    {kAddedToHostClass, 0x176d, kCompInfoAddition},
    {kAddedToHostClass, kLayerListClass, kCompInfoAddition},
};

// --- Messages

constexpr ErrorTableRow kErrorTable[] = {
    {1, "Unsupported color space."},
    {2, "Unsupported duotone color space."},
    {3, "Unsupported bit depth."},
    {4, "Cannot read spot colors in file."},
    {5, "Unrecognized file format."},
    {6, "Internal error."},
    {7, kRepeatedSpotKey},
    {64, "No Error."},
    {65, "General error."},
    {66, "User Cancelled."},
    {67, "Silent Error."},
    {68, "Internal error. Nil Pointer."},
    {69, "Internal error. Assert Failed."},
    {70, "An unknown error occurred."},
    {71, "Memory full."},
    {72, "Internal error. Bad cast."},
    {73, "Internal error. Standard unknown error."},
    {74, "File error occurred."},
    {75, "File not found."},
    {76, "Disk Full."},
    {77, "File Locked."},
    {78, "Disk Locked."},
    {79, "Disk Write Protected."},
    {80, "No Permission to Write."},
    {81, "Could not open file."},
    {82, "File already open."},
    {83, "File open for writing."},
    {84, "Illegal file name."},
    {85, "Duplicate file name."},
    {86, "Read past end of file."},
    {87, "Too many files are open."},
    {88, "Disk error."},
    {89, "Unrecognized file format"},
    {90, "Unsupported bit depth"},
    {91, "Unsupported color space"},
    {92, "Unexpected value in file"},
    {93, "File write error."},
    {94, "File read error."},
    {95, "File position error."},
    {96, "Internal error. Layer not found"},
    {97, "Internal error. Layer could not be written"},
};

// Serves two keys, with and without the final full stop, since rows 1 and 91 of the error table
// spell the key differently. Both spellings need an entry in each language that translates them.
constexpr std::string_view kModeText =
    "The file uses an unsupported color space. Only RGB, CMYK, L*a*b*, grayscale, indexed, and "
    "bitmap formats are supported by the Galvorine filter.";
// For example, kErrorUnsupportedDepth is 0x9203: its low byte is 3, row 3 gives "Unsupported bit
// depth.", and the American table turns that key into this text. Row 90 reaches it by the key
// without the full stop.
constexpr std::string_view kDepthText =
    "The file uses an unsupported bit depth. Only 8 bit RGB, CMYK, L*a*b*, grayscale, indexed, and "
    "1 bit bitmap formats are supported by the Galvorine filter.";
// Reached from rows 5 and 89, whose keys again differ only in the full stop.
constexpr std::string_view kFormatText =
    "The file is an unrecognized format. It may not be a Galvorine file, or may be corrupt.";
// Shared by the read error and the position error, rows 94 and 95.
constexpr std::string_view kReadText =
    "File cannot be read. File may not be a Galvorine file, or may be corrupt.";

// A key that is its own English text needs no entry.
constexpr Translation kAmericanEnglish[] = {
    {"Unsupported color space.", kModeText},
    {"Unsupported duotone color space.",
     "Cannot place file. To place an Orvik Galvorine duotone image, you must first save it in the "
     "Galvorine EPS or PDF format."},
    {"Unsupported bit depth.", kDepthText},
    {"Cannot read spot colors in file.",
     "The file contains at least one spot color that uses an unsupported color space."},
    {"Unrecognized file format.", kFormatText},
    {kRepeatedSpotKey,
     "The file contains two or more spot channels with the name \"^1\". Each spot channel must "
     "have a unique name."},
    {kRepeatedDuotoneInkKey,
     "The file contains two or more inks with the name \"^1\". Each ink must have a unique name."},
    {"Memory full.", "Memory is full."},
    {"Disk Full.", "Disk is full."},
    {"File Locked.", "File is locked."},
    {"Disk Locked.", "Disk is locked."},
    {"Disk Write Protected.", "Disk is write Protected."},
    {"Could not open file.", "File could not be opened."},
    {"File already open.", "File is already open."},
    {"File open for writing.", "File is open for writing."},
    {"Unrecognized file format", kFormatText},
    {"Unsupported bit depth", kDepthText},
    {"Unsupported color space", kModeText},
    {"Unexpected value in file",
     "An unexpected value was encountered in the file. It may not be a Galvorine file, or may be "
     "corrupt"},
    {"File write error.", "File cannot be written. Disk may be locked or full."},
    {"File read error.", kReadText},
    {"File position error.", kReadText},
    {"Internal error. Layer not found", "Internal error. Layer not found."},
    {"Internal error. Layer write error", "Internal error. Layer write error"},
    {"Galvorine", "Galvorine"},
    {kTransparencyKey, "Transparency"},
    {"kSlowPreviewWarningTip", "Preview took too long to generate."},
    {"GVF Settings", "GVF Settings"},
    {"Layers:", "Layers:"},
    {"k&LayerComp:", "&Layer Comp:"},
    {"kCustomName", "[Custom]"},
    {"kLastDocStateName", "Last Document State"},
    {"kBackground", "Background"},
};

// A full copy of kModeText with "colour" and "greyscale", so a change to the supported formats has
// to be made in both.
constexpr std::string_view kBritishModeText =
    "The file uses an unsupported colour space. Only RGB, CMYK, L*a*b*, greyscale, indexed, and "
    "bitmap formats are supported by the Galvorine filter.";
// Differs from kDepthText only in "greyscale".
constexpr std::string_view kBritishDepthText =
    "The file uses an unsupported bit depth. Only 8 bit RGB, CMYK, L*a*b*, greyscale, indexed, and "
    "1 bit bitmap formats are supported by the Galvorine filter.";
// Differs from kFormatText only in "unrecognised".
constexpr std::string_view kBritishFormatText =
    "The file is an unrecognised format. It may not be a Galvorine file, or may be corrupt.";

// Only where the spelling differs.
constexpr Translation kBritishEnglish[] = {
    {"Unsupported color space.", kBritishModeText},
    {"Unsupported color space", kBritishModeText},
    {"Unsupported bit depth.", kBritishDepthText},
    {"Unsupported bit depth", kBritishDepthText},
    {"Unrecognized file format.", kBritishFormatText},
    {"Unrecognized file format", kBritishFormatText},
    {"Cannot read spot colors in file.",
     "The file contains at least one spot colour that uses an unsupported colour space."},
};

// These numbers link kStringTableIndex to kStringTables. They count up from 101, so kFinnish is
// 113, and a language inserted in the middle would renumber those after it up to that point.
enum Language : int32_t {
  kEnglishUS = 101,
  kEnglishUK,
  kGerman,
  kFrench,
  kJapanese,
  kSpanish,
  kPortuguese,
  kSwedish,
  kDanish,
  kDutch,
  kItalian,
  kNorwegian,
  kFinnish,
  // The explicit value leaves 114 unused; the two Chinese entries follow as 116 and 117.
  kKorean = 115,
  kSimplifiedChinese,
  kTraditionalChinese,
};

// The other languages have no texts yet, so the host shows the American ones.
constexpr StringTable kStringTables[] = {{kEnglishUS, kAmericanEnglish},
                                         {kEnglishUK, kBritishEnglish}};

// Maps a pair of numbers to a language, and several pairs may share one: {0xff00, 5} and {0xff01,
// 5} both give kJapanese. A language may be listed without having a table: {0xff00, 3} gives
// kGerman, 103, for which kStringTables has no entry. Adding a translation therefore takes a new
// table there, but no new row here.
constexpr StringTableChoice kStringTableIndex[] = {
    {{0xff00, 1}, kEnglishUS},
    {{0xff00, 2}, kEnglishUK},
    {{0xff00, 3}, kGerman},
    {{0xff00, 4}, kFrench},
    {{0xff00, 5}, kJapanese},
    {{0xff00, 8}, kSwedish},
    {{0xff00, 6}, kSpanish},
    {{0xff00, 11}, kItalian},
    {{0xff00, 10}, kDutch},
    {{0xff00, 12}, kNorwegian},
    {{0xff00, 9}, kDanish},
    {{0xff00, 13}, kFinnish},
    {{0xff00, 7}, kPortuguese},
    {{0xff01, 1}, kEnglishUS},
    {{0xff01, 5}, kJapanese},
    {{0xfffe, 0x23}, kKorean},
    {{0xfffe, 0x21}, kSimplifiedChinese},
    {{0xfffe, 0x22}, kTraditionalChinese},
};

// The plug-in id and the error table id are the same constants that GVErrorStringService passes to
// its base class, so the service and this table agree on where the rows are.
constexpr PlugInResources kResources = {
    .id = kFilterPlugInID,
    .version = "4.0.0.421",
    .implementations = kImplementations,
    .classes = kClasses,
    .errorTableID = kErrorTableID,
    .errorTable = kErrorTable,
    .stringTableIndex = kStringTableIndex,
    .stringTables = kStringTables,
};

}  // namespace

// The object is a compile-time constant with static storage, so the reference is valid even during
// static initialisation and for as long as the library stays loaded.
const PlugInResources& FilterResources() { return kResources; }

}  // namespace gvf
