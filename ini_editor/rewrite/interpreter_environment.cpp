/*
 * Supplies an interpreter environment that refuses every change, whatever the given Environment
 * holds.
 */
#include "rewrite/interpreter_environment.h"

namespace ormiva {

std::unique_ptr<InterpreterEnvironment> makeHostInterpreterEnvironment(Environment&) {
  return std::make_unique<NoInterpreterEnvironment>();
}

}  // namespace ormiva
