#pragma once
// Stand-ins for the platform edges, for tests only.
#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/console.h"
#include "base/environment.h"
#include "base/group_membership.h"
#include "base/interpreter_environment.h"
#include "base/runtime.h"
#include "platform/file_system.h"
#include "platform/testing/memory_file_system.h"

namespace ormiva::testing {

/// Captures everything written, standard error apart; counts the pauses that read a line and the
/// writes to standard output, of which one and all after it may fail.
class FakeConsole : public Console {
 public:
  void write(std::string_view text) override {
    ++writes;
    if (failingFrom == 0 || writes < failingFrom) {
      output += text;
    } else if (writes == failingFrom && onFailedWrite) {
      onFailedWrite();
    }
  }
  void error(std::string_view text) override { errors += text; }
  void readLine() override { ++pauses; }
  bool inputIsTerminal() override { return terminal; }
  void flush() override {}
  int outputError() override { return failingFrom != 0 && writes >= failingFrom ? EIO : 0; }
  std::string output;
  std::string errors;  ///< what went to standard error
  int pauses = 0;
  bool terminal = true;  ///< false: standard input is a pipe or a file
  int writes = 0;        ///< writes to standard output so far
  int failingFrom = 0;   ///< the first write to standard output that fails (EIO); 0: none does
  std::function<void()> onFailedWrite;  ///< called as that write fails
};

/// Variables set by the test, looked up as stored.
class FakeEnvironment : public Environment {
 public:
  std::string lookup(std::string_view name) override {
    auto found = variables.find(std::string(name));
    return found == variables.end() ? std::string() : found->second;
  }
  bool isSet(std::string_view name) override { return variables.count(std::string(name)) > 0; }
  std::map<std::string, std::string> variables;
};

/// Membership answered from a fixed set of groups.
class FakeMembership : public GroupMembership {
 public:
  void checkNetwareAvailable(Console&) override {}
  bool isGroupMember(const ShortText& group, Console&, const Options&) override {
    ++queries;
    return groups.count(group.str()) > 0;
  }
  std::map<std::string, bool> groups;
  int queries = 0;
};

/// An interpreter environment held in a map; `full` makes every change fail.
class FakeInterpreterEnvironment : public InterpreterEnvironment {
 public:
  bool setVariable(const ShortText& name, const ShortText& value) override {
    if (full)
      return false;
    if (value.empty()) {
      variables.erase(name.str());
    } else {
      variables[name.str()] = value.str();
    }
    return true;
  }
  std::unique_ptr<InterpreterEnvironment> dryRunCopy(platform::FileSystem&) override {
    return std::make_unique<FakeInterpreterEnvironment>(*this);
  }
  std::map<std::string, std::string> variables;
  bool full = false;
};

/// A Runtime over fresh fakes; set `runtime.options` as the test needs.
struct FakePlatform {
  FakeConsole console;
  FakeEnvironment environment;
  platform::testing::MemoryFileSystem files;
  FakeMembership membership;
  FakeInterpreterEnvironment shellVariables;
  Runtime runtime{console, environment, files, membership, shellVariables, {}};

  /// A Runtime over these fakes but `other` files (a FaultyFileSystem wrapping `files`, say), with
  /// default options.
  Runtime runtimeOver(platform::FileSystem& other) {
    return {console, environment, other, membership, shellVariables, {}};
  }
};

}  // namespace ormiva::testing
