#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/command_list.h"
#include "rewrite/rewrite_section_map.h"

namespace ormiva {

/// The "r" and "R" rules of one CMD file, grouped by the section they act in, each group in list
/// order with the rules for every section ("[]") merged in.
class ReplaceRules {
 public:
  explicit ReplaceRules(const ReplaceList& list);

  /// Makes the upper-case `section` the one that the lines given to apply are in.
  void enterSection(std::string_view section);

  /// True when some rule acts on the lines of the current section other than its headers.
  bool actInSection() const { return !currentRules_->empty(); }

  /// Right-trims `line` and applies the rules that act on it in the current section; a header
  /// line is in the section it opens. False when the result would be longer than
  /// kMaxIniLineLength: `line` is then left as the earlier rules made it.
  bool apply(std::string& line);

 private:
  using Rules = std::vector<const ReplaceEntry*>;
  const Rules& rulesFor(std::string_view section);
  bool applyRule(const ReplaceEntry& rule, std::string& line);

  bool empty_;
  Rules everySection_;
  SectionMap<Rules> bySection_;
  const Rules* currentRules_;
  std::string headerName_;
  std::string scratch_;
};

}  // namespace ormiva
