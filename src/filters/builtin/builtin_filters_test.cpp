/*
 * Tests the built-in filters from three sides: how mode flags decode and fall back, how a command
 * prepares, filters and stores the planes of one record, and how the registry keeps adapters by
 * name and deletes them. The test filter's command merely copies pixels, so a colour that changes
 * was changed by the matting, scaling or storing around it. Calls, areas and deaths go into a log
 * that the tests read back. Filters and commands hold that log by reference, so it has to outlive
 * them, including the filters that the registry owns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/core_library.h"
#include "filters/builtin/builtin_filter.h"
#include "filters/builtin/filter_command.h"
#include "filters/builtin/filter_description.h"
#include "filters/builtin/filter_registry.h"
#include "foundation/errors/exceptions.h"
#include "foundation/progress/progress_scope.h"
#include "pixels/storage/array/image_tile_array.h"
#include "streams/descriptors/action_descriptor.h"
#include "tests/support/canceller.h"
#include "tests/support/color_spaces.h"

namespace gvf {
namespace {

// Kept transparency mattes with black and takes the black out again; filtered transparency
// mattes with grey.
constexpr int32_t kBlackKeptGrayFiltered = 0x150019;

// An RGB space that answers another image mode.
class ModeSpace : public Teluvar::RGBColorSpace {
 public:
  explicit ModeSpace(ImageMode mode) : mode_(mode) {}
  // Only the mode differs and the rest is inherited from RGB, so a refusal of such an image comes
  // from its mode and not from its pixels.
  ImageMode GetImageMode() const override { return mode_; }

 private:
  ImageMode mode_;
};

// What the test filters were asked to do.
struct FilterLog {
  // One entry for each FilterPlane call, in call order, so the vector shows which channels ran and
  // which came first. `areas` runs parallel to it.
  std::vector<int16_t> channels;
  std::vector<VRect> areas;
  int margins = 0;
  int canApplies = 0;
  // Counts destroyed test filters. An adapter owns its description, so this shows when the
  // registry has let go of an adapter.
  int deaths = 0;
};

// Copies the source into the destination: what a filter does to a flat area.
class CopyCommand : public TDumbBuiltInFilterCommand {
 public:
  CopyCommand(const FilterRecord& record, const TFilter& filter, FilterLog& log)
      : TDumbBuiltInFilterCommand(record, filter), log_(log) {}

 protected:
  void FilterPlane(const PixelPlaneRef& source, const PixelPlaneRef& destination, const VRect& area,
                   int16_t /*level*/, const PixelPlaneRef& /*selection*/,
                   int16_t channel) override {
    log_.channels.push_back(channel);
    log_.areas.push_back(area);
    // The copy is confined to `area`; a pixel beyond it shows what the preparing and storing steps
    // left there.
    destination->CopyRectFrom(*source, area);
  }
  // The first and third values reach vertically, the second and fourth horizontally. At level 0
  // that is 1 row against 2 columns, so swapped axes show up in a test. The vertical reach grows
  // with the level, to 2 rows at level 1, so a margin kept from another level shows up too.
  void GetMargin(VRect& out, int16_t level) override {
    ++log_.margins;
    out = VRect(-1 - level, -2, 1 + level, 2);
  }

 private:
  FilterLog& log_;
};

class TestFilter : public TBuiltInFilter {
 public:
  TestFilter(const char* name, int32_t flags, FilterLog& log, bool labColor = true)
      : TBuiltInFilter(name, "Other", flags), log_(log) {
    // The key repeats the name, which lets the registry tests look up one filter by either with
    // the same string.
    SetKey(ActionKey(name));
    SetLabColorFlag(labColor);
  }
  ~TestFilter() override { ++log_.deaths; }

  bool CanApply(const FilterRecord& record) const override {
    ++log_.canApplies;
    return TBuiltInFilter::CanApply(record);
  }
  // Writes no parameters, so whatever a default descriptor of this filter holds was put there by
  // the adapter or the base class.
  void PutDefaults(TActionDescriptor& /*descriptor*/) const override {}

