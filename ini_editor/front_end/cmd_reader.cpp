#include "front_end/cmd_reader.h"

namespace ormiva {

void readCmdFile(Runtime&, const ShortText&, const ShortText&, CommandList&, ReplaceList&) {}

}  // namespace ormiva
