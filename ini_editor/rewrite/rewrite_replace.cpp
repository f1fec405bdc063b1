#include "rewrite/rewrite_replace.h"

#include <algorithm>

#include "base/text_file.h"
#include "base/text_functions.h"
#include "rewrite/line_classes.h"

namespace ormiva {
namespace {

constexpr std::string_view kEverySection = "[]";

/// 0-based position of the upper-case `pattern` in the upper-cased `text` from `start` on, or npos.
std::size_t findInUpperCase(std::string_view text, std::string_view pattern, std::size_t start) {
  const std::string_view rest = text.substr(std::min(start, text.size()));
  const auto found = std::search(rest.begin(), rest.end(), pattern.begin(), pattern.end(),
                                 [](char t, char p) { return platform::asciiUpper(t) == p; });
  if (found == rest.end())
    return std::string_view::npos;
  return start + static_cast<std::size_t>(found - rest.begin());
}

}  // namespace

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

}  // namespace ormiva