 protected:
  std::unique_ptr<TFilterCommand> NewCommand(
      const FilterRecord& record, const TActionDescriptor& /*parameters*/) const override {
    return std::make_unique<CopyCommand>(record, *this, log_);
  }

 private:
  // Written to even by the destructor, so the log must still exist when the last owner drops the
  // filter.
  FilterLog& log_;
};

using Entry = std::pair<int, int>;
// The pre-fill and post codes of a mode as one comparable pair; (0, 0) means that the filter
// refuses the mode.
Entry EntryOf(const TFilter& filter, FilterMode mode) {
  return {filter.ModeEntry(mode).preFill, filter.ModeEntry(mode).post};
}

// The high half of the flags rules the modes that keep the transparency, the low half those that
// filter it. Within a half, bit 0 accepts, bit 1 selects pre-fill 5, and otherwise bits 2 and 3
// plus 1 give the pre-fill; bits 4 and 5 plus 1 give the post code. So 0x30015 splits into 0x3,
// giving (5, 1), and 0x15, giving (2, 2), while 0x3D gives (4, 4).
TEST(FilterDescription, DecodesTheModeFlagsOfBothHalves) {
  struct Case {
    int32_t flags;
    Entry kept;      // Modes 3, 6 and 7.
    Entry filtered;  // Modes 4 and 5.
  } const cases[] = {
      {0x30015, {5, 1}, {2, 2}},
      {0x3D0000, {4, 4}, {0, 0}},
      {0x1, {0, 0}, {1, 1}},
  };
  FilterLog log;
  for (const Case& c : cases) {
    const TestFilter filter("Flags", c.flags, log);
    for (FilterMode mode :
         {FilterMode::kKeptFallback, FilterMode::kKept, FilterMode::kKeptSelected}) {
      EXPECT_EQ(EntryOf(filter, mode), c.kept) << std::hex << c.flags;
    }
    for (FilterMode mode : {FilterMode::kWithTransparency, FilterMode::kWithTransparencySelected}) {
      EXPECT_EQ(EntryOf(filter, mode), c.filtered) << std::hex << c.flags;
    }
    // The plain mode does not depend on the flags: it stays (1, 1) even where one half refuses
    // everything.
    EXPECT_EQ(EntryOf(filter, FilterMode::kPlain), Entry(1, 1));
    EXPECT_EQ(filter.ModeEntry(FilterMode::kKept).maskBits, 4);
    EXPECT_TRUE(filter.ChecksTransparencyExtent(FilterMode::kWithTransparency));
  }
}

// A refused mode is exchanged for its counterpart in the other half, and a mode with a selection
// stays one with a selection. Going from kept to filtered needs a transparency to filter; without
// one kKept ends at kNone. A request for kNone becomes kKeptFallback where the kept half accepts
// and otherwise stays as it is.
TEST(FilterDescription, FallsBackToAnAcceptedMode) {
  FilterLog log;
  const TestFilter filteredOnly("Offset", 0x1, log);
  const TestFilter keptOnly("Find Edges", 0x3D0000, log);
  struct Case {
    const TestFilter* filter;
    FilterMode requested;
    bool hasTransparency;
    FilterMode selected;
  } const cases[] = {
      {&filteredOnly, FilterMode::kKept, true, FilterMode::kWithTransparency},
      {&filteredOnly, FilterMode::kKept, false, FilterMode::kNone},
      {&filteredOnly, FilterMode::kKeptSelected, true, FilterMode::kWithTransparencySelected},
      {&keptOnly, FilterMode::kWithTransparency, true, FilterMode::kKept},
      {&keptOnly, FilterMode::kWithTransparencySelected, true, FilterMode::kKeptSelected},
      {&keptOnly, FilterMode::kNone, true, FilterMode::kKeptFallback},
      {&filteredOnly, FilterMode::kNone, true, FilterMode::kNone},
      {&keptOnly, FilterMode::kPlain, false, FilterMode::kPlain},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.filter->SelectMode(c.requested, c.hasTransparency), c.selected)
        << static_cast<int>(c.requested);
  }
}

