#pragma once
#include <string>
#include <string_view>

namespace ormiva {

/// The process environment. Abstract so tests can set variables without touching the real one.
class Environment {
 public:
  virtual ~Environment() = default;
  /// The text after "=" of the first entry that begins with `name` and "=", compared byte for
  /// byte as stored; empty when no entry matches.
  virtual std::string lookup(std::string_view name) = 0;
  /// lookup for a value that goes into INI text (%NAME%, the conditions): in the host's ANSI code
  /// page where the host keeps its variables in another form; file names and options take lookup.
  virtual std::string lookupText(std::string_view name) { return lookup(name); }
  /// True when an entry for `name` is there, also with an empty value. A host whose variables
  /// are never empty keeps this answer.
  virtual bool isSet(std::string_view name) { return !lookup(name).empty(); }
};

}  // namespace ormiva
