#include "rewrite/rewrite_replace.h"

#include "base/text_file.h"
#include "base/text_functions.h"
#include "rewrite/line_classes.h"

namespace ormiva {
namespace {

constexpr std::string_view kEverySection = "[]";

/// 0-based position of `pattern` in the upper-cased `text` from `start` on, or npos.
std::size_t findInUpperCase(std::string_view text, std::string_view pattern, std::size_t start) {
  if (pattern.size() > text.size())
    return std::string_view::npos;
  const std::size_t last = text.size() - pattern.size();
  for (std::size_t i = start; i <= last; ++i) {
    std::size_t j = 0;
    while (j < pattern.size() && upperChar(text[i + j]) == pattern[j])
      ++j;
    if (j == pattern.size())
      return i;
  }
  return std::string_view::npos;
}

}  // namespace

std::size_t findText(std::string_view text, std::string_view pattern, std::size_t start) {
  if (pattern.empty() || start == 0)
    return 0;
  const std::size_t found = text.find(pattern, start - 1);
  return found == std::string_view::npos ? 0 : found + 1;
}

ReplaceRules::ReplaceRules(const ReplaceList& list)
    : empty_(list.empty()), currentRules_(&everySection_) {
  // The list head is the last entry; every group keeps that order.
  for (auto rule = list.entries.rbegin(); rule != list.entries.rend(); ++rule) {
    if (rule->section.view() == kEverySection)
      continue;
    bySection_.try_emplace(rule->section.str());
  }
  for (auto rule = list.entries.rbegin(); rule != list.entries.rend(); ++rule) {
    if (rule->section.view() == kEverySection) {
      everySection_.push_back(&*rule);
      for (auto& [section, rules] : bySection_)
        rules.push_back(&*rule);
    } else {
      bySection_.find(rule->section.view())->second.push_back(&*rule);
    }
  }
}

const ReplaceRules::Rules& ReplaceRules::rulesFor(std::string_view section) {
  auto found = bySection_.find(section);
  return found == bySection_.end() ? everySection_ : found->second;
}

void ReplaceRules::enterSection(std::string_view section) {
  if (!empty_)
    currentRules_ = &rulesFor(section);
}

bool ReplaceRules::apply(std::string& line) {
  trimLineEnd(line);
  if (empty_)
    return true;
  const Rules* rules = currentRules_;
  const bool header = line.size() >= 2 && (line[0] == '[' || (line[0] == ';' && line[1] == '['));
  if (!header && rules->empty())
    return true;
  if (header) {
    // A header line belongs to the section it opens, so a rule can rename the section.
    headerSectionName(std::string_view(line).substr(line[0] == ';' ? 1 : 0), headerName_);
    rules = &rulesFor(headerName_);
  }
  for (const ReplaceEntry* rule : *rules) {
    if (!applyRule(*rule, line))
      return false;
  }
  return true;
}

bool ReplaceRules::applyRule(const ReplaceEntry& rule, std::string& line) {
  const std::string_view search = rule.searchText.view();
  const std::string_view replacement = rule.replacement.view();
  if (search.empty())
    return true;
  // The new line is built in one left-to-right sweep: the occurrences do not overlap and the
  // inserted text is not searched again, so every occurrence is found in the line as it was.
  std::size_t copied = 0;
  bool changed = false;
  for (;;) {
    const std::size_t found = rule.caseSensitive ? std::string_view(line).find(search, copied)
                                                 : findInUpperCase(line, search, copied);
    if (found == std::string_view::npos)
      break;
    if (!changed) {
      scratch_.clear();
      changed = true;
    }
    const std::size_t after = found + search.size();
    if (scratch_.size() + (found - copied) + replacement.size() + (line.size() - after) >
        kMaxIniLineLength) {
      return false;
    }
    scratch_.append(line, copied, found - copied);
    scratch_.append(replacement);
    copied = after;
  }
  if (changed) {
    scratch_.append(line, copied, std::string::npos);
    line.swap(scratch_);
  }
  return true;
}

bool applyReplaceRules(std::string& line, std::string_view currentSection,
                       const ReplaceList& replaces) {
  ReplaceRules rules(replaces);
  rules.enterSection(currentSection);
  return rules.apply(line);
}

}  // namespace ormiva
