#pragma once

#include <cstdint>

namespace gvf {

// A component's share in starting and stopping the core. Constructing one enrols it.
class SInitializer {
 public:
  explicit SInitializer(int32_t priority = 0);
  virtual ~SInitializer();
  SInitializer(const SInitializer&) = delete;
  SInitializer& operator=(const SInitializer&) = delete;

  virtual void Initialize() = 0;
  virtual void Terminate() = 0;

  // Highest priority first, equals in the order of construction. If one throws, those before it are
  // terminated and the exception passes on.
  static void InitializeAll();

  // In exactly the reverse order.
  static void TerminateAll();

 private:
  static void TerminateFrom(SInitializer* initializer);

  // The list runs in the order of termination.
  SInitializer* previous_ = nullptr;
  SInitializer* next_ = nullptr;
  int32_t priority_;
};

// Counted: the first call initialises and the matching last one terminates. A failed start does not
// count, nor does a stop without a start.
void InitializeCoreInitializers();
void TerminateCoreInitializers();

// Hears how start-up is going. Only the newest is told, and nobody once any has ended.
class SInitStatusListener {
 public:
  SInitStatusListener();
  virtual ~SInitStatusListener();
  SInitStatusListener(const SInitStatusListener&) = delete;
  SInitStatusListener& operator=(const SInitStatusListener&) = delete;

  virtual void ReportStatus(int32_t /*status*/) {}
};

void ReportInitStatus(int32_t status);

}  // namespace gvf
