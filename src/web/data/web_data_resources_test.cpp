#include "web/data/web_data_resources.h"

#include <gtest/gtest.h>

#include "format/resources/image_resource_data.h"
#include "foundation/bytes/four_cc.h"
#include "tests/support/documents.h"
#include "web/data/image_doc_data.h"

namespace gvf {
namespace {

using WebDataResourcesTest = DocumentTest;

TEST_F(WebDataResourcesTest, TheRecordSurvivesItsResources) {
  CImageDocData data;
  OutputSettings settings = data.GetOutputSettings();
  settings.background.backgroundColorState = 3;
  settings.background.backgroundColor = RGBColor16::FromPacked(0x00FF8000);
  settings.background.backgroundImagePath = UnicodeString("C:\\web\\tile.gif");
  settings.background.useImageAsBackground = true;
  data.SetOutputSettings(settings);
  data.SetGeneralText(1, UnicodeString("caption"));
  data.SetGeneralText(2, UnicodeString("(c) us"));
  data.SetNamedSliceSelection(UnicodeString("buttons"), {3, 4});
  data.SetNamedSliceSelection(UnicodeString("none"), {});
  data.SetSelectedHotSpot(HotSpotID(ImageMapID{9}));

  ImageResourceSet resources;
  WritePreviewResource(data, resources);
  WriteGeneralResource(data, resources);
  WriteNamedSelectionsResource(data, resources);
  WriteSelectedHotSpotResource(data, resources);

  CImageDocData read;
  ReadPreviewResource(resources, read);
  ReadGeneralResource(resources, read);
  ReadNamedSelectionsResource(resources, read);
  ReadSelectedHotSpotResource(resources, read);
  EXPECT_EQ(read.GetOutputSettings().background, settings.background);
  EXPECT_EQ(read.GetGeneralText(1), UnicodeString("caption"));
  EXPECT_EQ(read.GetGeneralText(2), UnicodeString("(c) us"));
  ASSERT_EQ(read.CountNamedSliceSelections(), 2);
  EXPECT_EQ(read.GetNamedSliceSelectionIDs(0), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(read.GetSelectedHotSpot(), HotSpotID(ImageMapID{9}));

  // Without named selections nothing is stored.
  ImageResourceSet empty;
  WriteNamedSelectionsResource(CImageDocData(), empty);
  EXPECT_TRUE(empty.GetPluginResourceOrEmpty(FourCC("mssl"), 1).IsEmpty());
}

TEST_F(WebDataResourcesTest, DamagedSelectionsAreRefusedWhole) {
  const std::vector<std::vector<uint8_t>> damaged = {
      {0x7F, 0xFF, 0xFF, 0xFF},                          // far more entries than bytes
      {0, 0, 0, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},  // a negative ID count
      {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1},  // IDs cut short
  };
  for (const std::vector<uint8_t>& bytes : damaged) {
    ImageResourceSet resources;
    resources.ReplacePluginResources(FourCC("mssl"), ImageResourceData(bytes));
    CImageDocData data;
    data.SetNamedSliceSelection(UnicodeString("kept"), {1});
    EXPECT_ANY_THROW(ReadNamedSelectionsResource(resources, data));
    ASSERT_EQ(data.CountNamedSliceSelections(), 1);
    EXPECT_EQ(data.GetNamedSliceSelectionIDs(0), (std::vector<int32_t>{1}));
  }
}

}  // namespace
}  // namespace gvf
