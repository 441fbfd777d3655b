// Journal family: the electronic journal ("58"), the control tape ("62") and its status record
// ("63"). The journal is a list of typed records (kinds EC..FF) that grows with every receipt,
// cash operation and report; a request gets the flags byte it carried, then the records it asks
// for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim_bytes.h"

namespace sim {

class Register;
struct Receipt;

namespace journal {
// Record kinds (byte 1 of a record's type).
inline constexpr std::uint8_t kService = 0xEE;
inline constexpr std::uint8_t kSaleShort = 0xF0;   // name of up to 12 bytes
inline constexpr std::uint8_t kSaleMedium = 0xF1;  // up to 24
inline constexpr std::uint8_t kComment = 0xF2;
inline constexpr std::uint8_t kReport = 0xF5;
inline constexpr std::uint8_t kPayment = 0xF6;
inline constexpr std::uint8_t kCancelled = 0xF7;
inline constexpr std::uint8_t kClosed = 0xF8;
inline constexpr std::uint8_t kReturnOpened = 0xF9;
inline constexpr std::uint8_t kOpened = 0xFA;
inline constexpr std::uint8_t kAdjustment = 0xFB;
inline constexpr std::uint8_t kSaleLong = 0xFC;  // up to 48
inline constexpr std::uint8_t kCashier = 0xFD;
inline constexpr std::uint8_t kCashInOut = 0xFE;
inline constexpr std::uint8_t kDaily = 0xFF;  // the Z report's record, 500 bytes

// Request flags.
inline constexpr std::uint8_t kModeMask = 0x03;  // 0 whole, 1 receipt numbers, 2 record numbers
inline constexpr std::uint8_t kBarcodes = 0x20;
inline constexpr std::uint8_t kNames = 0x40;
inline constexpr std::uint8_t kReceiptsOnly = 0x80;

inline constexpr std::size_t kSaleBase = 16;  // sale payload without barcode and name
inline constexpr std::size_t kDailySize = 500;
inline constexpr std::size_t kTapeStatusSize = 80;
}  // namespace journal

struct JournalEntry {
    std::uint8_t kind = 0;
    std::uint8_t variant = 0;
    std::int32_t receipt = 0;  // receipt number it belongs to; 0 for records outside receipts
    bool inReceipt = false;    // part of a sales or return receipt (kept by "receipts only")
    // The payload. Sale records hold their barcode (8 bytes) and name (the kind's width) after
    // the 16 base bytes; a request leaves out what its flags do not ask for.
    Bytes payload;
};

struct JournalState {
    std::vector<JournalEntry> entries;
    std::uint8_t lastCashier = 0;  // a change of cashier writes a registration record
    std::uint16_t lastZDate = 0xFFFF;
    std::uint16_t lastZTime = 0xFFFF;
    std::int32_t reports = 0;  // report records written
};

// Appends one record (the register's lock is taken).
void journalAppend(Register& r, JournalEntry entry);
// The records of one closed receipt or cash operation.
void journalReceipt(Register& r, const Receipt& receipt);

// The journal image a request gets: the flags byte, then the selected records; empty when no
// record matches. from and to: receipt or record numbers, as the flags' mode says; 0 and 0 mean
// the whole journal in any mode.
Bytes journalImage(Register& r, std::uint8_t flags, std::int32_t from, std::int32_t to);

// Size in bytes of the whole journal image (flags byte included), barcodes and names with it.
std::size_t journalSize(Register& r);

}  // namespace sim
