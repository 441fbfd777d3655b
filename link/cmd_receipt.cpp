#include "ecr_link.h"
#include "handlers.h"

namespace ecr {

HandlerList receiptHandlers() { return {nullptr, 0}; }

}  // namespace ecr
