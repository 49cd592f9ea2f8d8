/*
 * Exports the colour engine as procedures that clients find by name in the binder. Profiles,
 * transforms, strings and lists cross the interface as untyped handles to counted objects, which
 * FromHandle turns back into references. The functions here report failure by throwing; WithStatus
 * wraps each published one so that the client receives a status code, with results going through
 * output pointers. RegisterColorEngine ties the names to the wrapped functions and gives the
 * unsupported names one common answer.
 */
#include "host/color_engine/color_engine.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <variant>

#include "host/binder/binder.h"
#include "host/color_engine/built_in_profiles.h"
#include "host/color_engine/calibration.h"
#include "host/color_engine/transform.h"

namespace gvf::host {
namespace {

// Only null is detected. The cast relies on the handle having been stored from a pointer to this
// same Object type, so a handle of one kind must not reach a procedure for another.
template <class Object>
Object& FromHandle(void* handle) {
  Require(handle != nullptr, EngineStatus::kBadParameter);
  return *static_cast<Object*>(handle);
}

template <class Object>
void Reference(void* handle) {
  FromHandle<Object>(handle).AddReference();
}

// Gives up one reference. A client that still needs the object must hold another, from its
// creation or from Reference.
template <class Object>
void UnReference(void* handle) {
  FromHandle<Object>(handle).Release();
}

// Profiles.

void MakeProfileFromBytes(void** profile, const void* data, uint32_t size) {
  // The bytes are copied, so the client may reuse its buffer as soon as the call returns.
  const auto* bytes = static_cast<const uint8_t*>(data);
  *profile = new Profile(ProfileBytes(bytes, bytes + size));
}

void ProfileFromCode(void** profile, uint32_t code) { *profile = NewBuiltInProfile(code); }
// No display is consulted: the main monitor is taken to be sRGB.
void MainMonitorProfile(void** profile) { ProfileFromCode(profile, EngineCode("sRGB")); }

// The parameters are ignored, so every request yields the same idealised press.
void MakeCalCMYK(void** profile, const void* /*parameters*/, uint32_t, uint32_t, uint32_t) {
  *profile = NewSyntheticCMYKProfile();
}

// Calibration must match the client's layout of doubles exactly: 18 for RGB (3 gammas and 5
// colours of 3) and 7 for gray. Adding or reordering a field in either struct would break the
// interface.
template <class Calibration>
void MakeCal(void** profile, const double* record, uint32_t, uint32_t) {
  Calibration calibration;
  std::memcpy(&calibration, record, sizeof calibration);
  *profile = new Profile(MakeCalibratedProfile(calibration));
}

template <class Calibration>
void ExtractCal(void* profile, double* record, bool* exact) {
  Calibration calibration;
  *exact = ExtractCalibration(FromHandle<Profile>(profile), calibration);
  // Reached only when the extraction succeeded, so a failure leaves the client's record as it was.
  std::memcpy(record, &calibration, sizeof calibration);
}

void ProfileSize(void* profile, uint32_t* size) {
  *size = FromHandle<Profile>(profile).GetBytes().size();
}

// Writes the whole profile without a limit, so the buffer must hold as many bytes as ProfileSize
// answers.
void ProfileData(void* profile, void* buffer) {
  const ProfileBytes& bytes = FromHandle<Profile>(profile).GetBytes();
  std::memcpy(buffer, bytes.data(), bytes.size());
}

// Compares contents, not handles: two profiles made separately from the same bytes are equal.
void ProfilesEqual(void* a, void* b, bool* equal) {
  *equal = FromHandle<Profile>(a).GetBytes() == FromHandle<Profile>(b).GetBytes();
}

void ProfileOutputCapable(void* profile, bool* capable) {
  *capable = FromHandle<Profile>(profile).IsOutputCapable();
}

// The database of installed profiles. This host installs none, so every list is empty and every
// index or description is out of its range.

struct ProfileList : EngineObject {};

void BuildDatabase(uint32_t, uint32_t) {}
// A real object even though it is empty, because the client will release it like any other list.
void MakeProfileList(void** list, uint32_t /*profileClass*/) { *list = new ProfileList; }
void ProfileListCount(void* /*list*/, uint32_t* count) { *count = 0; }

// The arguments are spelled out at publication, to give each exported procedure the parameters
// that its callers pass.
template <class... Arguments>
void FindInDatabase(Arguments...) {
  throw EngineFailure{EngineStatus::kBadParameter};
}

// Strings. One has only the form that it was made in.

struct String : EngineObject {
  // The alternative that is held records the form, and CopyString fails for the other one.
  std::variant<std::string, std::u16string> text;
};

// The text must end with a zero unit. Any kind but 1 is read as single bytes.
void MakeString(void** handle, uint32_t kind, const void* text) {
  constexpr uint32_t kUnicodeKind = 1;
  // The text is copied before the object is allocated. If either step runs out of memory, no
  // half-made String is left behind and the handle stays unwritten.
  decltype(String::text) copy;
  if (kind == kUnicodeKind) {
    copy = std::u16string(static_cast<const char16_t*>(text));
  } else {
    copy = std::string(static_cast<const char*>(text));
  }
  auto* string = new String;
  string->text = std::move(copy);
  *handle = string;
}

// The capacity counts units, not bytes, and includes the final zero. "Gray" with capacity 5 fits;
// with capacity 4 the client gets "Gra" and kStringCut.
template <class Unit, EngineStatus kWhenMissing>
void CopyString(void* handle, Unit* buffer, uint32_t /*form*/, uint32_t capacity) {
  const auto* text = std::get_if<std::basic_string<Unit>>(&FromHandle<String>(handle).text);
  Require(text != nullptr, kWhenMissing);
  // With a capacity of 0 there is no room for the final zero, and capacity - 1 would wrap to a
  // huge count.
  Require(capacity > 0, EngineStatus::kBadParameter);
  buffer[text->copy(buffer, capacity - 1)] = 0;
  // Checked after the copy on purpose: a client that is told of the cut still has a terminated
  // beginning of the text.
  Require(text->size() < capacity, EngineStatus::kStringCut);
}

void StringLocalized(void*, char16_t*, uint32_t, uint32_t) {
  throw EngineFailure{EngineStatus::kNoLocalizedForm};
}

// Transforms.

// An options block is a count, then that many pairs of key and value.
bool IsOptionSet(const uint32_t* options, uint32_t key) {
  // For {1, key, 1} the count is at index 0, the key at 1 and its value at 2. A null block sets
  // nothing, and the first pair with the key decides.
  for (uint32_t i = 0; options && i < options[0]; ++i) {
    if (options[1 + 2 * i] == key) return options[2 + 2 * i] != 0;
  }
  return false;
}

void MakeColorTransform(void** transform, void* source, void* destination, uint32_t intent,
                        const uint32_t* options) {
  // The four ICC intents are numbered 0 to 3, and this is the last of them.
  Require(intent <= INTENT_ABSOLUTE_COLORIMETRIC, EngineStatus::kBadParameter);
  *transform = new Transform(FromHandle<Profile>(source), FromHandle<Profile>(destination), intent,
                             IsOptionSet(options, EngineCode("kptc")));
}

void ApplyTransform(void* transform, const void* source, void* destination, uint32_t pixelCount,
                    uint32_t sourceFormat, uint32_t destinationFormat,
                    const uint32_t* /*options*/) {
  FromHandle<Transform>(transform).Apply(source, destination, pixelCount, sourceFormat,
                                         destinationFormat);
}

// The form in which a function is exported: it answers a status, and no exception leaves it.
template <auto kFunction>
struct WithStatus;

// Deduces the parameter list from the function itself, so Call takes the same arguments and only
// its result differs.
template <class... Arguments, void (*kFunction)(Arguments...)>
struct WithStatus<kFunction> {
  static uint32_t Call(Arguments... arguments) {
    EngineStatus status = EngineStatus::kSuccess;
    try {
      // Output parameters are assigned inside this call, so after a failing status the client
      // should not rely on them.
      kFunction(arguments...);
    } catch (const EngineFailure& failure) {
      status = failure.status;
    } catch (const std::bad_alloc&) {
      status = EngineStatus::kOutOfMemory;
    }
    return static_cast<uint32_t>(status);
  }
};

// Builds the full name: "ProfileSize" with "Proc2" is registered as "HKW_ProfileSizeProc2".
void Publish(const std::string& selector, const char* suffix, Procedure procedure) {
  RegisterProcedure(kColorEngineInterface, selector, "HKW_" + selector + suffix, procedure);
}

// The function is a template argument because the binder takes a plain procedure pointer, which
// has no room for captured state; each function thus gets a wrapper of its own.
template <auto kFunction>
void Publish(const char* selector) {
  Publish(selector, "Proc2", AsProcedure(WithStatus<kFunction>::Call));
}

// Clients load the interface as a whole, so the procedures that this engine lacks must resolve too.
uint32_t AnswerUnsupported() { return static_cast<uint32_t>(EngineStatus::kGeneralFailure); }

// clang-format off
constexpr const char* kUnsupportedSelectors[] = {
    "ApplyGeneral", "ConcatTransforms", "DefaultCallbacks", "EngineCount", "EngineInfo",
    "ExtractCRD", "ExtractCSA", "ExtractCalBlack", "ExtractCalLab", "ExtractSimpleRGB",
    "FindDirectory", "GetHKWGlobals", "GetOption", "GetSettingsProfile", "GetSettingsString",
    "GetSettingsUnsigned32", "Initialize", "LoadSettings", "LoadTransform", "MakeAlphaMixerXYZ",
    "MakeCalBlack", "MakeCalCSA", "MakeCalLab", "MakeCallbackCMYK", "MakeCheckerMixerXYZ",
    "MakeCompressXYZ", "MakeExtractChannel", "MakeGamutTest", "MakeNOPTransform",
    "MakeNullWhiteXYZ", "MakePresetList", "MakeROMProfile", "MakeSettings", "MakeSimpleRGB",
    "MakeSpotMixerXYZ", "MakeSubsetChannels", "MakeTableTransform", "MakeTintMixerXYZ",
    "MergeTransforms", "MonitorProfile", "OptimizeTransform", "OutputToInputCode",
    "PresetDirectory", "PresetFileToName", "PresetListCount", "PresetListItemFile",
    "ProfileColorSpace", "ProfileColorants", "ProfileCopyData", "ProfileCopyright",
    "ProfileDescription", "ProfileFileName", "ProfileFromID", "ProfileFromJPXLabParams",
    "ProfileHeader", "ProfileID", "ProfileInputCapable", "ProfileIntent", "ProfileTagInfo",
    "ProfilesEquivalent", "ProfilesMatch", "PurgeCaches", "QueryProfile", "QueryTransform",
    "ReferencePresetList", "ReferenceProfileList", "ReferenceSettings", "ReferenceString",
    "RestrictJPEG2000", "RestrictV2Profile", "SaveSettings", "SetEngine", "SetOption",
    "SetProfileHeader", "SetProfileIntent", "SetProfileTag", "SetSettingsProfile",
    "SetSettingsString", "SetSettingsUnsigned32", "Terminate", "TransformColorSpaces",
    "TransformComponents", "UnReferencePresetList", "UnReferenceSettings", "UnloadTransform",
};
// These are kept apart because their names end in "Proc" instead of "Proc2".
constexpr const char* kUnsupportedWorkflowSelectors[] = {
    "ApplicationCount", "GetApplications", "GetCentralConfigState", "GetColorWorkflow",
    "RegisterApplication", "SetColorWorkflow", "UnRegisterApplication",
};
// clang-format on

}  // namespace

void RegisterColorEngine() {
  // Both names can share one function because it copies the bytes in either case.
  Publish<MakeProfileFromBytes>("MakeBufferProfile");
  Publish<MakeProfileFromBytes>("MakeRAMProfile");
  Publish<ProfileFromCode>("ProfileFromCode");
  Publish<MainMonitorProfile>("MainMonitorProfile");
  Publish<MakeCalCMYK>("MakeCalCMYK");
  Publish<MakeCal<RGBCalibration>>("MakeCalRGB");
  Publish<MakeCal<GrayCalibration>>("MakeCalGray");
  Publish<ExtractCal<RGBCalibration>>("ExtractCalRGB");
  Publish<ExtractCal<GrayCalibration>>("ExtractCalGray");
  Publish<Reference<Profile>>("ReferenceProfile");
  Publish<UnReference<Profile>>("UnReferenceProfile");
  Publish<ProfileSize>("ProfileSize");
  Publish<ProfileData>("ProfileData");
  Publish<ProfilesEqual>("ProfilesEqual");
  Publish<ProfileOutputCapable>("ProfileOutputCapable");

  Publish<BuildDatabase>("BuildDatabase");
  Publish<MakeProfileList>("MakeProfileList");
  Publish<UnReference<ProfileList>>("UnReferenceProfileList");
  Publish<ProfileListCount>("ProfileListCount");
  // Each argument list must mirror the procedure's real signature, since AsProcedure erases the
  // type and the compiler can no longer check the callers.
  Publish<FindInDatabase<void*, uint32_t, void**>>("ProfileListItemDescription");
  Publish<FindInDatabase<void*, uint32_t, uint32_t*>>("ProfileListItemCode");
  Publish<FindInDatabase<void**, void*>>("ProfileFromDescription");

  Publish<MakeString>("MakeString");
  Publish<UnReference<String>>("UnReferenceString");
  Publish<CopyString<char, EngineStatus::kNoASCIIForm>>("StringASCII");
  Publish<CopyString<char16_t, EngineStatus::kNoUnicodeForm>>("StringUnicode");
  Publish<StringLocalized>("StringLocalized");

  Publish<MakeColorTransform>("MakeColorTransform");
  Publish<Reference<Transform>>("ReferenceTransform");
  Publish<UnReference<Transform>>("UnReferenceTransform");
  Publish<ApplyTransform>("ApplyTransform");

  // Registered last, so a selector that gains an implementation above must be taken out of the
  // unsupported list, or this answer would replace it.
  const Procedure unsupported = AsProcedure(AnswerUnsupported);
  for (const char* selector : kUnsupportedSelectors) Publish(selector, "Proc2", unsupported);
  for (const char* selector : kUnsupportedWorkflowSelectors) Publish(selector, "Proc", unsupported);
}

size_t CountLiveEngineObjects() { return EngineObject::CountLive(); }

}  // namespace gvf::host
