#include "ecr_link.h"
#include "handlers.h"

namespace ecr {

HandlerList tablesHandlers() { return {nullptr, 0}; }

}  // namespace ecr
