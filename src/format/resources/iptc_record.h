#pragma once

// The caption resource: datasets of the application record (record 2) of the news industry's
// interchange model, as named texts, and the datasets this system does not know, kept as they came.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "streams/memory/vm_buffer.h"

namespace gvf {

class SReadStream;
class SWriteStream;

class IPTCCaptionRecord {
 public:
  // Field numbers, in the order of the field table; each has its dataset and its longest text.
  enum Field : int {
    kCaption = 0,
    kWriter,
    kHeadline,
    kSpecialInstructions,
    kByline,
    kBylineTitle,
    kCredit,
    kSource,
    kObjectName,
    kDateCreated,  // CCYYMMDD
    kCity,
    kProvinceState,
    kCountryName,
    kTransmissionReference,
    kCategory,
    kCopyrightNotice,
  };
  static constexpr int kFieldCount = 16;
  static constexpr int32_t kNoUrgency = 10;
  static constexpr size_t kSupplementalCategoryLimit = 32;
  static constexpr size_t kKeywordLimit = 31;

  // All texts and lists empty, urgency 10, nothing kept.
  IPTCCaptionRecord();

  // Replaces nothing that the data does not hold. A search for the next dataset that runs off the
  // data, or meets a dataset of the extended-length form, ends reading quietly; a text whose bytes
  // run off the data throws the stream's exception, and the fields read before it stay.
  void Read(SReadStream& stream);
  // Every text is cut to its field's limit, so that each length fits its field.
  void Write(SWriteStream& stream) const;

  static uint8_t DatasetOf(int field);
  static size_t LimitOf(int field);

  const std::string& GetField(int field) const { return fields_.at(static_cast<size_t>(field)); }
  // Cut to the field's limit.
  void SetField(int field, std::string_view text);
  // Reads a 16-bit length and that many bytes, keeping at most the field's limit.
  void ReadField(int field, SReadStream& stream);
  // The field as one dataset, also when it is empty.
  void WriteField(int field, SWriteStream& stream) const;

  int32_t GetUrgency() const { return urgency_; }
  // 0 to 9 are written as their digit; kNoUrgency is not written.
  void SetUrgency(int32_t urgency) { urgency_ = urgency; }

  const std::vector<std::string>& GetKeywords() const { return keywords_; }
  void AddKeyword(std::string_view keyword);
  const std::vector<std::string>& GetSupplementalCategories() const { return categories_; }
  void AddSupplementalCategory(std::string_view category);

  // The unknown datasets of record 2, in file form and file order.
  const VMBuffer& GetKeptDatasets() const { return kept_; }

 private:
  std::array<std::string, kFieldCount> fields_;
  int32_t urgency_ = kNoUrgency;
  std::vector<std::string> categories_;
  std::vector<std::string> keywords_;
  VMBuffer kept_;
};

}  // namespace gvf
