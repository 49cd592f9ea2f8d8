/*
 * Raises the library's failures as exceptions that keep only the message pointer.
 */
#include "paths/planar_map/base/failure.h"

namespace gvf::planar {

void abort1(FailureCode code, const char* message) { throw Failure(code, message); }

}  // namespace gvf::planar
