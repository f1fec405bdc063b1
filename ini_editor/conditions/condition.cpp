#include "conditions/condition.h"

namespace ormiva {

void evaluateCondition(Runtime&, ShortText&, const ShortText*) {}

}  // namespace ormiva
