/*
 * Holds the objects and string atoms that must be let go of before the binder client stops, all
 * behind the same calls to start, release and forget. TerminateList hands out one fixed set of
 * holders in the order in which they run, while PurgeList starts empty and is filled from outside.
 */
#include "color/binder/terminators.h"

#include <tuple>

#include "color/binder/binder_suites.h"

namespace gvf::QDX_NT_NMT {
namespace {

// In the order in which their atoms are made.
constexpr std::array<const char*, 17> kOptionKeys = {
    "QXZCCOPromoteDeviceGrayToSeparationBlack",
    "QXZCCOPromoteDeviceNUndefinedColorants",
    "QXZCCOPromoteDeviceNUndefinedProcess",
    "QXZCCOPromoteSpotOnlyToNChannel",
    "QXZCCODefaultGrayProfile",
    "QXZCCODefaultLabProfile",
    "QXZCCODefaultRGBProfile",
    "QXZCCODefaultCMYKProfile",
    "QXZCCOAlternativeBlendingModel",
    "QXZCCOProfilePolicy",
    "QXZCCODICProfilePolicy",
    "QXZCCODisableSameCsColorConv",
    "QXZCCOFastColorTransform",
    "QXZCCOOPPMixingRenderIntent",
    "QXZCCOOPPMixingBPC",
    "QXZCCOPreserveBlack",
    "QXZCCOInkList",
};

}  // namespace

// Objects go one at a time, in the order in which they were added, until the list is empty.
void ObjectListTerminate::Terminate() {
  while (!objects_.empty()) objects_.pop_front();
}

void ObjectListTerminate::Forget() {
  // With the pointers released, clear() finds only nulls, so no destructor calls into a binder
  // that is gone.
  for (auto& object : objects_) std::ignore = object.release();
  objects_.clear();
}

bool QXZ_CCO_keys::Initialize() {
  // A repeated start first gives back the atoms of the one before.
  Terminate();
  if (!qdx::stringSuite.Ensure()) return false;
  for (size_t i = 0; i < keys_.size(); ++i) {
    void* atom = qdx::stringSuite[qdx::kNewStringAtom](kOptionKeys[i]);
    // A key without an atom stays null and does not fail the start; Terminate skips it.
    if (!atom) continue;
    qdx::stringSuite[qdx::kAddRefStringAtom](atom);
    keys_[i] = {atom, qdx::stringSuite[qdx::kGetCString](atom)};
    // This matches the making; the reference added above stays until Terminate.
    qdx::stringSuite[qdx::kDeleteStringAtom](atom);
  }
  return true;
}

void QXZ_CCO_keys::Terminate() {
  for (const Key& key : keys_) {
    if (key.atom && qdx::stringSuite.Ensure()) qdx::stringSuite[qdx::kDeleteStringAtom](key.atom);
  }
  // With the keys emptied, a second Terminate has nothing to delete.
  Forget();
}

std::span<LazyTerminate* const> TerminateList() {
  static std::tuple<
      CQDXValidatorListTerminate, CQDXObjectListTerminate, CQDXPositionableStreamTerminate,
      CQDXRewindableStreamTerminate, CQDXSimpleStreamTerminate, QXZ_CCO_keys, QXZ_CCO_keys,
      CQXZPrintPSResInfoClientTerminate, CQXZPrintDeviceControllerTerminate, CQXZEPSClientTerminate,
      CQXZPortTerminate, CQXZVirtualImageTileTerminate, CQXZVirtualImageIteratorTerminate,
      CQXZVirtualImageProducerTerminate, CQXZGStatePortTerminate>
      terminators;
  // The pointers stay valid because the tuple they point into is static too.
  static const auto list = std::apply(
      [](auto&... each) { return std::array{static_cast<LazyTerminate*>(&each)...}; }, terminators);
  return list;
}

std::vector<LazyTerminate*>& PurgeList() {
  static std::vector<LazyTerminate*> list;
  return list;
}

}  // namespace gvf::QDX_NT_NMT
