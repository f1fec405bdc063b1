#pragma once
#include <istream>
#include <string>

namespace tavlin {

/// Cuts DOS text into the pieces a GRI file is read in: a line ends at LF, CR LF counts as LF,
/// Ctrl-Z ends the text, and a line longer than 254 characters goes on as a piece of its own.
class GriPieces {
 public:
  /// Reads from `in`, which must outlive this object.
  explicit GriPieces(std::istream& in) : in_(in) {}

  /// Next piece without its line end, cut at a zero byte; false at the end of the text.
  bool next(std::string& piece);

 private:
  std::istream& in_;
  bool ended_ = false;
};

}  // namespace tavlin
