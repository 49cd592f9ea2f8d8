// Names told apart as they are given: the description names every slice without a number of its
// own with the number 00, and layers may share a name.

#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace gvf::edit {

class DistinctNames {
 public:
  // The name itself when no earlier one has it; else the name, "_" and the first count from 2 on
  // that makes a name not yet given. Each name keeps where its next count starts, so that a name
  // given k times costs k tries, not k squared.
  std::string Give(const std::string& name);
  // The names tried so far, given or not.
  int64_t Tries() const { return tries_; }

 private:
  std::set<std::string> given_;
  std::map<std::string, int32_t> nextCount_;
  int64_t tries_ = 0;
};

}  // namespace gvf::edit
