#include "color/binder/binder_client.h"

#include <gmock/gmock.h>

#include <string>

#include "color/binder/binder_error.h"
#include "color/binder/binder_suites.h"
#include "color/binder/terminators.h"
#include "color/engine/engine.h"
#include "tests/support/color_engine.h"

namespace gvf {
namespace {

using QDX_NT_NMT::CQDXError;

std::string missingName;
int engineLookups = 0;
void (*purgeProcedure)(void*) = nullptr;

void AddClientPurge(void (*purge)(void*), void*) { purgeProcedure = purge; }
void RemoveClientPurge(void (*)(void*), void*) { purgeProcedure = nullptr; }
void* NoCoreError(int32_t) { return nullptr; }

// The stand-in binder without `missingName`, and with a cache suite.
QDXProcedure LookUp(const char* interface, const char* selector, const char* name) {
  if (name == missingName) return nullptr;
  if (missingName == "core error" && selector == std::string("GetCoreError"))
    return host::AsProcedure(NoCoreError);
  if (interface == std::string("QDXCacheInterface")) {
    return host::AsProcedure(selector == std::string("AddClientPurge") ? AddClientPurge
                                                                       : RemoveClientPurge);
  }
  engineLookups += interface == std::string(host::kColorEngineInterface);
  return host::LookUpProcedure(interface, selector, name);
}

class BinderClient : public testing::Test {
 protected:
  BinderClient() {
    missingName.clear();
    engineLookups = 0;
    host::RegisterColorEngine();
  }
  ~BinderClient() override {
    QDXClientStop();
    EXPECT_EQ(host::CountLiveBinderObjects(), 0u);
  }
};

TEST_F(BinderClient, EveryStartFailsWhileSomethingIsMissing) {
  EXPECT_FALSE(QDXClientStart(nullptr));
  for (const char* name : {"QDXIsMultiThreaded", "QDXNewFullContainerV5Proc", "QDXGetErrorInfoProc",
                           "QDXGetCStringProc", "QDXMemFreeProc", "core error"}) {
    SCOPED_TRACE(name);
    missingName = name;
    EXPECT_FALSE(QDXClientStart(LookUp));
    EXPECT_FALSE(QDXClientStart(LookUp));
    EXPECT_FALSE(GetHKWInterface());
    EXPECT_EQ(host::CountLiveBinderObjects(), 0u);

    missingName.clear();
    EXPECT_TRUE(QDXClientStart(LookUp));
    EXPECT_TRUE(QDXClientStart(nullptr));
    EXPECT_EQ(host::CountLiveBinderObjects(), 2u + 2 * 17);
    QDXClientStop();
  }
}

TEST_F(BinderClient, LooksTheEngineUpOnFirstUseAndWhenTheCounterMoves) {
  ASSERT_TRUE(QDXClientStart(LookUp));
  EXPECT_EQ(engineLookups, 0);
  EXPECT_TRUE(GetHKWInterface());
  EXPECT_TRUE(GetHKWInterface());
  EXPECT_EQ(engineLookups, 123);

  host::UnregisterInterface(host::kColorEngineInterface);
  EXPECT_FALSE(GetHKWInterface());
  host::RegisterColorEngine();
  missingName = "HKW_DefaultCallbacksProc2";
  EXPECT_FALSE(GetHKWInterface());
  missingName.clear();
  EXPECT_TRUE(GetHKWInterface());

  QDXClientStop();
  EXPECT_FALSE(GetHKWInterface());
}

TEST_F(BinderClient, AnErrorKeepsItsMessageAndCountsItsCopies) {
  ASSERT_TRUE(QDXClientStart(LookUp));
  CQDXError error;
  EXPECT_STREQ(error.what(), "Invalid CQDXError");
  error = CQDXError(qdx::errorSuite[qdx::kGetCoreError](0));
  const CQDXError copy = error;
  error = CQDXError();
  EXPECT_STREQ(copy.what(), "The binder ran out of memory.");
}

TEST_F(BinderClient, PurgesWithTheCacheAndAtTheStop) {
  struct Counter : QDX_NT_NMT::ObjectListTerminate::Object {
    explicit Counter(int& count) : deleted(count) {}
    ~Counter() override { ++deleted; }
    int& deleted;
  };
  int deleted = 0;
  QDX_NT_NMT::ObjectListTerminate holder;
  QDX_NT_NMT::PurgeList() = {&holder};
  ASSERT_TRUE(QDXClientStart(LookUp));

  holder.Add(std::make_unique<Counter>(deleted));
  purgeProcedure(nullptr);
  EXPECT_EQ(deleted, 1);
  holder.Add(std::make_unique<Counter>(deleted));
  QDXClientStop();
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(purgeProcedure, nullptr);
  QDX_NT_NMT::PurgeList().clear();
}

}  // namespace
}  // namespace gvf
