#pragma once
// Stand-ins for the platform edges, for tests only.
#include <cerrno>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/console.h"
#include "base/environment.h"
#include "base/file_system.h"
#include "base/group_membership.h"
#include "base/interpreter_environment.h"
#include "base/memory_file.h"
#include "base/runtime.h"

namespace ormiva::testing {

/// Captures everything written, standard error apart; counts the pauses that read a line.
class FakeConsole : public Console {
 public:
  void write(std::string_view text) override { output += text; }
  void error(std::string_view text) override { errors += text; }
  void readLine() override { ++pauses; }
  bool inputIsTerminal() override { return terminal; }
  void flush() override {}
  std::string output;
  std::string errors;  ///< what went to standard error
  int pauses = 0;
  bool terminal = true;  ///< false: standard input is a pipe or a file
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

/// Files held in memory; `readOnly` names count as not openable for writing.
class MemoryFileSystem : public FileSystem {
 public:
  std::unique_ptr<ReadableFile> openRead(const std::string& name) override {
    auto found = files.find(name);
    if (found == files.end()) {
      errno = ENOENT;
      return nullptr;
    }
    return std::make_unique<MemoryFile>(std::make_shared<const std::string>(found->second));
  }
  std::unique_ptr<WritableFile> create(const std::string& name) override {
    if (readOnly.count(name)) {
      errno = EACCES;
      return nullptr;
    }
    files[name].clear();
    return std::make_unique<Writer>(files[name]);
  }
  std::unique_ptr<WritableFile> createNew(const std::string& name) override {
    if (files.count(name)) {
      errno = EEXIST;
      return nullptr;
    }
    return create(name);
  }
  bool canOpenReadWrite(const std::string& name) override {
    return files.count(name) && !readOnly.count(name);
  }
  bool remove(const std::string& name) override {
    if (!files.erase(name)) {
      errno = ENOENT;
      return false;
    }
    return true;
  }
  bool renameNoReplace(const std::string& from, const std::string& to) override {
    if (!files.count(from) || files.count(to)) {
      errno = files.count(to) ? EEXIST : ENOENT;
      return false;
    }
    files[to] = files[from];
    files.erase(from);
    return true;
  }
  /// A name is there as a file, or as a folder that some file's name runs through ("a" for
  /// "a/b.ini"); "." is always there.
  bool exists(const std::string& name) override {
    return files.count(name) || withoutDotSlash(name) == "." || listFolder(name).has_value();
  }
  /// The first part after `folder` of every file name inside it; "x" and "./x" are both in ".".
  std::optional<std::vector<std::string>> listFolder(const std::string& folder) override {
    std::string prefix(withoutDotSlash(folder));
    if (prefix == ".") {
      prefix.clear();
    } else if (!prefix.ends_with('/')) {
      prefix += '/';
    }
    std::set<std::string> names;
    for (const auto& entry : files) {
      std::string_view inside = withoutDotSlash(entry.first);
      if (!inside.starts_with(prefix))
        continue;
      inside.remove_prefix(prefix.size());
      if (!inside.empty() && inside[0] != '/')
        names.emplace(inside.substr(0, inside.find('/')));
    }
    if (names.empty() && !prefix.empty())
      return std::nullopt;
    return std::vector<std::string>(names.begin(), names.end());
  }
  bool renameReplacing(const std::string& from, const std::string& to) override {
    if (!files.count(from)) {
      errno = ENOENT;
      return false;
    }
    files[to] = files[from];
    files.erase(from);
    return true;
  }
  bool copyAttributes(const std::string& from, const std::string&) override {
    errno = ENOENT;
    return files.count(from) > 0;
  }
  bool syncFolder(const std::string&) override { return true; }
  std::string finalTarget(const std::string& name) override { return name; }

  std::map<std::string, std::string> files;
  std::map<std::string, bool> readOnly;

 private:
  static std::string_view withoutDotSlash(std::string_view name) {
    while (name.starts_with("./"))
      name.remove_prefix(2);
    return name;
  }

  class Writer : public WritableFile {
   public:
    explicit Writer(std::string& target) : target_(target) {}
    bool write(const char* data, std::size_t size) override {
      target_.append(data, size);
      return true;
    }
    bool sync() override { return true; }
    bool close() override { return true; }

   private:
    std::string& target_;
  };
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
  std::unique_ptr<InterpreterEnvironment> dryRunCopy(FileSystem&) override {
    return std::make_unique<FakeInterpreterEnvironment>(*this);
  }
  std::map<std::string, std::string> variables;
  bool full = false;
};

/// A Runtime over fresh fakes; set `runtime.options` as the test needs.
struct FakePlatform {
  FakeConsole console;
  FakeEnvironment environment;
  MemoryFileSystem files;
  FakeMembership membership;
  FakeInterpreterEnvironment shellVariables;
  Runtime runtime{console, environment, files, membership, shellVariables, {}};

  /// A Runtime over these fakes but `other` files (a FaultyFileSystem wrapping `files`, say), with
  /// default options.
  Runtime runtimeOver(FileSystem& other) {
    return {console, environment, other, membership, shellVariables, {}};
  }
};

}  // namespace ormiva::testing
