#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/file_system.h"

namespace ormiva {

class Console;
class LineReader;

/// Which requester the stand-in workstation has loaded.
enum class RequesterKind {
  Netx,  ///< the shell, reached through its DOS calls
  Vlm,   ///< VLM, which also answers the shell calls on the same connection
};

/// A bindery user and the groups it belongs to, in property order; names upper-cased.
struct BinderyUser {
  std::string name;
  std::vector<std::string> groups;
};

/// A stand-in workstation and file server, as its description file tells them.
struct NetwareDescription {
  bool ipx = true;  ///< the IPX driver answers
  RequesterKind requester = RequesterKind::Netx;
  std::uint8_t connection = 1;     ///< the workstation's connection; 0: not attached
  std::uint8_t serverVersion = 3;  ///< major version the server reports
  std::string loggedInUser;        ///< upper-cased; empty: nobody is logged in
  std::vector<BinderyUser> users;  ///< every user of the bindery, in file order
};

/// Why a description could not be read: the 1-based line and what is wrong there.
struct DescriptionError {
  int line = 0;
  std::string message;
};

/// Reads a description file's lines strictly: sections [Workstation], [Server] and [Groups], one
/// "key=value" a line, ";" comments, blanks around names and values ignored.
std::variant<NetwareDescription, DescriptionError> parseNetwareDescription(LineReader& lines);

/// Reads and parses description file `name`; a file that cannot be read or parsed is reported
/// with its name (and line) and ends the run with exit code 1.
NetwareDescription loadNetwareDescription(platform::FileSystem& files, const std::string& name,
                                          Console& console);

}  // namespace ormiva
