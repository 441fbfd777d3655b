#include "ecr_link.h"
#include "handlers.h"

namespace ecr {

HandlerList goodsHandlers() { return {nullptr, 0}; }

}  // namespace ecr
