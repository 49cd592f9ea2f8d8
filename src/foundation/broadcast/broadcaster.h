// Change messages. Broadcasters and listeners know each other, so either may end first.

#pragma once

#include <cstdint>

#include "foundation/broadcast/iterated_ptr_array.h"
#include "foundation/bytes/four_cc.h"
#include "foundation/scoped_value.h"

namespace gvf {

// A four-character code, the id of an interned key, or a small number.
using MessageID = uint32_t;

// The broadcaster, which is also the message's data, is being destroyed.
inline constexpr MessageID kBroadcasterDied = 202;

class SListener;

class SBroadcaster {
 public:
  SBroadcaster() = default;
  virtual ~SBroadcaster();
  SBroadcaster(const SBroadcaster&) = delete;
  SBroadcaster& operator=(const SBroadcaster&) = delete;

  // Null throws NullPointerException; adding twice, or removing a stranger, does nothing.
  void AddListener(SListener* listener);
  void RemoveListener(SListener* listener);
  int32_t CountListeners() const { return listeners_.Count(); }

  bool IsBroadcasting() const { return broadcasting_; }

  // Calls the listeners in the order of their adding, those added meanwhile too. What a listener
  // throws is ignored.
  void BroadcastMessage(MessageID id, void* data = nullptr);

  // The same, but a listener's exception ends the broadcast and reaches the caller.
  void BroadcastMessageUnguarded(MessageID id, void* data = nullptr);

 private:
  friend class StChangeBroadcasting;

  bool broadcasting_ = true;
  IteratedPtrArray<SListener> listeners_;
};

class SListener {
 public:
  SListener() = default;
  virtual ~SListener();
  SListener(const SListener&) = delete;
  SListener& operator=(const SListener&) = delete;

  virtual void ListenToMessage(MessageID id, void* data) = 0;

  bool IsListening() const { return listening_; }
  int32_t CountBroadcasters() const { return broadcasters_.Count(); }
  SBroadcaster* GetBroadcaster(int32_t index) const { return broadcasters_[index]; }

 private:
  friend class SBroadcaster;
  friend class StChangeListening;

  void AddBroadcaster(SBroadcaster* broadcaster) { broadcasters_.Append(broadcaster); }
  void RemoveBroadcaster(SBroadcaster* broadcaster) { broadcasters_.Remove(broadcaster); }

  IteratedPtrArray<SBroadcaster> broadcasters_;
  bool listening_ = true;
};

class StChangeBroadcasting : public StValueChange<bool> {
 public:
  StChangeBroadcasting(SBroadcaster& broadcaster, bool broadcasting)
      : StValueChange(broadcaster.broadcasting_, broadcasting) {}
};

class StStopBroadcasting : public StChangeBroadcasting {
 public:
  explicit StStopBroadcasting(SBroadcaster& broadcaster)
      : StChangeBroadcasting(broadcaster, false) {}
};

class StChangeListening : public StValueChange<bool> {
 public:
  StChangeListening(SListener& listener, bool listening)
      : StValueChange(listener.listening_, listening) {}
};

// Another image, or none, has become the current one. The message has no data.
inline constexpr MessageID kCurrentImageChanged = FourCC("img0");

// The sender of kCurrentImageChanged.
SBroadcaster& CurrentImageBroadcaster();

}  // namespace gvf
