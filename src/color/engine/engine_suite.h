// The colour engine's procedures, and the signatures of those that are called. Private to the
// handle classes of this folder.

#pragma once

#include <optional>
#include <string>

#include "color/binder/suite.h"
#include "color/engine/engine.h"

namespace gvf::hkw {

// Each row pairs the short name by which a slot picks its procedure with the name under which the
// binder knows it. The suite is usable only when all the rows are found, so one row that the host
// lacks makes every call answer "gen ", even calls to other procedures. Rows without a slot below
// count too. The second names must be kept letter for letter: the last seven end in Proc, the
// others in Proc2.
inline constexpr QDXProcedureName kProcedures[] = {
    {"DefaultCallbacks", "HKW_DefaultCallbacksProc2"},
    {"Initialize", "HKW_InitializeProc2"},
    {"Terminate", "HKW_TerminateProc2"},
    {"GetOption", "HKW_GetOptionProc2"},
    {"SetOption", "HKW_SetOptionProc2"},
    {"PurgeCaches", "HKW_PurgeCachesProc2"},
    {"BuildDatabase", "HKW_BuildDatabaseProc2"},
    {"MakeProfileList", "HKW_MakeProfileListProc2"},
    {"ReferenceProfileList", "HKW_ReferenceProfileListProc2"},
    {"UnReferenceProfileList", "HKW_UnReferenceProfileListProc2"},
    {"ProfileListCount", "HKW_ProfileListCountProc2"},
    {"ProfileListItemDescription", "HKW_ProfileListItemDescriptionProc2"},
    {"ProfileListItemCode", "HKW_ProfileListItemCodeProc2"},
    {"ProfileFromDescription", "HKW_ProfileFromDescriptionProc2"},
    {"ProfileFromCode", "HKW_ProfileFromCodeProc2"},
    {"OutputToInputCode", "HKW_OutputToInputCodeProc2"},
    {"EngineCount", "HKW_EngineCountProc2"},
    {"EngineInfo", "HKW_EngineInfoProc2"},
    {"SetEngine", "HKW_SetEngineProc2"},
    {"ProfilesMatch", "HKW_ProfilesMatchProc2"},
    {"QueryProfile", "HKW_QueryProfileProc2"},
    {"MonitorProfile", "HKW_MonitorProfileProc2"},
    {"MainMonitorProfile", "HKW_MainMonitorProfileProc2"},
    {"MakeBufferProfile", "HKW_MakeBufferProfileProc2"},
    {"MakeRAMProfile", "HKW_MakeRAMProfileProc2"},
    {"MakeROMProfile", "HKW_MakeROMProfileProc2"},
    {"ReferenceProfile", "HKW_ReferenceProfileProc2"},
    {"UnReferenceProfile", "HKW_UnReferenceProfileProc2"},
    {"ProfileSize", "HKW_ProfileSizeProc2"},
    {"ProfileData", "HKW_ProfileDataProc2"},
    {"ProfileInputCapable", "HKW_ProfileInputCapableProc2"},
    {"ProfileOutputCapable", "HKW_ProfileOutputCapableProc2"},
    {"ProfileColorSpace", "HKW_ProfileColorSpaceProc2"},
    {"ProfileIntent", "HKW_ProfileIntentProc2"},
    {"SetProfileIntent", "HKW_SetProfileIntentProc2"},
    {"ProfileDescription", "HKW_ProfileDescriptionProc2"},
    {"ProfilesEqual", "HKW_ProfilesEqualProc2"},
    {"ProfileFileName", "HKW_ProfileFileNameProc2"},
    {"ProfileCopyright", "HKW_ProfileCopyrightProc2"},
    {"ProfileHeader", "HKW_ProfileHeaderProc2"},
    {"ProfileTagInfo", "HKW_ProfileTagInfoProc2"},
    {"ProfileCopyData", "HKW_ProfileCopyDataProc2"},
    {"SetProfileTag", "HKW_SetProfileTagProc2"},
    {"MakeString", "HKW_MakeStringProc2"},
    {"ReferenceString", "HKW_ReferenceStringProc2"},
    {"UnReferenceString", "HKW_UnReferenceStringProc2"},
    {"StringASCII", "HKW_StringASCIIProc2"},
    {"StringUnicode", "HKW_StringUnicodeProc2"},
    {"MakeColorTransform", "HKW_MakeColorTransformProc2"},
    {"MakeGamutTest", "HKW_MakeGamutTestProc2"},
    {"ReferenceTransform", "HKW_ReferenceTransformProc2"},
    {"UnReferenceTransform", "HKW_UnReferenceTransformProc2"},
    {"LoadTransform", "HKW_LoadTransformProc2"},
    {"UnloadTransform", "HKW_UnloadTransformProc2"},
    {"TransformColorSpaces", "HKW_TransformColorSpacesProc2"},
    {"TransformComponents", "HKW_TransformComponentsProc2"},
    {"ApplyTransform", "HKW_ApplyTransformProc2"},
    {"ApplyGeneral", "HKW_ApplyGeneralProc2"},
    {"ConcatTransforms", "HKW_ConcatTransformsProc2"},
    {"MergeTransforms", "HKW_MergeTransformsProc2"},
    {"OptimizeTransform", "HKW_OptimizeTransformProc2"},
    {"MakeCompressXYZ", "HKW_MakeCompressXYZProc2"},
    {"MakeExtractChannel", "HKW_MakeExtractChannelProc2"},
    {"MakeSubsetChannels", "HKW_MakeSubsetChannelsProc2"},
    {"MakeSpotMixerXYZ", "HKW_MakeSpotMixerXYZProc2"},
    {"MakeAlphaMixerXYZ", "HKW_MakeAlphaMixerXYZProc2"},
    {"MakeCheckerMixerXYZ", "HKW_MakeCheckerMixerXYZProc2"},
    {"MakeNOPTransform", "HKW_MakeNOPTransformProc2"},
    {"MakeTableTransform", "HKW_MakeTableTransformProc2"},
    {"MakeCalRGB", "HKW_MakeCalRGBProc2"},
    {"ExtractCalRGB", "HKW_ExtractCalRGBProc2"},
    {"MakeSimpleRGB", "HKW_MakeSimpleRGBProc2"},
    {"ExtractSimpleRGB", "HKW_ExtractSimpleRGBProc2"},
    {"MakeCalGray", "HKW_MakeCalGrayProc2"},
    {"ExtractCalGray", "HKW_ExtractCalGrayProc2"},
    {"MakeCalBlack", "HKW_MakeCalBlackProc2"},
    {"ExtractCalBlack", "HKW_ExtractCalBlackProc2"},
    {"MakeCalLab", "HKW_MakeCalLabProc2"},
    {"ExtractCalLab", "HKW_ExtractCalLabProc2"},
    {"MakeCalCMYK", "HKW_MakeCalCMYKProc2"},
    {"MakeCallbackCMYK", "HKW_MakeCallbackCMYKProc2"},
    {"MakeCalCSA", "HKW_MakeCalCSAProc2"},
    {"ExtractCSA", "HKW_ExtractCSAProc2"},
    {"ExtractCRD", "HKW_ExtractCRDProc2"},
    {"MakeSettings", "HKW_MakeSettingsProc2"},
    {"ReferenceSettings", "HKW_ReferenceSettingsProc2"},
    {"UnReferenceSettings", "HKW_UnReferenceSettingsProc2"},
    {"GetSettingsProfile", "HKW_GetSettingsProfileProc2"},
    {"SetSettingsProfile", "HKW_SetSettingsProfileProc2"},
    {"GetSettingsString", "HKW_GetSettingsStringProc2"},
    {"SetSettingsString", "HKW_SetSettingsStringProc2"},
    {"GetSettingsUnsigned32", "HKW_GetSettingsUnsigned32Proc2"},
    {"SetSettingsUnsigned32", "HKW_SetSettingsUnsigned32Proc2"},
    {"LoadSettings", "HKW_LoadSettingsProc2"},
    {"SaveSettings", "HKW_SaveSettingsProc2"},
    {"MakePresetList", "HKW_MakePresetListProc2"},
    {"ReferencePresetList", "HKW_ReferencePresetListProc2"},
    {"UnReferencePresetList", "HKW_UnReferencePresetListProc2"},
    {"PresetListCount", "HKW_PresetListCountProc2"},
    {"PresetListItemFile", "HKW_PresetListItemFileProc2"},
    {"PresetFileToName", "HKW_PresetFileToNameProc2"},
    {"PresetDirectory", "HKW_PresetDirectoryProc2"},
    {"GetHKWGlobals", "HKW_GetHKWGlobalsProc2"},
    {"MakeNullWhiteXYZ", "HKW_MakeNullWhiteXYZProc2"},
    {"MakeTintMixerXYZ", "HKW_MakeTintMixerXYZProc2"},
    {"ProfilesEquivalent", "HKW_ProfilesEquivalentProc2"},
    {"SetProfileHeader", "HKW_SetProfileHeaderProc2"},
    {"StringLocalized", "HKW_StringLocalizedProc2"},
    {"FindDirectory", "HKW_FindDirectoryProc2"},
    {"QueryTransform", "HKW_QueryTransformProc2"},
    {"ProfileID", "HKW_ProfileIDProc2"},
    {"ProfileFromID", "HKW_ProfileFromIDProc2"},
    {"RestrictJPEG2000", "HKW_RestrictJPEG2000Proc2"},
    {"RestrictV2Profile", "HKW_RestrictV2ProfileProc2"},
    {"ProfileFromJPXLabParams", "HKW_ProfileFromJPXLabParamsProc2"},
    {"ProfileColorants", "HKW_ProfileColorantsProc2"},
    {"RegisterApplication", "HKW_RegisterApplicationProc"},
    {"UnRegisterApplication", "HKW_UnRegisterApplicationProc"},
    {"GetCentralConfigState", "HKW_GetCentralConfigStateProc"},
    {"SetColorWorkflow", "HKW_SetColorWorkflowProc"},
    {"GetColorWorkflow", "HKW_GetColorWorkflowProc"},
    {"ApplicationCount", "HKW_ApplicationCountProc"},
    {"GetApplications", "HKW_GetApplicationsProc"},
};
// Being inline, this is one object for all the source files that include the header. constinit
// makes the compiler refuse a suite that needs code to run at startup, so other static
// initialisers find it already set up.
inline constinit QDXSuite suite("HKWInterface2", kProcedures);

// Results come back through pointers; a handle that comes back carries one reference.
template <class... Arguments>
using Slot = QDXSlot<HKWStatus(Arguments...)>;
using Handle = HKWHandle;
// A count, then that many pairs of four-character key and value.
using Options = const uint32_t*;

// The counting procedures take the bare handle. HKWRef calls its counting functions only with a
// handle that is not null.
inline constexpr Slot<Handle> kReferenceProfile{kProcedures, "ReferenceProfile"};
inline constexpr Slot<Handle> kUnReferenceProfile{kProcedures, "UnReferenceProfile"};
inline constexpr Slot<Handle> kReferenceTransform{kProcedures, "ReferenceTransform"};
inline constexpr Slot<Handle> kUnReferenceTransform{kProcedures, "UnReferenceTransform"};
// Strings and profile lists have a slot only for giving a reference back; the table's
// ReferenceString and ReferenceProfileList have none here.
inline constexpr Slot<Handle> kUnReferenceString{kProcedures, "UnReferenceString"};
inline constexpr Slot<Handle> kUnReferenceProfileList{kProcedures, "UnReferenceProfileList"};

// Procedures that make an object and take the Handle* first can be called through Make, which
// supplies that argument itself. Make<HKWProfileRef>(kProfileFromCode, code) calls the procedure
// with (&handle, code).
inline constexpr Slot<Handle*, uint32_t> kProfileFromCode{kProcedures, "ProfileFromCode"};
inline constexpr Slot<Handle*> kMainMonitorProfile{kProcedures, "MainMonitorProfile"};
inline constexpr Slot<Handle*, const void*, uint32_t, uint32_t, uint32_t> kMakeCalCMYK{
    kProcedures, "MakeCalCMYK"};
// No count of doubles is passed, so the record must be complete: 3 gammas, 9 primary coordinates,
// 3 for white and 3 for black, 18 in all.
inline constexpr Slot<Handle*, const double*, uint32_t, uint32_t> kMakeCalRGB{kProcedures,
                                                                              "MakeCalRGB"};
// Takes the 7 doubles of a gray record: the gamma, then white and black. The pointer type is the
// same as for RGB, so the compiler cannot notice a record given to the wrong slot.
inline constexpr Slot<Handle*, const double*, uint32_t, uint32_t> kMakeCalGray{kProcedures,
                                                                               "MakeCalGray"};
// The length is 32 bits wide here and in kMakeRAMProfile, so the data must be shorter than 4 GiB.
inline constexpr Slot<Handle*, const void*, uint32_t> kMakeBufferProfile{kProcedures,
                                                                         "MakeBufferProfile"};
inline constexpr Slot<Handle*, const void*, uint32_t> kMakeRAMProfile{kProcedures,
                                                                      "MakeRAMProfile"};

inline constexpr Slot<Handle, uint32_t*> kProfileSize{kProcedures, "ProfileSize"};
// No capacity is passed, so the buffer must already be as long as kProfileSize reports for the
// same profile.
inline constexpr Slot<Handle, void*> kProfileData{kProcedures, "ProfileData"};
// The answer comes through the bool, while the status tells only whether the comparison could be
// made. A caller needs to check both.
inline constexpr Slot<Handle, Handle, bool*> kProfilesEqual{kProcedures, "ProfilesEqual"};
inline constexpr Slot<Handle, bool*> kProfileOutputCapable{kProcedures, "ProfileOutputCapable"};
// Writes 18 doubles without being told how much room there is. ExtractCalibration takes the size
// of its buffer from CalibrationRecord, so it follows the structure.
inline constexpr Slot<Handle, double*, bool*> kExtractCalRGB{kProcedures, "ExtractCalRGB"};
// Writes the 7 doubles of a gray record, in the same order in which kMakeCalGray reads them.
inline constexpr Slot<Handle, double*, bool*> kExtractCalGray{kProcedures, "ExtractCalGray"};

// Yields nothing but a status, so it goes through Call or TryCall.
inline constexpr Slot<uint32_t, uint32_t> kBuildDatabase{kProcedures, "BuildDatabase"};
inline constexpr Slot<Handle*, uint32_t> kMakeProfileList{kProcedures, "MakeProfileList"};
inline constexpr Slot<Handle, uint32_t*> kProfileListCount{kProcedures, "ProfileListCount"};
// The new string handle comes last here, so Make cannot call this slot. The caller passes its own
// Handle* to Call and must put the result into a reference class, or the string is never given
// back.
inline constexpr Slot<Handle, uint32_t, Handle*> kProfileListItemDescription{
    kProcedures, "ProfileListItemDescription"};
inline constexpr Slot<Handle, uint32_t, uint32_t*> kProfileListItemCode{kProcedures,
                                                                        "ProfileListItemCode"};
// The second handle is the description as an engine string, which has to stay referenced until the
// call returns.
inline constexpr Slot<Handle*, Handle> kProfileFromDescription{kProcedures,
                                                               "ProfileFromDescription"};

// (out string, kind, text)
inline constexpr uint32_t kSystemText = 0;
inline constexpr uint32_t kUnicodeText = 1;
// The text is untyped, so the compiler cannot check that it fits the kind.
// CColorProfile::MakeString pairs kSystemText with a string of char.
inline constexpr Slot<Handle*, uint32_t, const void*> kMakeString{kProcedures, "MakeString"};
// (string, buffer, form, capacity in units); the text comes back terminated.
inline constexpr Slot<Handle, char*, uint32_t, uint32_t> kStringASCII{kProcedures, "StringASCII"};
// The capacity counts char16_t units, not bytes: 2048 units take 4096 bytes.
inline constexpr Slot<Handle, char16_t*, uint32_t, uint32_t> kStringUnicode{kProcedures,
                                                                            "StringUnicode"};
// Has the same unit type as kStringUnicode, which lets BestDescription treat both forms alike.
inline constexpr Slot<Handle, char16_t*, uint32_t, uint32_t> kStringLocalized{kProcedures,
                                                                              "StringLocalized"};

// (out transform, source profile, destination profile, intent, options)
inline constexpr Slot<Handle*, Handle, Handle, uint32_t, Options> kMakeColorTransform{
    kProcedures, "MakeColorTransform"};
// (transform, source, destination, pixel count, source format, destination format, options)
inline constexpr Slot<Handle, const void*, void*, uint32_t, uint32_t, uint32_t, Options>
    kApplyTransform{kProcedures, "ApplyTransform"};

// Calls a procedure and answers its status, which is "gen " while the engine is not usable.
template <class... Parameters, class... Arguments>
HKWStatus TryCall(Slot<Parameters...> slot, Arguments... arguments) {
  // The engine is checked on each call, so callers need no check of their own. While it is not
  // usable nothing is called and the variables behind result pointers keep their values, which is
  // why callers set them beforehand. Arguments are converted to the parameter types only at the
  // call itself, so a plain 0 will do for a uint32_t.
  return GetHKWInterface() ? suite[slot](arguments...) : kHKWUnavailable;
}

// Throws HKWException whoever the caller is; AsColorProfile turns it into the other family where
// that is wanted.
inline void Check(HKWStatus status) {
  if (status != kHKWSuccess) throw HKWException(status);
}

// Calls a procedure and throws its status unless it succeeds.
template <class... Parameters, class... Arguments>
void Call(Slot<Parameters...> slot, Arguments... arguments) {
  // For procedures whose failure has no special meaning. Where one status is an ordinary answer,
  // as in ReadString, TryCall is used instead.
  Check(TryCall(slot, arguments...));
}

// Calls a procedure whose first argument receives a new handle.
template <class Ref, class... Parameters, class... Arguments>
Ref Make(Slot<Handle*, Parameters...> slot, Arguments... arguments) {
  // Starts as null so that the reference is empty, not wild, should the procedure succeed without
  // setting it.
  Handle handle = nullptr;
  // A failure throws here, before any reference object exists that would try to release the
  // handle.
  Call(slot, &handle, arguments...);
  // The constructor takes over the reference that came with the handle. Adopt would add a second
  // one, and the object would outlive its last user. Any class that can be built from a handle
  // will do, CColorProfile among them.
  return Ref(handle);
}

// One form of a string, cut if it is very long; nothing when the engine answers `formMissing`.
template <class Unit>
std::optional<std::basic_string<Unit>> ReadString(Slot<Handle, Unit*, uint32_t, uint32_t> slot,
                                                  Handle string, HKWStatus formMissing) {
  constexpr uint32_t kCapacity = 2048;
  // One unit longer than the capacity told to the engine and filled with zeros, so the text is
  // terminated even if all 2048 units are written.
  Unit text[kCapacity + 1] = {};
  const HKWStatus status = TryCall(slot, string, text, 0, kCapacity);
  // Tested before Check, which would throw for a missing form. Only the status that the caller
  // names counts as missing: with kHKWNoUnicodeForm given, "noA " still throws.
  if (status == formMissing) return std::nullopt;
  // A cut text is still worth showing, so that status passes as success.
  if (status != kHKWStringCut) Check(status);
  // The array becomes a string that ends at the first null unit. A form that exists but is empty
  // therefore gives an empty string, which differs from no result.
  return text;
}

// Runs `work` for CColorProfile or a calibration, which report failures as CHKWException.
template <class Work>
auto AsColorProfile(Work work) {
  // Only HKWException is translated. A CHKWException from a nested call is its sibling, not a
  // subclass, and passes through unchanged, as do exceptions of other kinds.
  try {
    // The result type is that of `work`, so work that returns nothing, such as writing to a
    // stream, fits as well.
    return work();
  } catch (const HKWException& failure) {
    // The new exception is built from the status alone, and its constructor makes the message
    // again.
    throw CHKWException(failure.GetStatus());
  }
}

}  // namespace gvf::hkw
