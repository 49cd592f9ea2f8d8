/*
 * Looks for ink names that occur twice, by entering each one in a set and failing on the first
 * that is already there. The set lives as long as the checker, so the duotone inks and spot
 * channels checked with one object are also compared with each other, and a second run over the
 * same inks would fail.
 */
#include "plugin/inks/ink_name_checker.h"

#include "host/sdk/host_calls.h"
#include "plugin/inks/ink_names.h"
#include "plugin/shell/identifiers.h"
#include "plugin/shell/resources.h"

namespace gvf {

bool InkNameChecker::Claim(std::string_view name, std::string_view messageKey) {
  // The insertion is also the test: `second` is false when the name was already in the set.
  if (claimed_.emplace(name).second) return true;
  QVString message(messageKey);
  ReplaceStringParameters(message.Translate(), QVString(name));
  ErrorUtils::QVSetGlobalErrorCode(kErrorRepeatedInkName, &message);
  return false;
}

bool InkNameChecker::CheckDuotoneInks(const DuotoneInfo& inks) {
  for (int32_t index = 0; index < inks.GetInkCount(); ++index) {
    if (!Claim(inks.GetInkName(index), kRepeatedDuotoneInkKey)) return false;
  }
  return true;
}

bool InkNameChecker::CheckSpotChannels(std::span<const ChannelDisplayRecord> records,
                                       std::span<const std::string> names) {
  // Record and name belong together by index, and whatever the longer list has beyond the shorter
  // is left out.
  for (size_t index = 0; index < std::min(records.size(), names.size()); ++index) {
    const std::string& name = names[index];
    // Nameless channels must be passed over here, because the empty first entry of
    // kProcessInkNames would match them below.
    if (!records[index].IsSpot() || name.empty()) continue;
    if (!Claim(name, kRepeatedSpotKey)) return false;
    if (std::ranges::count(kProcessInkNames, PStr255(name)) > 0) {
      ErrorUtils::QVSetGlobalErrorCode(kErrorSpotNamedLikeProcessInk);
      return false;
    }
  }
  return true;
}

}  // namespace gvf
