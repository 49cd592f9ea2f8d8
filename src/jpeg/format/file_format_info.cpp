/*
 * Builds and copies the record of settings, colour table and texts; a constructor leaves the
 * members it is not given empty.
 */
#include "jpeg/format/file_format_info.h"

namespace gvf {

CFileFormatInfo::CFileFormatInfo(const TargetSettings& settings, const UnicodeString& text1,
                                 const UnicodeString& text2)
    : settings_(settings), text1_(text1), text2_(text2) {}

CFileFormatInfo::CFileFormatInfo(const TargetSettings& settings, const std::string& name1,
                                 const std::string& name2)
    : settings_(settings), name1_(name1), name2_(name2) {}

// Assigning, rather than initialising settings_ from the other's, avoids the copy constructor of
// TargetSettings. A new member must be added to the assignment below.
CFileFormatInfo::CFileFormatInfo(const CFileFormatInfo& other) { *this = other; }

CFileFormatInfo& CFileFormatInfo::operator=(const CFileFormatInfo& other) {
  if (this == &other) return *this;
  settings_ = other.settings_;
  colorTable_ = other.colorTable_;
  text1_ = other.text1_;
  text2_ = other.text2_;
  name1_ = other.name1_;
  name2_ = other.name2_;
  return *this;
}

}  // namespace gvf
