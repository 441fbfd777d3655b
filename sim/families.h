// Every command family of the simulated register. A new family adds its register function here
// and one line to registerFamilies() in families.cpp.
#pragma once

namespace sim {

class Register;

void registerIdentity(Register& r);
void registerReports(Register& r);
void registerJournal(Register& r);
void registerGoods(Register& r);
void registerReceipt(Register& r);
void registerStatus(Register& r);
void registerTables(Register& r);
void registerClock(Register& r);
void registerFm(Register& r);

// Registers all families on a fresh register.
void registerFamilies(Register& r);

}  // namespace sim
