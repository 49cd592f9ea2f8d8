// The stand-in host's binder and colour engine, for tests that use profiles or transforms. Such a
// test links host_color_engine.

#pragma once

#include <gtest/gtest.h>

#include "color/binder/binder_client.h"
#include "host/binder/binder.h"
#include "host/color_engine/color_engine.h"

namespace gvf {

// Keeps the binder client started, and fails the test if any handle outlives it: declare it before
// whatever holds a profile or a transform.
class StColorEngine {
 public:
  StColorEngine() {
    host::RegisterColorEngine();
    EXPECT_TRUE(QDXClientStart(host::LookUpProcedure));
  }
  StColorEngine(const StColorEngine&) = delete;
  StColorEngine& operator=(const StColorEngine&) = delete;
  ~StColorEngine() {
    QDXClientStop();
    EXPECT_EQ(host::CountLiveEngineObjects(), 0u);
    EXPECT_EQ(host::CountLiveBinderObjects(), 0u);
  }
};

}  // namespace gvf
