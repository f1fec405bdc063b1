#include "front_end/unified_diff.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <unordered_map>

namespace ormiva {
namespace {

constexpr long kContext = 3;

/// One file's side of the comparison: its lines as numbers (equal lines, equal numbers) and
/// which of them are changed. `changed` has a false entry before the first line and after the
/// last, so a scan can look one line past either end.
struct Side {
  std::vector<long> lines;
  std::vector<char> changed;
  bool isChanged(long line) const { return changed[static_cast<std::size_t>(line + 1)] != 0; }
  void setChanged(long line, bool value) { changed[static_cast<std::size_t>(line + 1)] = value; }
  long size() const { return static_cast<long>(lines.size()); }
};

/// The lines of one side that take part in the search for a shortest edit script, and where each
/// stands in the file.
struct Searched {
  std::vector<long> lines;
  std::vector<long> position;
};

enum Discard : char { kKeep, kDiscard, kMaybe };

/// Within a run of lines to be left out (one that begins and ends with lines that match nothing),
/// leaves out the lines that match many only where they stand among enough of the others.
void settleRun(std::vector<char>& marks, std::size_t first, std::size_t end) {
  std::size_t maybes = static_cast<std::size_t>(std::count(
      marks.begin() + static_cast<long>(first), marks.begin() + static_cast<long>(end), kMaybe));
  const std::size_t length = end - first;
  auto mark = [&](std::size_t k) -> char& { return marks[first + k]; };
  if (maybes * 4 > length) {
    for (std::size_t k = 0; k < length; ++k)
      mark(k) = mark(k) == kMaybe ? char{kKeep} : mark(k);
    return;
  }
  // A run of `shortest` or more such lines in a row stays: a longer run of them is a match.
  std::size_t shortest = 1;
  for (std::size_t tem = length >> 2; (tem >>= 2) > 0;)
    shortest <<= 1;
  ++shortest;
  for (std::size_t k = 0; k < length;) {
    std::size_t stop = k;
    while (stop < length && mark(stop) == kMaybe)
      ++stop;
    if (stop - k >= shortest)
      std::fill(marks.begin() + static_cast<long>(first + k),
                marks.begin() + static_cast<long>(first + stop), kKeep);
    k = stop == k ? k + 1 : stop;
  }
  // Near either end of the run, until three lines in a row match nothing (or the first such line
  // at least 8 lines in), such lines stay too.
  auto settleEnd = [&](auto at) {
    int inARow = 0;
    for (std::size_t k = 0; k < length; ++k) {
      char& m = mark(at(k));
      if (k >= 8 && m == kDiscard)
        break;
      if (m == kDiscard) {
        ++inARow;
      } else {
        inARow = 0;
        m = kKeep;
      }
      if (inARow == 3)
        break;
    }
  };
  settleEnd([](std::size_t k) { return k; });
  settleEnd([length](std::size_t k) { return length - 1 - k; });
}

/// Which lines of `side` are left out of the search: those that match no line of the other file,
/// which can't be kept, and, among them, lines that match many, which would match only by chance.
/// `matches` counts the other file's lines by line number.
std::vector<char> leftOut(const Side& side, const std::vector<long>& matches) {
  const std::size_t count = side.lines.size();
  long many = 5;
  for (std::size_t tem = count / 64; (tem >>= 2) > 0;)
    many *= 2;
  std::vector<char> marks(count);
  for (std::size_t i = 0; i < count; ++i) {
    const long found = matches[static_cast<std::size_t>(side.lines[i])];
    marks[i] = found == 0 ? kDiscard : found > many ? kMaybe : kKeep;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (marks[i] == kMaybe) {
      marks[i] = kKeep;
    } else if (marks[i] == kDiscard) {
      std::size_t end = i;
      while (end < count && marks[end] != kKeep)
        ++end;
      while (end > i && marks[end - 1] == kMaybe)
        marks[--end] = kKeep;
      settleRun(marks, i, end);
      i = end - 1;
    }
  }
  return marks;
}

/// The lines of `side` that the search works on; the others are marked changed.
Searched searchedLines(Side& side, const std::vector<long>& matches) {
  const std::vector<char> marks = leftOut(side, matches);
  Searched searched;
  for (long i = 0; i < side.size(); ++i) {
    if (marks[static_cast<std::size_t>(i)] == kKeep) {
      searched.lines.push_back(side.lines[static_cast<std::size_t>(i)]);
      searched.position.push_back(i);
    } else {
      side.setChanged(i, true);
    }
  }
  return searched;
}

/// Where the search from both ends met: the edit script is split there.
struct Split {
  long x;
  long y;
};

/// Finds the middle of a shortest edit script of old lines [xoff, xlim) and new lines
/// [yoff, ylim), searching from both ends at once, one edit step at a time, on the diagonals
/// k = x - y. Both ranges are non-empty and differ in their first and last lines.
Split middleOfScript(const Searched& old, const Searched& now, long xoff, long xlim, long yoff,
                     long ylim) {
  const long dmin = xoff - ylim;
  const long dmax = xlim - yoff;
  const long fmid = xoff - yoff;
  const long bmid = xlim - ylim;
  const bool odd = ((fmid - bmid) & 1) != 0;
  // Furthest x reached on each diagonal, from the top (forward) and from the bottom (backward).
  std::vector<long> forward(static_cast<std::size_t>(dmax - dmin + 3));
  std::vector<long> backward(forward.size());
  auto fd = [&](long k) -> long& { return forward[static_cast<std::size_t>(k - dmin + 1)]; };
  auto bd = [&](long k) -> long& { return backward[static_cast<std::size_t>(k - dmin + 1)]; };
  auto same = [&](long x, long y) {
    return old.lines[static_cast<std::size_t>(x)] == now.lines[static_cast<std::size_t>(y)];
  };
  long fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
  fd(fmid) = xoff;
  bd(bmid) = xlim;
  for (;;) {
    if (fmin > dmin) {
      fd(--fmin - 1) = -1;
    } else {
      ++fmin;
    }
    if (fmax < dmax) {
      fd(++fmax + 1) = -1;
    } else {
      --fmax;
    }
    for (long k = fmax; k >= fmin; k -= 2) {
      const long below = fd(k - 1);
      const long above = fd(k + 1);
      long x = below < above ? above : below + 1;
      long y = x - k;
      while (x < xlim && y < ylim && same(x, y)) {
        ++x;
        ++y;
      }
      fd(k) = x;
      if (odd && bmin <= k && k <= bmax && bd(k) <= x)
        return {x, y};
    }
    if (bmin > dmin) {
      bd(--bmin - 1) = std::numeric_limits<long>::max();
    } else {
      ++bmin;
    }
    if (bmax < dmax) {
      bd(++bmax + 1) = std::numeric_limits<long>::max();
    } else {
      --bmax;
    }
    for (long k = bmax; k >= bmin; k -= 2) {
      const long below = bd(k - 1);
      const long above = bd(k + 1);
      long x = below < above ? below : above - 1;
      long y = x - k;
      while (x > xoff && y > yoff && same(x - 1, y - 1)) {
        --x;
        --y;
      }
      bd(k) = x;
      if (!odd && fmin <= k && k <= fmax && x <= fd(k))
        return {x, y};
    }
  }
}

/// The searched lines of both files and the sides where the changes are marked.
struct Comparison {
  Side& oldSide;
  Side& newSide;
  Searched old;
  Searched now;
};

/// Marks the lines of a shortest edit script of searched old lines [xoff, xlim) and new lines
/// [yoff, ylim) as changed.
void markChanges(Comparison& in, long xoff, long xlim, long yoff, long ylim) {
  auto same = [&](long x, long y) {
    return in.old.lines[static_cast<std::size_t>(x)] == in.now.lines[static_cast<std::size_t>(y)];
  };
  while (xoff < xlim && yoff < ylim && same(xoff, yoff)) {
    ++xoff;
    ++yoff;
  }
  while (xlim > xoff && ylim > yoff && same(xlim - 1, ylim - 1)) {
    --xlim;
    --ylim;
  }
  if (xoff == xlim) {
    for (long y = yoff; y < ylim; ++y)
      in.newSide.setChanged(in.now.position[static_cast<std::size_t>(y)], true);
  } else if (yoff == ylim) {
    for (long x = xoff; x < xlim; ++x)
      in.oldSide.setChanged(in.old.position[static_cast<std::size_t>(x)], true);
  } else {
    const Split split = middleOfScript(in.old, in.now, xoff, xlim, yoff, ylim);
    markChanges(in, xoff, split.x, yoff, split.y);
    markChanges(in, split.x, xlim, split.y, ylim);
  }
}

/// Slides each run of changed lines of `side` over equal lines, so that runs merge where they
/// can, a run stands as late as it can, and else next to a run of changes in `other`.
void shiftRuns(Side& side, const Side& other) {
  const long end = side.size();
  long i = 0;
  long j = 0;  // the matching position in `other`
  for (;;) {
    while (i < end && !side.isChanged(i)) {
      while (other.isChanged(j++)) {
      }
      ++i;
    }
    if (i == end)
      return;
    long start = i;
    while (side.isChanged(++i)) {
    }
    while (other.isChanged(j))
      ++j;
    long length;
    long corresponding;
    do {
      length = i - start;
      // Back while the line before the run equals its last line: merges with runs before it.
      while (start > 0 && side.lines[start - 1] == side.lines[i - 1]) {
        side.setChanged(--start, true);
        side.setChanged(--i, false);
        while (side.isChanged(start - 1))
          --start;
        while (other.isChanged(--j)) {
        }
      }
      corresponding = other.isChanged(j - 1) ? i : end;
      // Forward while the line after the run equals its first line: merges with runs after it.
      while (i != end && side.lines[start] == side.lines[i]) {
        side.setChanged(start++, false);
        side.setChanged(i++, true);
        while (side.isChanged(i))
          ++i;
        while (other.isChanged(++j))
          corresponding = i;
      }
    } while (length != i - start);
    // Back to where the run last stood beside a run of changes in the other file.
    while (corresponding < i) {
      side.setChanged(--start, true);
      side.setChanged(--i, false);
      while (other.isChanged(--j)) {
      }
    }
  }
}

/// A run of old lines replaced by a run of new lines (either may be empty).
struct Change {
  long old;
  long deleted;
  long now;
  long inserted;
};

std::vector<Change> changesOf(const Side& old, const Side& now) {
  std::vector<Change> changes;
  long i = 0;
  long j = 0;
  while (i < old.size() || j < now.size()) {
    if (!old.isChanged(i) && !now.isChanged(j) && i < old.size() && j < now.size()) {
      ++i;
      ++j;
      continue;
    }
    Change change{i, 0, j, 0};
    while (i < old.size() && old.isChanged(i)) {
      ++i;
      ++change.deleted;
    }
    while (j < now.size() && now.isChanged(j)) {
      ++j;
      ++change.inserted;
    }
    changes.push_back(change);
  }
  return changes;
}

/// "start,count" as a hunk header gives a range of `count` lines from 0-based `first` on: one line
/// without its count, an empty range by the line before it.
std::string range(long first, long count) {
  if (count == 0)
    return std::to_string(first) + ",0";
  if (count == 1)
    return std::to_string(first + 1);
  return std::to_string(first + 1) + "," + std::to_string(count);
}

Side sideOf(std::vector<long>::const_iterator begin, std::vector<long>::const_iterator end) {
  Side side;
  side.lines.assign(begin, end);
  side.changed.assign(side.lines.size() + 2, 0);
  return side;
}

/// The changes of a shortest edit script from `oldLines` to `newLines` (lines as numbers).
std::vector<Change> changesBetween(const std::vector<long>& oldLines,
                                   const std::vector<long>& newLines, std::size_t numbers) {
  // Equal lines at either end are left out, but for the context's worth beside the changes, so
  // that a change between equal lines can still slide that far.
  auto [oldStop, newStop] =
      std::mismatch(oldLines.begin(), oldLines.end(), newLines.begin(), newLines.end());
  const long prefix = oldStop - oldLines.begin();
  const long most = static_cast<long>(std::min(oldLines.size(), newLines.size())) - prefix;
  long suffix = 0;
  while (suffix < most && oldLines.rbegin()[suffix] == newLines.rbegin()[suffix])
    ++suffix;
  const long begin = prefix - std::min(kContext, prefix);
  const long cut = suffix - std::min(kContext, suffix);
  Side old = sideOf(oldLines.begin() + begin, oldLines.end() - cut);
  Side now = sideOf(newLines.begin() + begin, newLines.end() - cut);
  std::vector<long> oldCounts(numbers);
  std::vector<long> newCounts(numbers);
  for (long line : old.lines)
    ++oldCounts[static_cast<std::size_t>(line)];
  for (long line : now.lines)
    ++newCounts[static_cast<std::size_t>(line)];
  Comparison comparison{old, now, searchedLines(old, newCounts), searchedLines(now, oldCounts)};
  markChanges(comparison, 0, static_cast<long>(comparison.old.lines.size()), 0,
              static_cast<long>(comparison.now.lines.size()));
  shiftRuns(old, now);
  shiftRuns(now, old);
  std::vector<Change> changes = changesOf(old, now);
  for (Change& change : changes) {
    change.old += begin;
    change.now += begin;
  }
  return changes;
}

}  // namespace

std::string unifiedDiff(std::string_view name, const std::vector<std::string>& oldLines,
                        const std::vector<std::string>& newLines) {
  std::unordered_map<std::string_view, long> numbers;
  auto numbered = [&numbers](const std::vector<std::string>& lines) {
    std::vector<long> result;
    result.reserve(lines.size());
    for (const std::string& line : lines)
      result.push_back(numbers.try_emplace(line, static_cast<long>(numbers.size())).first->second);
    return result;
  };
  const std::vector<long> oldNumbers = numbered(oldLines);
  const std::vector<long> newNumbers = numbered(newLines);
  const std::vector<Change> changes = changesBetween(oldNumbers, newNumbers, numbers.size());
  const long oldCount = static_cast<long>(oldLines.size());
  if (changes.empty())
    return {};
  std::string text;
  text.append("--- ").append(name).append("\n+++ ").append(name).append("\n");
  for (std::size_t first = 0; first < changes.size();) {
    // Changes with at most twice the context of equal lines between them share a hunk.
    std::size_t last = first;
    while (last + 1 < changes.size() &&
           changes[last + 1].old - (changes[last].old + changes[last].deleted) <= 2 * kContext) {
      ++last;
    }
    const long before = std::min(kContext, changes[first].old);
    const long oldEnd = changes[last].old + changes[last].deleted;
    const long after = std::min(kContext, oldCount - oldEnd);
    const long oldStart = changes[first].old - before;
    const long newStart = changes[first].now - before;
    const long newEnd = changes[last].now + changes[last].inserted;
    text.append("@@ -")
        .append(range(oldStart, oldEnd + after - oldStart))
        .append(" +")
        .append(range(newStart, newEnd + after - newStart))
        .append(" @@\n");
    long i = oldStart;
    for (std::size_t c = first; c <= last; ++c) {
      const Change& change = changes[c];
      for (; i < change.old; ++i)
        text.append(" ").append(oldLines[i]).append("\n");
      for (long k = 0; k < change.deleted; ++k)
        text.append("-").append(oldLines[change.old + k]).append("\n");
      for (long k = 0; k < change.inserted; ++k)
        text.append("+").append(newLines[change.now + k]).append("\n");
      i = change.old + change.deleted;
    }
    for (; i < oldEnd + after; ++i)
      text.append(" ").append(oldLines[i]).append("\n");
    first = last + 1;
  }
  return text;
}

}  // namespace ormiva