// Images of 8 by 8 pixels: colour 200, transparency as given.
class FilterCommandTest : public ColorSpacesTest {
 protected:
  // A square at the origin looks the same after its axes are swapped, so tests that care about the
  // axis order use other rectangles or the uneven margin.
  static constexpr GRect kBounds{0, 0, 8, 8};

  Teluvar::ImageTileArray Image(uint8_t transparency, const Teluvar::ColorSpace* space = rgb) {
    return Teluvar::ImageTileArray(kBounds, space, 200, transparency, true);
  }
  FilterRecord Record(const Teluvar::ImageTileArray& image, bool editTransparency = false,
                      TiledChannel* selection = nullptr) {
    return MakeFilterRecord(kBounds, kBounds, image, editTransparency, selection,
                            SharedColor(uint8_t{0}, uint8_t{0}, uint8_t{0}),
                            SharedColor(uint8_t{255}, uint8_t{255}, uint8_t{255}));
  }
  // Runs the filter through its adapter and answers the result.
  Teluvar::ImageTileArray Apply(BuiltInFilter& filter, const Teluvar::ImageTileArray& image,
                                bool editTransparency, TiledChannel* selection, GRect& changed) {
    // Starting from a copy of the image means that pixels which the filter does not store keep
    // their old values, and that the tests can compare the two directly.
    Teluvar::ImageTileArray result = image;
    filter.Apply(TActionDescriptor(), kBounds, image, kBounds, result, editTransparency, selection,
                 SharedColor(uint8_t{0}, uint8_t{0}, uint8_t{0}),
                 SharedColor(uint8_t{255}, uint8_t{255}, uint8_t{255}), kBounds, changed, nullptr);
    return result;
  }

  FilterLog log;
};

TEST_F(FilterCommandTest, TheRecordCarriesTheImage) {
  const Teluvar::ImageTileArray image = Image(255);
  const FilterRecord record = Record(image);
  EXPECT_EQ(record.resolution, 72 * 65536);
  EXPECT_EQ(record.qualityFlag, 1);
  EXPECT_EQ(record.targets, (ChannelBitSet{0, 1, 2}));
  EXPECT_EQ(record.baseChannels, record.targets);
  // The transparency plane travels in the record although it is no target, because a command needs
  // it for matting even when it is kept.
  EXPECT_EQ(record.planes.GetMask(), (ChannelBitSet{0, 1, 2, kTransparencyChannel}));
  EXPECT_EQ(record.area, SwapRectAxes(kBounds));
}

TEST_F(FilterCommandTest, ChoosesModeAndChannels) {
  const TestFilter keptBlack("Blur", kBlackKeptGrayFiltered, log);
  // The last argument clears the Lab flag, which drops channels 1 and 2 from the targets of a Lab
  // image.
  const TestFilter noChroma("Find Edges", kBlackKeptGrayFiltered, log, false);
  const Teluvar::ImageTileArray image = Image(255);
  const Teluvar::ImageTileArray labImage = Image(255, lab);

  // In 0x150019 the kept half 0x15 decodes to pre-fill 2 and post 2, the filtered half 0x19 to
  // pre-fill 3 and post 2. Editing the transparency switches from the first to the second and adds
  // the transparency to the channels.
  const CopyCommand kept(Record(image), keptBlack, log);
  EXPECT_EQ(kept.GetMode(), FilterMode::kKept);
  EXPECT_EQ(kept.GetPreFill(), 2);
  EXPECT_EQ(kept.GetPost(), 2);
  EXPECT_EQ(kept.GetChannels(), (ChannelBitSet{0, 1, 2}));

  const CopyCommand edited(Record(image, true), keptBlack, log);
  EXPECT_EQ(edited.GetMode(), FilterMode::kWithTransparency);
  EXPECT_EQ(edited.GetPreFill(), 3);
  EXPECT_EQ(edited.GetChannels(), (ChannelBitSet{0, 1, 2, kTransparencyChannel}));

  // Without a and b among the targets, not all base channels are: no transparency handling.
  const CopyCommand lightness(Record(labImage), noChroma, log);
  EXPECT_EQ(lightness.GetChannels(), (ChannelBitSet{0}));
  EXPECT_EQ(lightness.GetMode(), FilterMode::kPlain);
  EXPECT_EQ(CopyCommand(Record(labImage), keptBlack, log).GetChannels(), (ChannelBitSet{0, 1, 2}));
}

