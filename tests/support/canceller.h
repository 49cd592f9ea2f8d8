#pragma once

#include "foundation/broadcast/broadcaster.h"
#include "foundation/errors/exceptions.h"

namespace gvf {

// Cancels at every message. Add it to a progress scope to stop the work at its first report.
struct Canceller final : SListener {
  void ListenToMessage(MessageID, void*) override {
    ++heard;
    ThrowCancel();
  }
  int heard = 0;
};

}  // namespace gvf
