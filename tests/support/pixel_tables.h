#pragma once

#include <gtest/gtest.h>

#include "pixels/routines/startup.h"

namespace gvf {

// Does for the pixel routines what a core start does, which also rewinds the noise cursor. There is
// nothing to undo.
inline void StartPixelTables() {
  SInitBottlenecks().Initialize();
  CInitBlendUtils().Initialize();
}

class PixelTablesTest : public testing::Test {
 protected:
  PixelTablesTest() { StartPixelTables(); }
};

}  // namespace gvf