TEST_F(FilterCommandTest, RefusesWhatItCannotFilter) {
  const TestFilter keptOnly("Find Edges", 0x3D0000, log);
  const TestFilter filteredOnly("Offset", 0x1, log);
  // Nothing in this image is visible, so with the transparency kept there is no pixel to filter
  // and the constructor throws.
  EXPECT_THROW(CopyCommand(Record(Image(0)), keptOnly, log), Quellmark::OperationFailedException);
  // Requested with the transparency kept but none present falls back to a refused mode.
  Teluvar::ImageTileArray opaque(kBounds, rgb, 200, 255, false);
  EXPECT_NO_THROW(CopyCommand(Record(opaque), filteredOnly, log));
  FilterRecord record = Record(Image(255));
  record.planes.ReleaseSlot(kTransparencyChannel);
  // With one base channel no longer a target the command runs in the plain mode, which does not
  // consult the flags.
  record.targets.Remove(1);
  EXPECT_EQ(CopyCommand(record, filteredOnly, log).GetMode(), FilterMode::kPlain);

  const ModeSpace bitmap(ImageMode::kBitmap), indexed(ImageMode::kIndexed);
  EXPECT_FALSE(filteredOnly.CanApply(Record(Image(255, &bitmap))));
  FilterRecord indexedRecord = Record(Image(255, &indexed));
  EXPECT_FALSE(filteredOnly.CanApply(indexedRecord));
  // An indexed image is refused only while channel 0 is a target; the same record passes once that
  // channel is removed.
  indexedRecord.targets.Remove(0);
  EXPECT_TRUE(filteredOnly.CanApply(indexedRecord));
}

TEST_F(FilterCommandTest, AsksForTheMarginOncePerLevel) {
  const TestFilter filter("Blur", kBlackKeptGrayFiltered, log);
  CopyCommand command(Record(Image(255)), filter, log);
  VRect out;
  // Starts at a value that no call asks for, so the final check proves that the level was written.
  int16_t level = -1;
  command.GetSourceRect(out, level, VRect(10, 10, 20, 20), 0);
  command.GetSourceRect(out, level, VRect(10, 10, 20, 20), 0);
  EXPECT_EQ(log.margins, 1);
  EXPECT_EQ(out, VRect(9, 8, 21, 22));
  command.GetSourceRect(out, level, VRect(10, 10, 20, 20), 1);
  EXPECT_EQ(log.margins, 2);
  EXPECT_EQ(level, 1);
}

