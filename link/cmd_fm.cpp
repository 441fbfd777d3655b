#include "ecr_link.h"
#include "handlers.h"

namespace ecr {

HandlerList fmHandlers() { return {nullptr, 0}; }

}  // namespace ecr
