// What the register's answer should come to, worked out from the packet rules on their own,
// for the reply fuzzers to hold the link's result against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzing {

struct Outcome {
    int32_t code = 301;
    std::vector<uint8_t> data;  // the data bytes the answer carries, in order
    bool acked = false;         // a success packet ended the answer
    bool closes_text = true;    // the text transaction closes the port
    bool closes_bulk = true;    // the bulk transfer closes the port
};

// An answer as the register sends it: packets of [type][L][head 2][L bytes], one 0x00 allowed
// in front of each.
inline Outcome expectedOutcome(const uint8_t* p, size_t n) {
    Outcome o;
    size_t pos = 0;
    for (;;) {
        if (n - pos < 4) return o;  // the header never came: the line is given up
        const size_t start = pos + (p[pos] == 0 ? 1 : 0);
        const size_t count = size_t{p[start + 1]} + 4;
        if (start + count > n) return o;  // the body was cut short
        const uint8_t* pkt = p + start;
        const size_t data = count > 6 ? count - 6 : 0;
        pos = start + count;
        switch (pkt[0]) {
            case 0x06:
                if (pkt[3] != 0x18) o.data.insert(o.data.end(), pkt + 4, pkt + 4 + data);
                o.code = 0;
                o.acked = true;
                o.closes_text = o.closes_bulk = false;
                return o;
            case 0x1D:
                o.data.insert(o.data.end(), pkt + 4, pkt + 4 + data);
                break;
            case 0x16:
                break;
            case 0x15:
            case 0x04:
                // Data received count as success; a refusal without a code byte, or with code
                // 0, is no answer the register may send.
                o.code = !o.data.empty() ? 0 : data > 0 && pkt[4] != 0 ? pkt[4] : 304;
                o.closes_text = o.closes_bulk = false;
                return o;
            default:
                o.data.clear();
                o.code = 301;
                o.closes_text = true;
                o.closes_bulk = false;
                return o;
        }
    }
}

}  // namespace fuzzing
