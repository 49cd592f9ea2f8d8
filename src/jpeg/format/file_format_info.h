#pragma once

// How a file format object would write: the web target settings it stands for, with a colour table
// and texts. A caller gets one from a format and owns it.

#include <string>

#include "color/tables/color_table.h"
#include "foundation/text/unicode_string.h"
#include "web/settings/target_settings.h"

namespace gvf {

class CFileFormatInfo {
 public:
  // An empty colour table and empty byte strings.
  CFileFormatInfo(const TargetSettings& settings, const UnicodeString& text1,
                  const UnicodeString& text2);
  // Empty texts.
  CFileFormatInfo(const TargetSettings& settings, const std::string& name1,
                  const std::string& name2);
  // The settings are copied as they are, without the repair that copying settings makes.
  CFileFormatInfo(const CFileFormatInfo& other);
  CFileFormatInfo& operator=(const CFileFormatInfo& other);
  virtual ~CFileFormatInfo() = default;

  TargetSettings& GetSettings() { return settings_; }
  const TargetSettings& GetSettings() const { return settings_; }
  const ColorTable& GetColorTable() const { return colorTable_; }
  void SetColorTable(const ColorTable& table) { colorTable_ = table; }
  const UnicodeString& GetText1() const { return text1_; }
  const UnicodeString& GetText2() const { return text2_; }
  const std::string& GetName1() const { return name1_; }
  const std::string& GetName2() const { return name2_; }

 private:
  TargetSettings settings_;
  ColorTable colorTable_;
  UnicodeString text1_;
  UnicodeString text2_;
  std::string name1_;
  std::string name2_;
};

}  // namespace gvf
