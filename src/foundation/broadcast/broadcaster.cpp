#include "foundation/broadcast/broadcaster.h"

namespace gvf {

SBroadcaster::~SBroadcaster() {
  BroadcastMessage(kBroadcasterDied, this);
  for (SListener* listener : listeners_) listener->RemoveBroadcaster(this);
}

void SBroadcaster::AddListener(SListener* listener) {
  RequireNonNull(listener);
  if (listeners_.Contains(listener)) return;
  listener->AddBroadcaster(this);
  try {
    listeners_.Append(listener);
  } catch (...) {
    listener->RemoveBroadcaster(this);
    throw;
  }
}

void SBroadcaster::RemoveListener(SListener* listener) {
  RequireNonNull(listener);
  listener->RemoveBroadcaster(this);
  listeners_.Remove(listener);
}

void SBroadcaster::BroadcastMessage(MessageID id, void* data) {
  if (!broadcasting_) return;
  for (SListener* listener : listeners_) {
    try {
      if (listener->IsListening()) listener->ListenToMessage(id, data);
    } catch (...) {
      // One listener's trouble is neither the sender's nor the other listeners'.
    }
  }
}

void SBroadcaster::BroadcastMessageUnguarded(MessageID id, void* data) {
  if (!broadcasting_) return;
  for (SListener* listener : listeners_) {
    if (listener->IsListening()) listener->ListenToMessage(id, data);
  }
}

SListener::~SListener() {
  for (SBroadcaster* broadcaster : broadcasters_) broadcaster->RemoveListener(this);
}

SBroadcaster& CurrentImageBroadcaster() {
  static SBroadcaster broadcaster;
  return broadcaster;
}

}  // namespace gvf
