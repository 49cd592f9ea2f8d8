#include "color/binder/suite.h"

namespace gvf {

bool QDXLoadSuite(std::span<const QDXProcedureName> procedures, const char* interface,
                  std::span<QDXProcedure> table) {
  const QDXLookupEntry lookup = qdxConnection.lookup;
  for (size_t i = procedures.size(); i-- > 0;) {
    table[i] = lookup ? lookup(interface, procedures[i].selector, procedures[i].name) : nullptr;
    if (!table[i]) return false;
  }
  return true;
}

}  // namespace gvf
