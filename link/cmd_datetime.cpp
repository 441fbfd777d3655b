#include "ecr_link.h"
#include "handlers.h"

namespace ecr {

HandlerList datetimeHandlers() { return {nullptr, 0}; }

}  // namespace ecr
