#pragma once

#include <vector>

#include "host/sdk/qv_string.h"
#include "host/sdk/unknown.h"

namespace gvf {

enum class HostColorModel : int32_t {
  kUnknown = -1,  // The values are CMYK inks that stand in for the colour.
  kRGB = 5,       // 0..1 each.
  kCMYK = 6,      // 0..1 each; 1 is full ink.
  kLab = 7,       // L 0..100; a and b -128..128.
};

struct HostColor {
  HostColorModel model = HostColorModel::kUnknown;
  std::vector<double> values;
};

// The host's colour books.
class IColorUtils : public IQVUnknown {
 public:
  static constexpr InterfaceID kID = 7969;

  // kHostSuccess when a book has a colour of that name.
  virtual HostErrorCode FindNamedColor(const QVString& name, HostColor& color) = 0;
};

}  // namespace gvf
