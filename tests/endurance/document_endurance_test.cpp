// The editor's own work when memory runs out and when the user cancels: writing and reading back a
// layered file with its web data, and a JPEG file; applying a filter, and a transform. Each ends
// cleanly, leaks nothing and leaves what it was given as it was.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "color/spaces/rgb_color_space.h"
#include "document/animation/animation.h"
#include "filters/builtin/builtin_filter.h"
#include "filters/builtin/builtin_filter_factories.h"
#include "format/document/galvorine_format.h"
#include "format/resources/image_resource_set.h"
#include "foundation/errors/exceptions.h"
#include "foundation/memory/tossable.h"
#include "foundation/progress/progress_scope.h"
#include "jpeg/format/jpeg_format.h"
#include "pixels/storage/array/image_tile_array.h"
#include "pixels/transform/channel/channel_resampling.h"
#include "pixels/transform/pixel_transform.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "streams/descriptors/action_descriptor.h"
#include "tests/endurance/counted_heap.h"
#include "tests/endurance/sweep.h"
#include "tests/support/byte_streams.h"
#include "tests/support/canceller.h"
#include "tests/support/documents.h"
#include "tests/support/owned_tile.h"
#include "tests/support/random.h"
#include "web/data/document_web_data.h"
#include "web/data/image_doc_data.h"
#include "web/imagemaps/image_map_list.h"
#include "web/imagemaps/rollover.h"
#include "web/slices/slice_list.h"

namespace gvf {
namespace {

using Bytes = std::vector<uint8_t>;

// --- The pieces of work, each over something small

// Work on a target that it must leave as it was when it fails. `Result` answers what the user has
// from the last run, and `Reset` puts back the target that a successful run has changed.
class Work {
 public:
  virtual ~Work() = default;
  virtual void Run(LProgressScope& progress) = 0;
  virtual Bytes Result() = 0;
  virtual Bytes Target() = 0;
  virtual void Reset() {}
};

// Work whose result is made by the run, as files are.
class FileWork : public Work {
 public:
  Bytes Result() override { return made_; }

