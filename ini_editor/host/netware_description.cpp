/*
 * Turns the text of a NetWare description into a NetwareDescription, or into the number and
 * message of the first faulty line. loadNetwareDescription opens the file and wraps it so that
 * read errors end the run, then parseNetwareDescription feeds a Parser line by line. The parser
 * remembers the current section and the names already seen, so the order of lines matters. Faults
 * travel as ParseFailure up to parseNetwareDescription, which adds the line number, and
 * loadNetwareDescription prints them and ends the run.
 */
#include "host/netware_description.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <set>

#include "base/console.h"
#include "base/program_exit.h"
#include "base/text_file.h"
#include "base/text_functions.h"
#include "conditions/ncp_protocol.h"
#include "platform/file_system.h"

namespace ormiva {

namespace {

enum class Section { None, Workstation, Server, Groups };

// Thrown by the helpers and the parser without a line number, which they don't know; it never
// leaves parseNetwareDescription, where it is caught.
struct ParseFailure {
  std::string message;
};

std::string_view trimmed(std::string_view text) {
  return trimRight(trimLeft(text));
}

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Bindery names are what a server would accept: printable, without blanks or list commas, and
// short enough for the name field of a reply.
std::string checkedName(std::string_view text, std::string_view what) {
  if (text.empty())
    throw ParseFailure{"empty " + std::string(what) + " name"};
  if (text.size() > kBinderyNameLength) {
    throw ParseFailure{std::string(what) + " name " + quoted(text) + " is longer than " +
                       std::to_string(kBinderyNameLength) + " characters"};
  }
  // The cast matters where char is signed: a byte of 0x80 or more would be negative, compare below
  // 0x21 and be refused. As unsigned it passes.
  const auto refused = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x21 || byte == 0x7F || c == ',';
  };
  if (std::ranges::any_of(text, refused)) {
    throw ParseFailure{std::string(what) + " name " + quoted(text) +
                       " holds a blank, comma or control character"};
  }
  // Storing upper case lets the duplicate checks on users and groups ignore letter case, so "joe"
  // and "JOE" count as one.
  return upperCase(text);
}

// The whole value must be digits: from_chars takes no sign or leading blank for an unsigned
// number, an empty value is an error, and "12x" stops before the end. The length limit also
// refuses "0001", while "007" gives 7. Keep `maximum` at 255 or less, or the final cast would lose
// bits.
std::uint8_t number(std::string_view key, std::string_view value, unsigned maximum) {
  unsigned result = 0;
  const char* end = value.data() + value.size();
  auto [stop, error] = std::from_chars(value.data(), end, result);
  if (error != std::errc() || stop != end || value.size() > 3 || result > maximum) {
    throw ParseFailure{std::string(key) + " must be a number from 0 to " + std::to_string(maximum) +
                       ", not " + quoted(value)};
  }
  return static_cast<std::uint8_t>(result);
}

// Holds the state that must last from line to line. After line throws, the description is only
// partly filled and must not be used.
class Parser {
 public:
  void line(std::string_view text) {
    // A ";" starts a comment anywhere in the line, so "User=joe ; note" is read as "User=joe".
    // Without one, find gives npos and substr keeps the whole line.
    text = trimmed(text.substr(0, text.find(';')));
    if (text.empty())
      return;
    if (text.front() == '[') {
      header(text);
      return;
    }
    // The first "=" splits the line; later ones stay in the value.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
      throw ParseFailure{"expected [section] or key=value, found " + quoted(text)};
    const std::string_view key = trimmed(text.substr(0, equals));
    const std::string_view value = trimmed(text.substr(equals + 1));
    if (key.empty())
      throw ParseFailure{"a key is missing before \"=\""};
    if (section_ == Section::None)
      throw ParseFailure{"key " + quoted(key) + " stands before any section"};
    // Keys in this section are user names, so they skip the check on keys_; groups does its own,
    // after checking and upper-casing the name.
    if (section_ == Section::Groups) {
      groups(key, value);
      return;
    }
    // The section is part of the entry, so a key counts as repeated only within its own section.
    // "IPX" and "ipx" under [Workstation] both become "Workstation/IPX".
    if (!keys_.insert(sectionName_ + "/" + upperCase(key)).second)
      throw ParseFailure{"key " + quoted(key) + " appears twice in [" + sectionName_ + "]"};
    if (section_ == Section::Workstation) {
      workstation(key, value);
    } else {
      server(key, value);
    }
  }

  NetwareDescription description;

 private:
  void header(std::string_view text) {
    if (text.back() != ']')
      throw ParseFailure{"section header " + quoted(text) + " does not end with \"]\""};
    // A lone "[" has been refused above, so the text has at least two characters and the
    // subtraction can't wrap.
    const std::string_view name = trimmed(text.substr(1, text.size() - 2));
    if (equalsIgnoringCase(name, "Workstation")) {
      section_ = Section::Workstation;
    } else if (equalsIgnoringCase(name, "Server")) {
      section_ = Section::Server;
    } else if (equalsIgnoringCase(name, "Groups")) {
      section_ = Section::Groups;
    } else {
      throw ParseFailure{"unknown section [" + std::string(name) +
                         "] (known: [Workstation], [Server], [Groups])"};
    }
    sectionName_ = std::string(name);
    if (!sections_.insert(section_).second)
      throw ParseFailure{"section [" + sectionName_ + "] appears twice"};
  }

