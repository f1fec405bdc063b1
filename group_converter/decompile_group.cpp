#include "decompile_group.h"

#include <cstring>
#include <vector>

#include "group_decompiler.h"
#include "group_format.h"
#include "posix_file.h"
#include "program_exit.h"

namespace tavlin {

namespace {

/// The item table may reach 34 + 2 × 65535 bytes; everything else lies within 65535 + 255.
constexpr std::size_t kReachableBytes = kGroupHeaderSize + 2 * 65535;

std::vector<std::uint8_t> readGroupImage(const std::string& grpName, std::ostream& console) {
  InputFile grp(grpName);
  if (!grp.isOpen()) {
    console << "Can't open inputfile <" << grpName << ">\n";
    endProgram(kExitCannotOpenInput);
  }
  std::vector<std::uint8_t> image = grp.readUpTo(kReachableBytes);
  // A header that could not be read whole is the header error; a failure further on is reported
  // with its reason rather than decompiling part of the group.
  if (grp.error() != 0 && image.size() >= kGroupHeaderSize) {
    console << "Can't read inputfile <" << grpName << ">: " << std::strerror(grp.error()) << "\n";
    endProgram(kExitCannotOpenInput);
  }
  switch (checkGroupHeader(image)) {
    case HeaderCheck::TooShort:
      console << "Inputfile error reading GRP Header\n";
      endProgram(kExitNotAGroup);
    case HeaderCheck::NotAGroup:
      console << "Invalid GRP file\n";
      endProgram(kExitNotAGroup);
    case HeaderCheck::Valid:
      break;
  }
  return image;
}

}  // namespace

void decompileGroup(const std::string& grpName, const std::string& griName, bool commandSections,
                    const Clock& clock, std::ostream& console) {
  const std::vector<std::uint8_t> image = readGroupImage(grpName, console);

  OutputFile gri(griName);
  if (!gri.isOpen()) {
    console << "Can't create outputfile <" << griName << ">\n";
    endProgram(kExitCannotWriteInfo);
  }
  std::ostream out(&gri);
  decompileImage(image, {grpName, commandSections, clock()}, out, console);
  out.flush();
  if (!gri.close()) {
    console << "Can't write outputfile <" << griName << ">: " << std::strerror(gri.error()) << "\n";
    endProgram(kExitCannotWriteInfo);
  }
}

}  // namespace tavlin
