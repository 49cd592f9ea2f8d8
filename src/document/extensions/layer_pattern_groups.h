#pragma once

#include <cstdint>
#include <vector>

#include "foundation/identity/guid.h"
#include "style/effects/effect_patterns.h"
#include "style/patterns/pattern.h"

namespace gvf::Teluvar {

// The patterns that a layer's metadata refers to, by name and identifier only: the data of its
// block 'shpa'. Readers add to what is there, and must be done by the stream position `end`.
class LayerPatternGroups {
 public:
  void Read(SReadStream& stream, int64_t end);
  // The form of the block 'shps'.
  void ReadOlderForm(SReadStream& stream, int64_t end);
  // `inUse` are the patterns of the layer's stored states; they make a new translation table.
  void Write(SWriteStream& stream, const GVPatternList& inUse) const;

  bool IsEmpty() const { return groups_.empty(); }
  const PatternIDMap& GetTranslations() const { return translations_; }

 private:
  struct Entry {
    SGuid guid = kNullGuid;
    GVPatternRef pattern;
  };

  struct Group {
    uint32_t signature = 0;
    uint32_t key = 0;
    bool copyOnDuplicate = false;
    uint32_t mode = 0;
    std::vector<Entry> entries;

    bool IsTranslationTable() const;
    void Write(SWriteStream& stream, int64_t blockStart) const;
  };

  enum class Form { kCurrent, kOlder };

  void ReadGroups(SReadStream& stream, int64_t blockStart, int64_t end, Form form);
  static Group ReadGroup(SReadStream& stream, int64_t end, Form form);

  std::vector<Group> groups_;
  PatternIDMap translations_;
};

}  // namespace gvf::Teluvar