  void workstation(std::string_view key, std::string_view value) {
    if (equalsIgnoringCase(key, "IPX")) {
      description.ipx = number(key, value, 1) == 1;
    } else if (equalsIgnoringCase(key, "Requester")) {
      if (equalsIgnoringCase(value, "NETX")) {
        description.requester = RequesterKind::Netx;
      } else if (equalsIgnoringCase(value, "VLM")) {
        description.requester = RequesterKind::Vlm;
      } else {
        throw ParseFailure{"Requester must be NETX or VLM, not " + quoted(value)};
      }
    } else if (equalsIgnoringCase(key, "Connection")) {
      description.connection = number(key, value, 255);
    } else {
      throw ParseFailure{"unknown key " + quoted(key) +
                         " in [Workstation] (known: IPX, Requester, Connection)"};
    }
  }

  void server(std::string_view key, std::string_view value) {
    if (equalsIgnoringCase(key, "Version")) {
      description.serverVersion = number(key, value, 255);
    } else if (equalsIgnoringCase(key, "User")) {
      // "User=" with nothing after it is accepted and leaves the name empty, whereas checkedName
      // would refuse it.
      description.loggedInUser = value.empty() ? std::string() : checkedName(value, "user");
    } else {
      throw ParseFailure{"unknown key " + quoted(key) + " in [Server] (known: Version, User)"};
    }
  }

  void groups(std::string_view key, std::string_view value) {
    BinderyUser user{checkedName(key, "user"), {}};
    if (!users_.insert(user.name).second)
      throw ParseFailure{"user " + quoted(user.name) + " is listed twice"};
    // A user with an empty value belongs to no group; the loop would instead refuse it as an empty
    // group name.
    if (!value.empty()) {
      std::set<std::string> seen;
      // For "STAFF, ADMIN" the first comma is at 5, giving "STAFF" and a new start of 6; then no
      // comma is found, min gives the size 12, and the trimmed "ADMIN" ends the loop. "STAFF,"
      // leaves an empty last piece, which checkedName refuses.
      for (std::size_t start = 0;;) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        std::string group = checkedName(trimmed(value.substr(start, comma - start)), "group");
        if (!seen.insert(group).second)
          throw ParseFailure{"group " + quoted(group) + " is listed twice for " + user.name};
        user.groups.push_back(std::move(group));
        if (comma == value.size())
          break;
        start = comma + 1;
      }
    }
    description.users.push_back(std::move(user));
  }

  Section section_ = Section::None;
  std::string sectionName_;
  std::set<Section> sections_;
  std::set<std::string> keys_;
  std::set<std::string> users_;
};

/// Ends the run with exit code 1 after the stand-in's own `message`; `reason` is the operating
/// system's, empty when there is none.
[[noreturn]] void failLoad(Console& console, const std::string& message,
                           std::string_view reason = {}) {
  console.noteFailure(message, reason);
  console.printLine(message);
  platform::endProgram(1);
}

// A description that cannot be read, whether at opening or later, ends the run as a malformed
// one does.
[[noreturn]] void cannotRead(Console& console, const std::string& prefix) {
  // errno is read first, before building or printing the message can change it.
  const std::string reason = platform::reasonText(errno);
  failLoad(console, prefix + ": can't be read: " + reason, reason);
}

// The description file, its read failures reported by cannotRead rather than as the run-time
// errors of the line reader.
class DescriptionFile : public platform::ReadableFile {
 public:
  // Keeps references only, so the file, console and prefix must outlive this object, as they do in
  // loadNetwareDescription.
  DescriptionFile(platform::ReadableFile& file, Console& console, const std::string& prefix)
      : file_(file), console_(console), prefix_(prefix) {}
  long read(char* buffer, std::size_t size) override {
    const long count = file_.read(buffer, size);
    // cannotRead does not return, so the line reader never sees a negative count.
    if (count < 0)
      cannotRead(console_, prefix_);
    return count;
  }
  bool close() override { return file_.close(); }

 private:
  platform::ReadableFile& file_;
  Console& console_;
  const std::string& prefix_;
};

}  // namespace

// Stops at the first faulty line. Blank and comment lines are counted too, so the number matches
// the line's place in the file.
std::variant<NetwareDescription, DescriptionError> parseNetwareDescription(LineReader& lines) {
  Parser parser;
  int number = 0;
  for (std::string line; lines.readLine(line);) {
    ++number;
    try {
      parser.line(line);
    } catch (const ParseFailure& failure) {
      return DescriptionError{number, failure.message};
    }
  }
  return std::move(parser.description);
}

NetwareDescription loadNetwareDescription(platform::FileSystem& files, const std::string& name,
                                          Console& console) {
  const std::string prefix = "**** ERROR **** NetWare stand-in <" + name + ">";
  std::unique_ptr<platform::ReadableFile> file = files.openRead(name);
  if (!file)
    cannotRead(console, prefix);
  DescriptionFile checked(*file, console, prefix);
  LineReader lines(checked, name, console, LongLines::Keep);
  auto parsed = parseNetwareDescription(lines);
  // Closed before the result is examined, because failLoad does not return.
  file->close();
  if (const auto* error = std::get_if<DescriptionError>(&parsed)) {
    failLoad(console, prefix + " line " + std::to_string(error->line) + ": " + error->message);
  }
  return std::get<NetwareDescription>(std::move(parsed));
}

}  // namespace ormiva
