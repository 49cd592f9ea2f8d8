// The binder's own suites, and the signatures of the procedures that the client calls. A procedure
// that answers an error or a string atom gives the caller one reference on it.

#pragma once

#include "color/binder/suite.h"

namespace gvf::qdx {

inline constexpr QDXProcedureName kCacheProcedures[] = {
    {"NewCacheID", "QDXCacheNewCacheIDProc"},
    {"AddRef", "QDXCacheAddRefProc"},
    {"Release", "QDXCacheReleaseProc"},
    {"Attach", "QDXCacheAttachProcV2"},
    {"Add", "QDXCacheAddProc"},
    {"UpdateCost", "QDXCacheUpdateCostProc"},
    {"MarkNoPurge", "QDXCacheMarkNoPurgeProc"},
    {"MarkPurge", "QDXCacheMarkPurgeProc"},
    {"GetCacheTime", "QDXCacheGetCacheTimeProc"},
    {"CurrentCacheSize", "QDXCurrentCacheSizeProc"},
    {"NewCachePurge", "QDXCacheNewCachePurgeProc"},
    {"PurgeNextBlock", "QDXCachePurgeNextBlockProc"},
    {"DeleteCachePurge", "QDXCacheDeleteCachePurgeProc"},
    {"PurgeAllStaticCaches", "QDXCachePurgeAllStaticCachesProc"},
    {"AddClientPurge", "QDXCacheAddRemoveClientPurgeProcV2"},
    {"RemoveClientPurge", "QDXCacheAddRemoveClientPurgeProcV2"},
    {"NewCacheSet", "QDXCacheNewCacheSetProc"},
    {"AddRefCacheSet", "QDXCacheAddRefCacheSetProc"},
    {"DeleteCacheSet", "QDXCacheDeleteCacheSetProc"},
    {"SearchForID", "QDXCacheSearchForIDProc"},
    {"RemoveID", "QDXCacheRemoveIDProc"},
    {"RemoveIDs", "QDXCacheRemoveIDsProc"},
};
inline constinit QDXSuite cacheSuite("QDXCacheInterface", kCacheProcedures);
inline constexpr QDXSlot<void(void (*purge)(void*), void* context)> kAddClientPurge{
    kCacheProcedures, "AddClientPurge"};
inline constexpr QDXSlot<void(void (*purge)(void*), void* context)> kRemoveClientPurge{
    kCacheProcedures, "RemoveClientPurge"};

inline constexpr QDXProcedureName kErrorProcedures[] = {
    {"NewError", "QDXNewErrorProc"},
    {"GetCoreError", "QDXGetCoreErrorProc"},
    {"AddRef", "QDXErrorAddRefProcV2"},
    {"Release", "QDXErrorReleaseProc"},
    {"GetErrorMessage", "QDXErrorGetMessageProc"},
    {"GetComponent", "QDXErrorGetComponentProc"},
    {"GetID", "QDXErrorGetIDProc"},
    {"GetErrorInfo", "QDXGetErrorInfoProc"},
};
inline constinit QDXSuite errorSuite("QDXErrorInterface", kErrorProcedures);
inline constexpr QDXSlot<void*(int32_t number)> kGetCoreError{kErrorProcedures, "GetCoreError"};
inline constexpr QDXSlot<void(void* error)> kAddRefError{kErrorProcedures, "AddRef"};
inline constexpr QDXSlot<void(void* error)> kReleaseError{kErrorProcedures, "Release"};
inline constexpr QDXSlot<void*(void* error)> kGetErrorMessage{kErrorProcedures, "GetErrorMessage"};

inline constexpr QDXProcedureName kMemoryProcedures[] = {
    {"Alloc", "QDXMemAllocProc"},
    {"Realloc", "QDXMemReallocProc"},
    {"Free", "QDXMemFreeProc"},
    {"GetBlockSize", "QDXMemGetBlockSizeProc"},
};
inline constinit QDXSuite memorySuite("QDXMemoryInterface", kMemoryProcedures);

inline constexpr QDXProcedureName kContainerProcedures[] = {
    {"NewFullContainer", "QDXNewFullContainerV5Proc"},
    {"NewContainer", "QDXNewContainerV2Proc"},
    {"CloneContainer", "QDXCloneContainerProc"},
    {"AddRef", "QDXAddRefContainerV2Proc"},
    {"Release", "QDXReleaseContainerProc"},
    {"DecrementWithoutDelete", "QDXDecrementWithoutDeleteProc"},
    {"DeleteUnownedContainer", "QDXDeleteUnownedContainerProc"},
    {"RegisterInterface", "QDXRegisterInterfaceV2Proc"},
    {"RegisterInstance", "QDXRegisterInstanceV2Proc"},
    {"GetMethod", "QDXGetMethodV3Proc"},
    {"GetParentMethod", "QDXGetParentMethodV2Proc"},
    {"GetInstance", "QDXGetInstanceProc"},
    {"NGetInstance", "QDXNGetInstanceProc"},
    {"GetSignature", "QDXGetSignatureProc"},
    {"DebugGetRefCountAddr", "QDXGetRefCountAddrProc"},
    {"GetOffsetToPrimaryInstance", "QDXGetOffsetToPrimaryInstProc"},
};
inline constinit QDXSuite containerSuite("QDXContainerInterface", kContainerProcedures);
inline constexpr QDXSlot<ptrdiff_t()> kGetOffsetToPrimaryInstance{kContainerProcedures,
                                                                  "GetOffsetToPrimaryInstance"};

inline constexpr QDXProcedureName kStringProcedures[] = {
    {"NewStringAtom", "QDXNewStringAtomProc"},
    {"DeleteStringAtom", "QDXDeleteStringAtomProc"},
    {"GetCString", "QDXGetCStringProc"},
    {"AddRef", "QDXAddRefStringAtomProc"},
};
inline constinit QDXSuite stringSuite("QDXStringInterface", kStringProcedures);
inline constexpr QDXSlot<void*(const char* text)> kNewStringAtom{kStringProcedures,
                                                                 "NewStringAtom"};
inline constexpr QDXSlot<void(void* atom)> kDeleteStringAtom{kStringProcedures, "DeleteStringAtom"};
inline constexpr QDXSlot<const char*(void* atom)> kGetCString{kStringProcedures, "GetCString"};
inline constexpr QDXSlot<void(void* atom)> kAddRefStringAtom{kStringProcedures, "AddRef"};

}  // namespace gvf::qdx
