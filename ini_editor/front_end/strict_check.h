#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "base/runtime.h"

namespace ormiva {

struct ExpansionReport;
struct FileNames;

/// A line that --strict refuses: where it is and what is wrong with it.
struct StrictProblem {
  std::string fileName;  ///< the CMD or ICM file, as named
  int lineNumber = 0;    ///< counted from 1
  std::string what;
};

/// Receives each line that --strict refuses, as it is found.
using StrictReport = std::function<void(const StrictProblem&)>;

/// What --strict refuses in a CMD or ICM line before its own grammar is looked at: an unset
/// variable that is used (one at `unusedFrom` or after it is not: the command of a line whose
/// condition fails), a line cut as read (`cutWhenRead`) or longer than 255 characters after
/// expansion, a byte-order mark in front of `expanded`; empty when nothing.
std::string readingProblem(std::string_view expanded, const ExpansionReport& report,
                           bool cutWhenRead, std::size_t unusedFrom = std::string_view::npos);

/// For a line in which evaluating a condition found no keyword: "unknown condition <WORD>" when its
/// first word begins with "IF" all the same; empty otherwise.
std::string unknownCondition(std::string_view line);

/// Under --strict, before the first pair runs: checks the ICM file (batch mode) and the CMD file of
/// every pair that will run. Refused lines end the run with exit code 1, no file touched, after
/// "**** ERROR **** <file> line N: what" for each of them (unless silent; once each, in the order
/// the run would meet them) and one pause. What the check itself would print (warnings, progress
/// lines) is left to the run that follows; it is shown only when the check ends the run some other
/// way (a file that can't be opened, a failed bindery lookup), after the lines refused before.
void checkBeforeRun(Runtime& runtime, const FileNames& names);

}  // namespace ormiva
