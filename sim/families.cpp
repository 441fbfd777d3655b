#include "families.h"

namespace sim {

void registerFamilies(Register& r) {
    registerIdentity(r);
}

}  // namespace sim
