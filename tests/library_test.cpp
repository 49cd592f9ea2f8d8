// The plug-in as a shared library: what it exports, what it registers, and that it can be let go.

#include <dlfcn.h>
#include <gmock/gmock.h>

#include <cstdio>

#include "host/sdk/services.h"
#include "tests/support/placing.h"

namespace gvf {
namespace {

using testing::ElementsAre;

// Lives on the test's stack, so its reference counting frees nothing. It only counts queries and
// releases, which lets the test see whether every reference that was handed out came back.
struct RecordingRegistrar final : IRegistrar {
  IQVUnknown* QueryInterface(InterfaceID id) override {
    ++queries;
    return id == 0x104 ? this : nullptr;
  }
  void AddRef() override {}
  void Release() override { ++releases; }
  void RegisterImplementation(PlugInID, ImplementationID id, const ImplementationRoutines& routines,
                              uint32_t reserved) override {
    ids.push_back(id);
    // A read-write routine marks an implementation whose state is saved; the test expects just one
    // to have it.
    if (routines.readWrite) persistent.push_back(id);
    EXPECT_EQ(routines.construct(nullptr, this), nullptr);
    EXPECT_EQ(reserved, 0u);
  }
  void RegisterValue(ValueList, PlugInID, uint32_t, uintptr_t) override { ADD_FAILURE(); }

  int queries = 0;
  int releases = 0;
  std::vector<ImplementationID> ids;
  std::vector<ImplementationID> persistent;
};

TEST(Library, RegistersFiveImplementationsInOrder) {
  const host::PlugInLibrary library(GVF_PLUGIN_PATH);
  RecordingRegistrar registrar;
  // Without a registrar there is nothing to register with. The call must do no harm, and the five
  // IDs below come from the second call alone.
  library.GetPlugIn().Register(0x9201, nullptr);
  library.GetPlugIn().Register(0x9201, &registrar);
  library.GetPlugIn().Unload();

  EXPECT_THAT(registrar.ids, ElementsAre(0x9201, 0x9202, 0x9203, 0x9207, 0x9209));
  EXPECT_THAT(registrar.persistent, ElementsAre(0x9209));
  EXPECT_EQ(registrar.queries, 4);
  EXPECT_EQ(registrar.releases, 4);
  EXPECT_EQ(library.GetPlugIn().GetResourceFile().path, GVF_PLUGIN_PATH);
}

std::vector<std::string> WordsPrintedBy(const char* command) {
  FILE* output = popen(command, "r");
  std::vector<std::string> words;
  // The width of 255 leaves room for the closing zero in the 256 bytes. A longer word would arrive
  // in pieces.
  for (char word[256]; std::fscanf(output, "%255s", word) == 1;) words.push_back(word);
  pclose(output);
  return words;
}

TEST(Library, ExportsOnlyItsEntry) {
  // The macro is a string literal that is joined into the command; the single quotes keep a path
  // with spaces in one piece for the shell.
  EXPECT_THAT(WordsPrintedBy("nm -D --defined-only --format=just-symbols '" GVF_PLUGIN_PATH "'"),
              ElementsAre("GetPlugIn"));
}

TEST(Library, LinksOnlyTheRuntimes) {
  const std::vector<std::string> libraries =
      WordsPrintedBy("objdump -p '" GVF_PLUGIN_PATH "' | sed -n 's/^ *NEEDED//p'");
  // The pattern below has no end anchor, so version suffixes pass: libc.so.6 matches, while
  // libcurl.so does not, because ".so" must follow the listed name directly.
  EXPECT_THAT(libraries, testing::Contains("libQVRuntime.so"));
  // The sanitizers' come with their build.
  EXPECT_THAT(libraries, testing::Each(testing::ContainsRegex(
                             "^(lib(QVRuntime|c|m|stdc[+][+]|gcc_s|asan|ubsan)[.]so|ld-linux)")));
}

TEST(Library, IsUnloadedAfterEachPlacing) {
  const fixture::File file = fixture::NoiseFile(fixture::kRGB, 9, 7, 3);
  CountingStream stream(file.Build());
  for (int round = 0; round < 3; ++round) {
    {
      // Declared first and so destroyed last, after the placing and the host that use its code.
      // The inner block ends before dlopen, which with RTLD_NOLOAD answers null only if the
      // library is no longer loaded.
      const host::PlugInLibrary library(GVF_PLUGIN_PATH);
      host::Host host(library.GetPlugIn());
      host::Placing placing(host, stream);
      placing.Open();
      EXPECT_EQ(placing.ReadPlanes(), file.merged);
    }
    ASSERT_EQ(dlopen(GVF_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr);
  }
}

using Services = PlacingTest;

TEST_F(Services, NameTheFormat) {
  const InterfacePtr<IImageReadFormatInfo> info(TheHost().CreateServiceProvider(5889).Get());
  // The 7 is there beforehand to show that GetFileTypes appends to the vector and does not replace
  // what it holds.
  std::vector<uint32_t> types = {7};
  std::vector<QVString> extensions;
  info->GetFileTypes(types);
  info->GetExtensions(extensions);
  EXPECT_THAT(types, ElementsAre(7, 0x38424756));
  EXPECT_THAT(extensions, ElementsAre(QVString("GVF"), QVString("HVX")));
  EXPECT_TRUE(info->IsExtension(QVString("HVX")));
  EXPECT_FALSE(info->IsExtension(QVString("PNG")));
}

TEST_F(Services, MoveTheLayerListOnlyWhenItIsPresent) {
  struct Store final : IObjectStore {
    IQVUnknown* Instantiate(Key, InterfaceID id) override { return list->QueryInterface(id); }
    InterfacePtr<ILayerList> list = CreateObject<ILayerList>(kLayerListClass);
  } store;
  const InterfacePtr<IImageReadFormatInfo> info(TheHost().CreateServiceProvider(5889).Get());
  const InterfacePtr<ILayerList> own(info.Get());
  own->AddEntry({QVString("Sky")});

  info->StoreLayerList(&store, 1);
  EXPECT_EQ(store.list->GetEntryCount(), 0);
  own->SetPresent(true);
  info->StoreLayerList(&store, 1);
  EXPECT_EQ(store.list->GetEntryCount(), 1);
  info->StoreLayerList(nullptr, 1);
  EXPECT_FALSE(own->IsPresent());
  // The call with a null store has left the list not present, so its presence can only come back
  // from the store.
  info->LoadLayerList(&store, 1);
  EXPECT_TRUE(own->IsPresent());
}

TEST_F(Services, GiveMessagesInTheHostsLanguageOrElseInEnglish) {
  const auto messageOf = [&](HostErrorCode code, HostLocale locale) {
    TheHost().SetLocale(locale);
    TheHost().SetError(code, nullptr);
    return std::string(TheHost().DescribeError().what());
  };
  // The locale's second number selects the spelling, 1 for "color" and 2 for "colour". With 3 the
  // message below is still the English one.
  EXPECT_THAT(messageOf(0x9201, {0xff00, 1}), testing::HasSubstr("unsupported color space"));
  EXPECT_THAT(messageOf(0x9201, {0xff00, 2}), testing::HasSubstr("unsupported colour space"));
  EXPECT_EQ(messageOf(0x9247, {0xff00, 2}), "Memory is full.");
  EXPECT_EQ(messageOf(0x9247, {0xff00, 3}), "Memory is full.");
  EXPECT_EQ(messageOf(0x9261, {0xff00, 1}), "Internal error. Layer could not be written");
}

}  // namespace
}  // namespace gvf
