// goods.cds in either form, in memory. Property: a packet the reader accepts writes back in
// both forms, and each reads again to the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cds_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<goods::GoodsRecord> rows;
    std::string error;
    if (!goods::ReadDataPacket(bytes, rows, &error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    for (const std::string& again : {goods::WriteBinaryPacket(rows), goods::WriteXmlPacket(rows)}) {
        std::vector<goods::GoodsRecord> back;
        if (!goods::ReadDataPacket(again, back, &error) || back != rows) std::abort();
    }
    return 0;
}
