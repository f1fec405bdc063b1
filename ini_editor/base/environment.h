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
};

}  // namespace ormiva