// The colours of soft pixels are matted for the filter and the matte divided out again; soft
// pixels outside the selection's bounds keep their own colours exactly.
TEST_F(FilterCommandTest, MattesOnlyWhatItFiltersAndKeepsTheRest) {
  BuiltInFilter filter(std::make_unique<TestFilter>("Blur", kBlackKeptGrayFiltered, log));
  const Teluvar::ImageTileArray image = Image(128);
  // Covers columns 0 to 4, the last of them only partly selected, so the test sees full, partial
  // and no selection in one row.
  TiledChannel selection(GRect(0, 0, 5, 8), 255);
  selection.FillRect(GRect(4, 0, 5, 8), 100);

  GRect changed;
  const Teluvar::ImageTileArray result = Apply(filter, image, false, &selection, changed);
  EXPECT_EQ(changed, GRect(0, 0, 5, 8));
  for (int channel = 0; channel < 3; ++channel) {
    for (int x = 0; x < 8; ++x) {
      const int pixel = result.ChannelAt(channel).GetPixel({x, 3});
      if (x < 5) {
        // The matte costs some precision: 200 at transparency 128 over black is about 100, and 100
        // * 255 / 128 gives 199. Hence the tolerance of 1 here and the exact comparison outside
        // the selection.
        EXPECT_NEAR(pixel, 200, 1) << channel << ", " << x;
      } else {
        EXPECT_EQ(pixel, 200) << channel << ", " << x;
      }
    }
  }
  // The input must not be matted in place, since the caller still owns it.
  EXPECT_EQ(image.ChannelAt(0).GetPixel({6, 3}), 200);
}

TEST_F(FilterCommandTest, FiltersExtraThenTransparencyThenVisibleColours) {
  const TestFilter filter("Blur", kBlackKeptGrayFiltered, log);
  Teluvar::ImageTileArray image = Image(0);
  image.ChannelAt(kTransparencyIndex).FillRect(GRect(2, 1, 5, 3), 255);
  CopyCommand command(Record(image, true), filter, log);
  // The steps are made by hand and in this order: Apply reads the prepared source planes and
  // writes the prepared destination planes.
  command.PrepareSource(command.SourcePlanes(), command.Record().planes);
  command.PrepareDestination(command.DestinationPlanes(), command.Record().planes);
  command.SelectCompensationPlane();
  command.Apply(command.DestinationPlanes(), command.SourcePlanes(), command.Record().area, 0);
  EXPECT_EQ(log.channels, (std::vector<int16_t>{kTransparencyChannel, 0, 1, 2}));
  // The transparency is filtered over the whole area. The colours follow over the visible bounds
  // alone, here the filled rectangle with its axes swapped; the copy leaves the transparency as it
  // was, so those bounds are known.
  EXPECT_EQ(log.areas.front(), SwapRectAxes(kBounds));
  EXPECT_EQ(log.areas.back(), VRect(1, 2, 3, 5));
  // The source was matted in planes of its own.
  EXPECT_FALSE(command.SourcePlanes()[0] == command.Record().planes[0]);
  EXPECT_EQ(command.Record().planes[0]->GetPixel({0, 0}), 200);
}

TEST_F(FilterCommandTest, ASelectionBesideTheAreaFiltersNothing) {
  BuiltInFilter filter(std::make_unique<TestFilter>("Blur", kBlackKeptGrayFiltered, log));
  const Teluvar::ImageTileArray image = Image(128);
  // Lies wholly outside the image, so its overlap with the area is empty. That is no error: the
  // filter is not run and the pixels stay.
  TiledChannel selection(GRect(20, 20, 30, 30), 255);
  GRect changed;
  const Teluvar::ImageTileArray result = Apply(filter, image, false, &selection, changed);
  EXPECT_TRUE(log.channels.empty());
  EXPECT_TRUE(result.Equals(image));
}

