/*
 * Implements the binder's suites and lists them in a table that the directory takes in. Errors and
 * string atoms are heap objects handed out as untyped pointers, each with a reference count;
 * clients add and release references, and the last release deletes the object. Memory blocks come
 * from the C heap and are counted by hand. CountLiveBinderObjects adds both counts up, so it
 * answers zero once clients have given everything back.
 */
#include "host/binder/suites.h"

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "host/binder/counted.h"

namespace gvf::host {
namespace {

using BinderObject = Counted<struct BinderFamily>;

// The handle must have been made as this same Object, because the cast back from void* checks
// nothing. Null is let pass.
template <class Object>
void AddRef(void* object) {
  if (object) static_cast<Object*>(object)->AddReference();
}

template <class Object>
void Release(void* object) {
  if (object) static_cast<Object*>(object)->Release();
}

// Every procedure that answers an atom or an error gives the caller one reference on it.

struct StringAtom : BinderObject {
  explicit StringAtom(std::string value) : text(std::move(value)) {}
  // Never changed, so the pointer that GetCString answers holds as long as the atom does.
  const std::string text;
};

void* NewStringAtom(const char* text) { return new StringAtom(text); }
const char* GetCString(void* atom) { return static_cast<StringAtom*>(atom)->text.c_str(); }

struct Error : BinderObject {
  std::string component;
  std::string id;
  std::string message;
};

void* NewError(const char* component, const char* id, const char* message) {
  // Held by a smart pointer while the texts are copied, so that a failed copy frees it; the caller
  // then takes over the first reference.
  auto error = std::make_unique<Error>();
  error->component = component;
  error->id = id;
  error->message = message;
  return error.release();
}

// Makes a new error at each call, with a reference of its own to release. A number other than 0
// and 1 gets null.
void* GetCoreError(int32_t number) {
  if (number == 0) return NewError("QDX", "OutOfMemory", "The binder ran out of memory.");
  if (number == 1) return NewError("QDX", "Internal", "The binder met an internal error.");
  return nullptr;
}

// One template serves the three text fields. The new atom holds a copy of the text, so it may
// outlive the error.
template <std::string Error::*kField>
void* GetErrorText(void* error) {
  return new StringAtom(static_cast<Error*>(error)->*kField);
}

size_t liveBlocks = 0;

void* Realloc(void* block, size_t size) {
  // Size 0 becomes 1, because std::realloc may free the block and answer null for 0, which would
  // look like a failure and leave the count wrong.
  void* moved = std::realloc(block, size == 0 ? 1 : size);
  // Only a block made from null is new; a moved one was counted already. When memory runs out, the
  // old block stays valid and counted.
  if (moved && !block) ++liveBlocks;
  return moved;
}
void* Alloc(size_t size) { return Realloc(nullptr, size); }
void Free(void* block) {
  // Freeing null is allowed and must not lower the count.
  if (block) --liveBlocks;
  std::free(block);
}
// May be more than was asked for, since the allocator can round sizes up.
size_t GetBlockSize(void* block) { return malloc_usable_size(block); }

// This binder makes no containers, so there is never anything to answer about one.
void* AnswerNothing() { return nullptr; }
ptrdiff_t GetOffsetToPrimaryInstance() { return 0; }

}  // namespace

std::vector<ExportedProcedure> BinderSuiteProcedures() {
  constexpr const char* kErrors = "QDXErrorInterface";
  constexpr const char* kStrings = "QDXStringInterface";
  constexpr const char* kMemory = "QDXMemoryInterface";
  constexpr const char* kContainers = "QDXContainerInterface";
  // The container procedures are listed all the same, so that a lookup finds them instead of null.
  const Procedure nothing = AsProcedure(AnswerNothing);
  return {
      {kErrors, "NewError", "QDXNewErrorProc", AsProcedure(NewError)},
      {kErrors, "GetCoreError", "QDXGetCoreErrorProc", AsProcedure(GetCoreError)},
      {kErrors, "AddRef", "QDXErrorAddRefProcV2", AsProcedure(AddRef<Error>)},
      {kErrors, "Release", "QDXErrorReleaseProc", AsProcedure(Release<Error>)},
      {kErrors, "GetErrorMessage", "QDXErrorGetMessageProc",
       AsProcedure(GetErrorText<&Error::message>)},
      {kErrors, "GetComponent", "QDXErrorGetComponentProc",
       AsProcedure(GetErrorText<&Error::component>)},
      {kErrors, "GetID", "QDXErrorGetIDProc", AsProcedure(GetErrorText<&Error::id>)},
      {kErrors, "GetErrorInfo", "QDXGetErrorInfoProc", nothing},

      {kStrings, "NewStringAtom", "QDXNewStringAtomProc", AsProcedure(NewStringAtom)},
      {kStrings, "DeleteStringAtom", "QDXDeleteStringAtomProc", AsProcedure(Release<StringAtom>)},
      {kStrings, "GetCString", "QDXGetCStringProc", AsProcedure(GetCString)},
      {kStrings, "AddRef", "QDXAddRefStringAtomProc", AsProcedure(AddRef<StringAtom>)},

      {kMemory, "Alloc", "QDXMemAllocProc", AsProcedure(Alloc)},
      {kMemory, "Realloc", "QDXMemReallocProc", AsProcedure(Realloc)},
      {kMemory, "Free", "QDXMemFreeProc", AsProcedure(Free)},
      {kMemory, "GetBlockSize", "QDXMemGetBlockSizeProc", AsProcedure(GetBlockSize)},

      {kContainers, "NewFullContainer", "QDXNewFullContainerV5Proc", nothing},
      {kContainers, "NewContainer", "QDXNewContainerV2Proc", nothing},
      {kContainers, "CloneContainer", "QDXCloneContainerProc", nothing},
      {kContainers, "AddRef", "QDXAddRefContainerV2Proc", nothing},
      {kContainers, "Release", "QDXReleaseContainerProc", nothing},
      {kContainers, "DecrementWithoutDelete", "QDXDecrementWithoutDeleteProc", nothing},
      {kContainers, "DeleteUnownedContainer", "QDXDeleteUnownedContainerProc", nothing},
      {kContainers, "RegisterInterface", "QDXRegisterInterfaceV2Proc", nothing},
      {kContainers, "RegisterInstance", "QDXRegisterInstanceV2Proc", nothing},
      {kContainers, "GetMethod", "QDXGetMethodV3Proc", nothing},
      {kContainers, "GetParentMethod", "QDXGetParentMethodV2Proc", nothing},
      {kContainers, "GetInstance", "QDXGetInstanceProc", nothing},
      {kContainers, "NGetInstance", "QDXNGetInstanceProc", nothing},
      {kContainers, "GetSignature", "QDXGetSignatureProc", nothing},
      {kContainers, "DebugGetRefCountAddr", "QDXGetRefCountAddrProc", nothing},
      {kContainers, "GetOffsetToPrimaryInstance", "QDXGetOffsetToPrimaryInstProc",
       AsProcedure(GetOffsetToPrimaryInstance)},
  };
}

size_t CountLiveBinderObjects() { return BinderObject::CountLive() + liveBlocks; }

}  // namespace gvf::host
