#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/command_list.h"
#include "rewrite/rewrite_section_map.h"

namespace ormiva {

/// 1-based position of the leftmost `pattern` in `text` at 1-based `start` or later; 0 when
/// there is none. An empty pattern is never found.
std::size_t findText(std::string_view text, std::string_view pattern, std::size_t start);

/// The "r" and "R" rules of one CMD file, grouped by the section they act in, each group in list
/// order with the rules for every section ("[]") merged in.
class ReplaceRules {
 public:
  explicit ReplaceRules(const ReplaceList& list);

  /// Makes the upper-case `section` the one that the lines given to apply are in.
  void enterSection(std::string_view section);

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

/// `line` as prepared: right-trimmed and changed by `replaces`, given the upper-case current
/// section. False when the line would grow longer than kMaxIniLineLength.
bool applyReplaceRules(std::string& line, std::string_view currentSection,
                       const ReplaceList& replaces);

}  // namespace ormiva