TEST_F(FilterCommandTest, TheAdapterAnswersForItsDescription) {
  BuiltInFilter filter(std::make_unique<TestFilter>("Blur", kBlackKeptGrayFiltered, log));
  EXPECT_FALSE(filter.CanApply(kBounds, Image(0), false, nullptr, kBounds));
  EXPECT_FALSE(filter.CanApply(GRect(3, 3, 3, 8), Image(255), false, nullptr, kBounds));
  // Both refusals came from the adapter itself, before the description was asked.
  EXPECT_EQ(log.canApplies, 0);
  EXPECT_TRUE(filter.CanApply(kBounds, Image(255), false, nullptr, kBounds));
  EXPECT_EQ(log.canApplies, 1);

  TActionDescriptor defaults;
  filter.GetDefaultDescriptor(defaults);
  EXPECT_EQ(defaults.GetClass(), ActionKey("Blur"));
  EXPECT_EQ(defaults.GetCount(), 1u);  // Its class and nothing else.
  EXPECT_FALSE(filter.ModeFourMaskBit());
  EXPECT_TRUE(filter.AppliesToLabColor());

  // Kept transparency is carried over; the changed area reaches as far as the margin.
  Teluvar::ImageTileArray image = Image(128);
  image.ChannelAt(kTransparencyIndex).FillRect(GRect(0, 0, 1, 1), 7);
  GRect changed;
  const Teluvar::ImageTileArray result = Apply(filter, image, false, nullptr, changed);
  EXPECT_EQ(result.ChannelAt(kTransparencyIndex).GetPixel({0, 0}), 7);
  // The 8 by 8 area grown by 2 columns and 1 row on each side, and not clipped to the image. With
  // a selection the changed area ends at the selection's bounds instead.
  EXPECT_EQ(changed, GRect(-2, -1, 10, 9));
}

TEST_F(FilterCommandTest, ScalesIntoADestinationOfAnotherSize) {
  BuiltInFilter filter(std::make_unique<TestFilter>("Blur", kBlackKeptGrayFiltered, log));
  const Teluvar::ImageTileArray image(kBounds, rgb, 90, 255, true);
  Teluvar::ImageTileArray destination(GRect(0, 0, 16, 16), rgb, 0, 0, true);
  GRect changed;
  filter.Apply(TActionDescriptor(), kBounds, image, GRect(0, 0, 16, 16), destination, false,
               nullptr, SharedColor(), SharedColor(), kBounds, changed, nullptr);
  // The last pixel of the doubled area shows that scaling fills it to its corner. The transparency
  // below is stored too, although it was not filtered.
  EXPECT_EQ(destination.ChannelAt(1).GetPixel({15, 15}), 90);
  EXPECT_EQ(destination.ChannelAt(kTransparencyIndex).GetPixel({9, 4}), 255);
}

TEST_F(FilterCommandTest, ACancelLeavesTheDestinationAlone) {
  BuiltInFilter filter(std::make_unique<TestFilter>("Blur", kBlackKeptGrayFiltered, log));
  const Teluvar::ImageTileArray image = Image(128);
  Teluvar::ImageTileArray destination(kBounds, rgb, 3, 255, true);
  const Teluvar::ImageTileArray before = destination;
  LProgressScope parent;
  Canceller canceller;
  parent.AddListener(&canceller);
  // An arbitrary rectangle, to show that a cancelled run writes neither the pixels nor the changed
  // area.
  GRect changed(1, 2, 3, 4);
  EXPECT_THROW(filter.Apply(TActionDescriptor(), kBounds, image, kBounds, destination, false,
                            nullptr, SharedColor(), SharedColor(), kBounds, changed, &parent),
               CancelException);
  EXPECT_TRUE(destination.Equals(before));
  EXPECT_EQ(changed, GRect(1, 2, 3, 4));
}

// --- The registry

class FilterRegistryTest : public testing::Test {
 protected:
  std::unique_ptr<Teluvar::Filter> Adapter(const char* name) {
    return std::make_unique<BuiltInFilter>(std::make_unique<TestFilter>(name, 0x1, log));
  }
  // Registered filters live outside the fixture and write to its log when they die, so they are
  // deleted here, while the log still exists.
  void TearDown() override { registry.Terminate(); }

  FilterLog log;
  Teluvar::FilterInit registry;
};

