// What the report benchmarks read: an x3.bin at its largest (the register's whole base of 5120
// goods with names, barcodes and stock quantities), and the heap in use to weigh a grid by.
#pragma once

#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "cp1251.h"
#include "report_grid.h"

namespace bench_support {

inline void putLe(std::string& b, std::size_t off, std::int64_t v, int width) {
    for (int i = 0; i < width; ++i)
        b[off + i] = static_cast<char>(static_cast<std::uint64_t>(v) >> (8 * i));
}

inline std::string fullX3() {
    constexpr std::size_t kRec = 124;
    std::string b(1 + 5120 * kRec, '\0');
    b[0] = 7;
    const std::string name = ecr::Utf8ToCp1251("Товар тестовий номер ");
    for (std::size_t i = 0; i < 5120; ++i) {
        const std::size_t o = 1 + i * kRec;
        putLe(b, o, static_cast<std::int64_t>(i + 1), 4);
        putLe(b, o + 4, 1999 + static_cast<std::int64_t>(i), 4);
        std::string n = name + std::to_string(i + 1);
        n.resize(48, ' ');
        b.replace(o + 8, 48, n);
        putLe(b, o + 56, 4820000000000 + static_cast<std::int64_t>(i), 8);
        putLe(b, o + 64, 100000 - static_cast<std::int64_t>(i), 4);
        for (int k = 0; k < 2; ++k) {
            const std::size_t s = o + 68 + static_cast<std::size_t>(k) * 28;
            putLe(b, s, 1500 * (k + 1), 4);
            putLe(b, s + 4, 10, 8);
            putLe(b, s + 12, 25, 8);
            putLe(b, s + 20, 299850 + static_cast<std::int64_t>(i), 8);
        }
    }
    return b;
}

inline std::size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// A journal-like grid of rows rows of two columns, to weigh and scroll.
inline void fillLines(reports::ReportGrid& grid, int rows) {
    grid.setRowCount(rows + 1);
    std::string line;
    for (int r = 1; r <= rows; ++r) {
        line = "SALE  ";
        line += std::to_string(r % 5120);
        line += "  Товар тестовий  2.000 x 12.50 = 25.00";
        grid.setRow(r, {std::to_string(r), line});
    }
}

}  // namespace bench_support
