#include "ecr_link.h"
#include "handlers.h"

namespace ecr {

HandlerList header_taxesHandlers() { return {nullptr, 0}; }

}  // namespace ecr