 protected:
  Bytes made_;
};

void Append(Bytes& bytes, const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

// The bounds and then every channel's rows.
Bytes PixelsOf(const Teluvar::ImageTileArray& array) {
  const GRect bounds = array.GetBounds();
  Bytes bytes = WrittenBytes([&](SWriteStream& stream) {
    for (const int32_t side : {bounds.left, bounds.top, bounds.right, bounds.bottom})
      stream.WriteInt32(side);
  });
  Bytes rows(static_cast<size_t>(bounds.Width()) * bounds.Height());
  for (int channel = 0; channel < array.GetChannelCount(); ++channel) {
    array.ChannelAt(channel).ReadPlane(bounds, rows.data(), bounds.Width());
    Append(bytes, rows);
  }
  return bytes;
}

Bytes PixelsOf(const CImage& image) {
  Bytes bytes;
  for (const CLayer* layer : image.GetLayers()) {
    for (int channel = 0; channel < 4; ++channel)
      Append(bytes, ChannelOfLayer(*layer, channel, image.GetBounds()).pixels);
  }
  return bytes;
}

Teluvar::ImageTileArray NoiseArray(const GRect& bounds, uint64_t seed) {
  Random random(seed);
  Teluvar::ImageTileArray array(bounds, Teluvar::RGBColorSpace::Instance(), 0, 255, true);
  array.WriteTile(OwnedTile(bounds, array.GetColorSpace(), true, random));
  return array;
}

// Two layers whose opacity differs between two frames, slices and an image map with rollovers on
// both, and their texts.
class LayeredFileWithWebData final : public FileWork {
 public:
  LayeredFileWithWebData() {
    Random random(3);
    AddBackground(image_, 40);
    CLayer& layer = AddNoiseLayer(image_, {2, 1, 14, 9}, random);
    Teluvar::Animation& animation = GetAnimation(image_);
    layer.SetOpacity(10);
    animation.NewFrame(kAppendFrame, 5, FrameDisposal::kAutomatic, kActiveFrameSet);
    layer.SetOpacity(30);
    const int32_t second = animation.NewFrameSet();
    FrameIDListRef frames;
    frames.InsertFrameID(animation.GetFrame(1, kBaseFrameSet).GetID(), kAppendFrame);
    animation.SetFrameSetList(second, frames);

    SliceList slices = webData_.GetSliceList();
    slices.SetBounds(image_.GetBounds());
    Slice slice = slices.NewUserSlice(ESliceType::kImage, {0, 0, 8, 4});
    slice.SetURL(UnicodeString("https://example.org/a"));
    slices.ReplaceSlice(slice);
    webData_.SetSliceList(slices, false);
    CImageMapList maps;
    const int32_t map = maps.AddRectangle({1, 1, 5, 6});
    webData_.SetImageMapList(maps, false);
    Rollover rollover;
    rollover.AppendState(RolloverState(second));
    webData_.SetSliceRollover(slice.GetID(), rollover);
    webData_.SetImageMapRollover(map, rollover);
    webData_.SetGeneralText(1, UnicodeString("caption"));
  }

  // The file, whether web data was dropped on reading it back, and the file that the document
  // read back writes.
  void Run(LProgressScope& progress) override {
    LProgressScope writing(&progress, 0.4);
    Bytes bytes = Write(image_, webData_, writing);
    ImageResourceSet resources;
    Teluvar::GalvorineFormat format(resources);
    ByteSource source(bytes);
    CImage read;
    CImageDocData readData;
    bool dropped = true;
    LProgressScope reading(&progress, 0.7);
    ReadDocumentWithWebData(resources, readData, read, source.stream, format, false, dropped,
                            nullptr, reading);
    ReadDocumentStateResources(resources, readData, read);
    bytes.push_back(dropped);
    LProgressScope writingAgain(&progress);
    Append(bytes, Write(read, readData, writingAgain));
    made_ = std::move(bytes);
  }

  Bytes Target() override {
    LProgressScope progress;
    return Write(image_, webData_, progress);
  }

 private:
  static Bytes Write(CImage& image, CImageDocData& webData, LProgressScope& progress) {
    ImageResourceSet resources;
    WriteWebDataResources(image, webData, resources);
    return WrittenBytes([&](SWriteStream& stream) {
      Teluvar::GalvorineFormat(resources).Write(image, stream, progress);
    });
  }

  CImage image_{16, 12};
  CImageDocData webData_;
};

// Optimised tables, so that the whole picture is read before it is written.
class JPEGFile final : public FileWork {
 public:
  JPEGFile() {
    Random random(5);
    AddBackground(image_).PutTile(
        OwnedTile(image_.GetBounds(), image_.GetColorSpace(), false, random));
  }

  // The file, then the pixels read back from it.
  void Run(LProgressScope& progress) override {
    CJPEGFormat writer(JPEGOptions(80, false, true, 0, false, {}, {}, {}, {1, 0, 0, 0, 0, 0, 0}));
    Bytes bytes = WrittenBytes([&](SWriteStream& stream) {
      LProgressScope writing(&progress, 0.5);
      writer.Write(image_, stream, writing);
    });
    ByteSource source(bytes);
    CJPEGFormat reader;
    reader.SetStreamAndReadHeader(source.stream);
    CImage read(reader.GetColumns(), reader.GetRows());
    LProgressScope reading(&progress);
    reader.ReadImage(read, reading);
    Append(bytes, PixelsOf(read));
    made_ = std::move(bytes);
  }

  Bytes Target() override { return PixelsOf(image_); }

 private:
  CImage image_{70, 40};
};

// A built-in filter into a destination of its own, which starts gray: of the same size, or one to
// which the result is scaled.
class BuiltInFilterWork final : public Work {
 public:
  BuiltInFilterWork(std::unique_ptr<TFilter> description, TActionDescriptor parameters,
                    const GRect& destinationArea = kBounds)
      : filter_(std::move(description)),
        parameters_(std::move(parameters)),
        destinationArea_(destinationArea),
        gray_(destinationArea, Teluvar::RGBColorSpace::Instance(), 128, 255, true),
        destination_(gray_) {}

  void Run(LProgressScope& progress) override {
    GRect changed;
    filter_.Apply(parameters_, kBounds, source_, destinationArea_, destination_, false, nullptr,
                  SharedColor(), SharedColor(), kBounds, changed, &progress);
  }

  Bytes Result() override { return PixelsOf(destination_); }
  Bytes Target() override { return PixelsOf(destination_); }
  void Reset() override { destination_ = gray_; }

  static TActionDescriptor MotionBlur() {
    TActionDescriptor parameters;
    parameters.PutInteger("angle", 30);
    parameters.PutUnitDouble("distance", "pixelsUnit", 9);
    return parameters;
  }
  static TActionDescriptor Defaults(std::unique_ptr<TFilter> (*make)()) {
    TActionDescriptor parameters;
    BuiltInFilter(make()).GetDefaultDescriptor(parameters);
    return parameters;
  }
  static TActionDescriptor Offset() {
    TActionDescriptor parameters;
    parameters.PutInteger("horizontal", 5);
    parameters.PutInteger("vertical", -3);
    parameters.PutEnumerated("fill", "fillMode", "wrap");
    return parameters;
  }

  static constexpr GRect kBounds{0, 0, 40, 30};

 private:
  BuiltInFilter filter_;
  const TActionDescriptor parameters_;
  const GRect destinationArea_;
  const Teluvar::ImageTileArray source_ = NoiseArray(kBounds, 7);
  const Teluvar::ImageTileArray gray_;
  Teluvar::ImageTileArray destination_;
};

// A turn by a few degrees, in place, bicubic.
class Rotation final : public Work {
 public:
  void Run(LProgressScope& progress) override {
    Teluvar::PixelRotation(kBounds, 20).TransformTileArray(array_, kResampleBicubic, 255, progress);
  }

  Bytes Result() override { return PixelsOf(array_); }
  Bytes Target() override { return PixelsOf(array_); }
  void Reset() override { array_ = original_; }

 private:
  static constexpr GRect kBounds{0, 0, 30, 26};
  const Teluvar::ImageTileArray original_ = NoiseArray(kBounds, 9);
  Teluvar::ImageTileArray array_ = original_;
};

struct Road {
  const char* name;
  std::unique_ptr<Work> (*make)();
};

template <class W>
std::unique_ptr<Work> Make() {
  return std::make_unique<W>();
}

const Road kRoads[] = {
    {"LayeredFileWithWebData", Make<LayeredFileWithWebData>},
    {"JPEGFile", Make<JPEGFile>},
    {"MotionBlur",
     []() -> std::unique_ptr<Work> {
       return std::make_unique<BuiltInFilterWork>(NewMotionBlurFilter(),
                                                  BuiltInFilterWork::MotionBlur());
     }},
    {"ScaledMotionBlur",
     []() -> std::unique_ptr<Work> {
       return std::make_unique<BuiltInFilterWork>(
           NewMotionBlurFilter(), BuiltInFilterWork::MotionBlur(), GRect(0, 0, 23, 41));
     }},
    {"Offset",
     []() -> std::unique_ptr<Work> {
       return std::make_unique<BuiltInFilterWork>(NewOffsetFilter(), BuiltInFilterWork::Offset());
     }},
    {"Custom",
     []() -> std::unique_ptr<Work> {
       return std::make_unique<BuiltInFilterWork>(NewCustomFilter(),
                                                  BuiltInFilterWork::Defaults(NewCustomFilter));
     }},
    {"Fragment",
     []() -> std::unique_ptr<Work> {
       return std::make_unique<BuiltInFilterWork>(NewFragmentFilter(), TActionDescriptor());
     }},
    {"Rotation", Make<Rotation>},
};

// --- The sweeps

// The failure of `run`: "none", "clean" for a keyed failure or a lack of memory, "cancel", or what
// else it was.
std::string FailureOfRun(const std::function<void()>& run) {
  try {
    run();
    return "none";
  } catch (const std::bad_alloc&) {
    return "clean";
  } catch (const Quellmark::RuntimeStringException&) {
    return "clean";
  } catch (const CancelException&) {
    return "cancel";
  } catch (const Quellmark::StringException& failure) {
    return "logic failure " + std::string(failure.GetKey().KeyText());
  } catch (...) {
    return "an unknown exception";
  }
}

// The blocks in use once the caches have given back what they would give when memory runs out, as
// a failed allocation makes them do.
int64_t CountLastingHeapBlocks() {
  CTossable::TossAll();
  return CountHeapBlocks();
}

class WorkEndurance : public testing::Test {
 protected:
  void SetUp() override {
    work_ = GetRoad().make();
    LProgressScope progress;
    work_->Run(progress);
    expected_ = work_->Result();
    work_->Reset();
    target_ = work_->Target();
  }

  virtual const Road& GetRoad() const = 0;

  // Runs the work once through `run`, which answers how it ended; anything but success must be the
  // `allowed` failure. Then the target must be as it was, a retry right, and no block left over.
  template <class Run>
  testing::AssertionResult EndsWellAndLeavesNothing(const Run& run, const std::string& allowed) {
    const int64_t before = CountLastingHeapBlocks();
    {
      const std::string failure = run();
      if (failure == "none") {
        if (work_->Result() != expected_) return testing::AssertionFailure() << "it is wrong";
        work_->Reset();
      } else if (failure != allowed) {
        return testing::AssertionFailure() << "it failed with " << failure;
      }
      if (work_->Target() != target_)
        return testing::AssertionFailure() << "the target has changed";
      LProgressScope progress;
      work_->Run(progress);
      if (work_->Result() != expected_) return testing::AssertionFailure() << "a retry is wrong";
      work_->Reset();
    }
    const int64_t leaked = CountLastingHeapBlocks() - before;
    if (leaked != 0) return testing::AssertionFailure() << leaked << " blocks have leaked";
    return testing::AssertionSuccess();
  }

  StCoreLibrary core_;
  std::unique_ptr<Work> work_;
  Bytes expected_;
  Bytes target_;
};

class WorkOutOfMemory : public WorkEndurance,
                        public testing::WithParamInterface<std::tuple<Road, int>> {
 public:
  static constexpr int kCases = 4;

 protected:
  const Road& GetRoad() const override { return std::get<0>(GetParam()); }
};

TEST_P(WorkOutOfMemory, FailsCleanlyAtEachAllocation) {
  {
    constexpr int64_t kPlenty = INT64_MAX / 2;
    platform::StMemoryConditions memory;
    memory.successes = kPlenty;
    memory.failures = 1;
    LProgressScope progress;
    work_->Run(progress);
    RecordProperty("allocations", std::to_string(kPlenty - memory.successes));
    work_->Reset();
  }
  SweepAllocations(std::get<1>(GetParam()), kCases, [&](int64_t successes, bool& wasReached) {
    return EndsWellAndLeavesNothing(
        [&] {
          platform::StMemoryConditions memory;
          memory.successes = successes;
          memory.failures = 1;
          const std::string failure = FailureOfRun([&] {
            LProgressScope progress;
            work_->Run(progress);
          });
          wasReached = memory.failures < 1;
          return failure;
        },
        "clean");
  });
}

INSTANTIATE_TEST_SUITE_P(Share, WorkOutOfMemory,
                         testing::Combine(testing::ValuesIn(kRoads),
                                          testing::Range(0, WorkOutOfMemory::kCases)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::to_string(std::get<1>(info.param));
                         });

class WorkCancelled : public WorkEndurance, public testing::WithParamInterface<Road> {
 protected:
  const Road& GetRoad() const override { return GetParam(); }

  // Reports are made by progress alone, never by the time that passes.
  const platform::StFixedClock clock_;
};

TEST_P(WorkCancelled, SaysSoAtEachStep) {
  Canceller counter;
  counter.cancelAt = Canceller::kNever;
  {
    LProgressScope progress;
    progress.AddListener(&counter);
    work_->Run(progress);
    ASSERT_EQ(work_->Result(), expected_);
    work_->Reset();
  }
  ASSERT_GT(counter.heard, 0);
  RecordProperty("steps", std::to_string(counter.heard));

  for (int32_t cancelAt = 0; cancelAt < counter.heard; ++cancelAt) {
    ASSERT_TRUE(EndsWellAndLeavesNothing(
        [&] {
          Canceller canceller;
          canceller.cancelAt = cancelAt;
          LProgressScope progress;
          progress.AddListener(&canceller);
          const std::string failure = FailureOfRun([&] { work_->Run(progress); });
          return failure == "none" ? "success" : failure;
        },
        "cancel"))
        << "at step " << cancelAt << " of " << counter.heard;
  }
}

INSTANTIATE_TEST_SUITE_P(Each, WorkCancelled, testing::ValuesIn(kRoads),
                         [](const auto& info) { return std::string(info.param.name); });

// A document moved into another gives up its layers only once the rest of the move can no longer
// fail before the other changes: while the other is as it was, the moved one has all its layers.
TEST(DocumentMove, AFailureBeforeTheOtherChangesLeavesTheLayersWhereTheyWere) {
  const StCoreLibrary core;
  for (int64_t successes = 0;; ++successes) {
    CImage moved(20, 20);
    for (const int32_t side : {5, 6, 9}) AddPixelLayer(moved, {0, 0, side, side});
    CImage target(10, 10);
    AddPixelLayer(target, {0, 0, 3, 3});
    bool failed = false;
    {
      platform::StMemoryConditions memory;
      memory.successes = successes;
      memory.failures = 1;
      try {
        target = std::move(moved);
      } catch (const std::bad_alloc&) {
        failed = true;
      } catch (const Quellmark::BaseException&) {
        failed = true;
      }
    }
    if (!failed) {
      EXPECT_EQ(target.GetLayerCount(), 3);
      EXPECT_EQ(moved.GetLayerCount(), 0);
      break;
    }
    if (target.GetLayerCount() == 1 && target.GetBounds().right == 10) {
      EXPECT_EQ(moved.GetLayerCount(), 3) << successes;
    }
  }
}
}  // namespace
}  // namespace gvf
