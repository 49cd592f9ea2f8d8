#pragma once

#include <set>
#include <span>
#include <string>

#include "format/resources/channel_records.h"
#include "host/sdk/qv_string.h"
#include "plugin/inks/duotone_info.h"

namespace gvf {

// The host makes a printing plate of each ink's name, so no two inks of a document may share one.
// A check that fails has reported its reason to the host.
class InkNameChecker {
 public:
  bool CheckDuotoneInks(const DuotoneInfo& inks);
  // A spot channel may not be named like a process ink either. Nameless ones are not checked.
  bool CheckSpotChannels(std::span<const ChannelDisplayRecord> records,
                         std::span<const std::string> names);

 private:
  bool Claim(std::string_view name, std::string_view messageKey);

  std::set<QVString> claimed_;
};

}  // namespace gvf
