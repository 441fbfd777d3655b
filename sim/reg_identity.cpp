/*
 * Answers the three identification queries from one IdentityState and saves and restores that
 * state. The handlers shape the stored texts to their wire widths on the way out, so the state
 * keeps them as they were set. registerIdentity has to run before the commands are answered, and
 * setModel swaps the identification text under the register's lock.
 */
#include "reg_identity.h"

#include <stdexcept>

#include "families.h"
#include "sim_register.h"

namespace sim {

namespace {

Answer version(Register& r, const Bytes&) {
    // Works on a copy, so the padding never reaches the state. The default text has 31 characters
    // and gets one blank.
    std::string v = r.state<IdentityState>().version;
    v.resize(kVersionSize, ' ');
    return Answer::ok(toBytes(v));
}

Answer monitor(Register& r, const Bytes&) {
    const auto& s = r.state<IdentityState>();
    Bytes out;
    appendI32(out, s.monitor);
    appendText(out, s.monitorExtra);
    return Answer::ok(std::move(out));
}

// "01" + table 0 + record index: any index gives the one record.
Answer idRecord(Register& r, const Bytes& payload) {
    if (auto e = sizeCheck(payload, 10)) return *e;
    std::string text = r.state<IdentityState>().idText;
    // Pads only: a 20-character model text gets 13 blanks, while one longer than 33 bytes goes out
    // whole.
    if (text.size() < kIdRecordSize) text.resize(kIdRecordSize, ' ');
    return Answer::ok(toBytes(text));
}

void save(Register& r, StateSection& s) {
    const auto& st = r.state<IdentityState>();
    s.add("id_text", st.idText);
    s.add("version", st.version);
    s.addInt("monitor", st.monitor);
    s.add("monitor_extra", st.monitorExtra);
}

void load(Register& r, const StateSection& s) {
    s.requireKnown({"id_text", "version", "monitor", "monitor_extra"});
    // Filled aside and assigned last, so a throw below leaves the register's state as it was.
    IdentityState st;
    st.idText = s.get("id_text").value_or(st.idText);
    st.version = s.get("version").value_or(st.version);
    // The PC puts the version text into a ";"-separated line.
    if (st.version.size() > kVersionSize ||
        st.version.find_first_of(std::string_view(";\0", 2)) != std::string::npos)
        throw std::runtime_error("[identity] version: at most 32 bytes, no ';' and no NUL");
    st.monitor = static_cast<std::int32_t>(s.getInt("monitor", st.monitor, INT32_MIN, INT32_MAX));
    st.monitorExtra = s.get("monitor_extra").value_or(st.monitorExtra);
    r.state<IdentityState>() = st;
}

}  // namespace

std::string modelText(int model) {
    if (model >= 1 && model <= static_cast<int>(kModelRows.size()))
        return std::string(kModelRows[model - 1]);
    return std::string(kUnknownModelText);
}

void setModel(Register& r, int model) {
    r.locked([&](Register& reg) { reg.state<IdentityState>().idText = modelText(model); });
}

void registerIdentity(Register& r) {
    r.on("V0", version);
    r.on("GM", monitor);
    r.on(Register::key("01", 0), idRecord);
    r.persist("identity", save, load);
}

}  // namespace sim
