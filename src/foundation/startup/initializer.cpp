#include "foundation/startup/initializer.h"

namespace gvf {
namespace {

SInitializer* first = nullptr;
SInitializer* last = nullptr;
uint32_t passCount = 0;
SInitStatusListener* statusListener = nullptr;

}  // namespace

SInitializer::SInitializer(int32_t priority) : next_(first), priority_(priority) {
  for (; next_ && next_->priority_ < priority; next_ = next_->next_) previous_ = next_;
  (previous_ ? previous_->next_ : first) = this;
  (next_ ? next_->previous_ : last) = this;
}

SInitializer::~SInitializer() {
  (previous_ ? previous_->next_ : first) = next_;
  (next_ ? next_->previous_ : last) = previous_;
}

void SInitializer::InitializeAll() {
  for (SInitializer* initializer = last; initializer; initializer = initializer->previous_) {
    try {
      initializer->Initialize();
    } catch (...) {
      try {
        TerminateFrom(initializer->next_);
      } catch (...) {
        // The first failure is the one worth reporting.
      }
      throw;
    }
  }
}

void SInitializer::TerminateAll() { TerminateFrom(first); }

void SInitializer::TerminateFrom(SInitializer* initializer) {
  for (; initializer; initializer = initializer->next_) initializer->Terminate();
}

void InitializeCoreInitializers() {
  if (passCount == 0) SInitializer::InitializeAll();
  ++passCount;
}

void TerminateCoreInitializers() {
  if (passCount > 0 && --passCount == 0) SInitializer::TerminateAll();
}

SInitStatusListener::SInitStatusListener() { statusListener = this; }

SInitStatusListener::~SInitStatusListener() { statusListener = nullptr; }

void ReportInitStatus(int32_t status) {
  if (statusListener) statusListener->ReportStatus(status);
}

}  // namespace gvf
