// Arbitrary text as the simulated register's state file. The text format: what parses,
// formatted again, parses to the same sections. The register: a refused file leaves the
// state as it was; an accepted one saves a text that loads into a fresh register and saves
// the same text again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "families.h"
#include "sim_register.h"
#include "sim_state_file.h"

namespace {

// Names the property that failed before stopping.
void check(bool ok, unsigned line = __builtin_LINE()) {
    if (ok) return;
    std::fprintf(stderr, "property at line %u failed\n", line);
    std::abort();
}

bool sameSections(const std::vector<sim::StateSection>& a,
                  const std::vector<sim::StateSection>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].entries() != b[i].entries()) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::vector<sim::StateSection> sections;
    bool parsed = true;
    try {
        sections = sim::parseState(text);
    } catch (const std::runtime_error&) {
        parsed = false;
    }
    if (parsed) {
        // A name or key with a line break inside cannot be written back as one line.
        bool writable = true;
        for (const auto& s : sections) {
            writable = writable && s.name.find_first_of("\r\n") == std::string::npos;
            for (const auto& [k, v] : s.entries())
                writable = writable && k.find_first_of("\r\n") == std::string::npos;
        }
        if (writable) check(sameSections(sim::parseState(sim::formatState(sections)), sections));
    }

    sim::Register reg;
    sim::registerFamilies(reg);
    const std::string before = reg.saveText();
    try {
        reg.loadText(text);
    } catch (const std::exception&) {
        check(reg.saveText() == before);
        return 0;
    }
    check(parsed);
    const std::string saved = reg.saveText();
    sim::Register fresh;
    sim::registerFamilies(fresh);
    fresh.loadText(saved);
    check(fresh.saveText() == saved);
    return 0;
}
