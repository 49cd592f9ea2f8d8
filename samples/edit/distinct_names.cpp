#include "samples/edit/distinct_names.h"

namespace gvf::edit {
namespace {

constexpr int32_t kFirstCount = 2;

}  // namespace

// Every count below a name's next one was tried and found given, and names once given stay given,
// so the first free count lies at or above it.
std::string DistinctNames::Give(const std::string& name) {
  ++tries_;
  if (given_.insert(name).second) return name;
  int32_t& next = nextCount_.try_emplace(name, kFirstCount).first->second;
  for (;; ++next) {
    ++tries_;
    std::string counted = name + "_" + std::to_string(next);
    if (given_.insert(counted).second) {
      ++next;
      return counted;
    }
  }
}

}  // namespace gvf::edit
