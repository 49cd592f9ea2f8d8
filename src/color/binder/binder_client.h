// The plug-in's side of the host's interface binder, through which the colour engine is reached.

#pragma once

#include "color/binder/suite.h"

namespace gvf {

// Connects to the binder and answers whether it has all that the plug-in needs; the colour engine
// is not among that, being looked up on first use. A failed start leaves the client stopped. While
// started, it answers true at once. Never throws.
bool QDXClientStart(QDXLookupEntry lookup);

// Releases every binder object that the client holds and disconnects. Engine handles should be
// released first: afterwards they can only be dropped. Does nothing unless started.
void QDXClientStop();

}  // namespace gvf
