/*
 * Tells whether the colour engine is usable, and gives a failed status an error message built from
 * its signed value.
 */
#include "color/engine/engine.h"

#include "color/engine/engine_suite.h"

namespace gvf {

bool GetHKWInterface() { return hkw::suite.Ensure(); }

HKWStatusException::HKWStatusException(HKWStatus status) : status_(status) {
  SetKey(Quellmark::StringKey(
      "$$$/ColorManagement/Error=a color management error has occurred (HKW ^0)",
      static_cast<int32_t>(status)));
}

}  // namespace gvf
