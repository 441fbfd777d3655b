/*
 * Calls the register function of each command family in turn, on the same register.
 */
#include "families.h"

namespace sim {

void registerFamilies(Register& r) {
    registerIdentity(r);
    registerReports(r);
    registerJournal(r);
    registerGoods(r);
    registerReceipt(r);
    registerStatus(r);
    registerTables(r);
    registerClock(r);
    registerFm(r);
}

}  // namespace sim
