#include "rewrite/rewrite_pass.h"

namespace ormiva {

void rewriteIni(Runtime&, LineReader*, LineWriter&, CommandList&, const ReplaceList&) {}

}  // namespace ormiva
