#include "ecr_link.h"
#include "handlers.h"

namespace ecr {

HandlerList serviceHandlers() { return {nullptr, 0}; }

}  // namespace ecr