TEST_F(FilterRegistryTest, KeepsTheFirstOfANameInByteOrder) {
  auto first = Adapter("apple");
  Teluvar::Filter* kept = first.get();
  EXPECT_TRUE(Teluvar::RegisterFilter(std::move(first)));
  EXPECT_FALSE(Teluvar::RegisterFilter(Adapter("apple")));
  // The refused adapter was deleted at once, and its description with it.
  EXPECT_EQ(log.deaths, 1);
  EXPECT_TRUE(Teluvar::RegisterFilter(Adapter("Zebra")));
  EXPECT_EQ(Teluvar::FindFilterByName("apple"), kept);
  EXPECT_EQ(Teluvar::FindFilterByName("pear"), nullptr);

  struct Names : Teluvar::FilterVisitor {
    void Visit(Teluvar::Filter& filter) override {
      UnicodeString name;
      seen.emplace_back(filter.GetName(name).UTF8());
    }
    std::vector<std::string> seen;
  } names;
  Teluvar::ForEachFilter(names);
  // Upper case sorts before lower case in byte order, so "Zebra" comes first although it was
  // registered last.
  EXPECT_EQ(names.seen, (std::vector<std::string>{"Zebra", "apple"}));

  EXPECT_EQ(Teluvar::FindFilterByKey(ActionKey("Zebra")), Teluvar::FindFilterByName("Zebra"));
  EXPECT_EQ(Teluvar::FindFilterByKey(ActionKey()), nullptr);
  EXPECT_EQ(Teluvar::FindFilterByKey(ActionKey("pear")), nullptr);
}

TEST_F(FilterRegistryTest, UnregistersByNameAndStopDeletesAll) {
  Teluvar::RegisterFilter(Adapter("apple"));
  Teluvar::RegisterFilter(Adapter("Zebra"));
  // Never registered, it only carries the name. Unregistering goes by that name and hands back the
  // registered adapter, which dies at the end of the statement, hence one death.
  const auto refused = Adapter("apple");
  EXPECT_NE(Teluvar::UnregisterFilter(*refused), nullptr);
  EXPECT_EQ(log.deaths, 1);
  EXPECT_EQ(Teluvar::FindFilterByName("apple"), nullptr);
  EXPECT_EQ(Teluvar::UnregisterFilter(*refused), nullptr);

  // Deletes "Zebra", the second death, while `refused` is still alive. TearDown calls Terminate
  // again, so it has to cope with an empty registry.
  registry.Terminate();
  EXPECT_EQ(Teluvar::CountFilters(), 0u);
  EXPECT_EQ(log.deaths, 2);
}

TEST_F(FilterRegistryTest, TheAdderRegistersAFreshSetAtEachStart) {
  const BuiltinFilterAdderInit adder([this](TFilterEnumerator& enumerator) {
    enumerator.AddFilter(std::make_unique<TestFilter>("Blur", 0x1, log));
    enumerator.AddFilter(std::make_unique<TestFilter>("Blur", 0x1, log));
    enumerator.AddFilter(std::make_unique<TestFilter>("Add Noise", 0x1, log));
  });
  for (int start = 1; start <= 2; ++start) {
    const_cast<BuiltinFilterAdderInit&>(adder).Initialize();
    EXPECT_EQ(Teluvar::CountFilters(), 2u);
    // Each start creates three filters and loses the second "Blur" at once: 1 death in the first
    // round, then 3 after the stop; 4 and then 6 in the second.
    EXPECT_EQ(log.deaths, 3 * start - 2);
    registry.Terminate();
    EXPECT_EQ(log.deaths, 3 * start);
  }
}

TEST(FilterRegistry, EmptiesAtEveryCoreStop) {
  FilterLog log;
  for (int start = 1; start <= 2; ++start) {
    {
      // The inner block stops the core before the checks. By then the one test filter of the round
      // is gone, so the deaths equal the number of rounds.
      const StCoreLibrary core;
      Teluvar::RegisterFilter(
          std::make_unique<BuiltInFilter>(std::make_unique<TestFilter>("Blur", 0x1, log)));
      EXPECT_NE(Teluvar::FindFilterByName("Blur"), nullptr);
    }
    EXPECT_EQ(Teluvar::CountFilters(), 0u);
    EXPECT_EQ(log.deaths, start);
  }
}

}  // namespace
}  // namespace gvf
