// The journal request: the journal dialog's choice turned into its flags byte and results,
// the body of the "58" packet, and the transfer that sends it on the bulk path into "ej.bin".
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ecr_link.h"

namespace reports {

inline constexpr std::string_view kEjCommand = "58";  // the packet prefix (CmdLine)

// Bits 0 and 1 of the flags byte.
enum class EjRange : uint8_t { Whole = 0, Receipts = 1, Records = 2 };
inline constexpr uint8_t kEjBarcodes = 32;
inline constexpr uint8_t kEjNames = 64;
inline constexpr uint8_t kEjReceiptsOnly = 128;

// What the dialog shows when "Виконати" is pressed.
struct EjChoice {
    EjRange range = EjRange::Whole;  // rbAll, rbRcpts, rbRecords
    bool barcodes = false;           // cbBarcode
    bool names = false;              // cbName
    bool receiptsOnly = false;       // cbRcptOnly
    int32_t first = 0;               // SpinEdit1 (0..2147483647)
    int32_t last = 0;                // SpinEdit2
};

// The results the dialog hands back.
struct EjFlags {
    bool ok = false;        // OkFlag
    bool whole = true;      // EjWhole
    uint8_t flags = 0;      // the flags byte
    std::string rangeFrom;  // RangeFrom: the first number as decimal text
    std::string rangeTo;    // RangeTo
    std::string rangeMode;  // RangeMode: the flags byte as decimal text
};

uint8_t EjFlagsByte(const EjChoice& choice);

// "Виконати": the results with ok set. A range (receipts or records) whose first number lies
// after its last is refused: false, results untouched, and the dialog stays open with the
// message RangeStartAfterEnd.
bool EjFlagsAccept(const EjChoice& choice, EjFlags& results);
// "Вихід": ok cleared, the rest as it was.
void EjFlagsCancel(EjFlags& results);

// The packet body after "58": the flags byte alone for the whole journal, otherwise the
// flags byte and the first and last number, 4 bytes each, low byte first.
std::string EjRequestBody(uint8_t flags, bool whole, int32_t first = 0, int32_t last = 0);
std::string EjRequestBody(const EjFlags& results);
// The whole payload: "58" and the body.
std::string EjRequestPayload(const EjFlags& results);

// From the dialog's texts, as the request step reads them: the flags text must be a byte and
// the range texts 32-bit numbers with the first not after the last. 0 and the body, or 302
// with the failing text in *bad (the message is FmWrongParam, ": " and that text; for a range
// out of order RangeStartAfterEnd and *bad empty).
int EjRequestFromTexts(std::string_view rangeMode, bool whole, std::string_view rangeFrom,
                       std::string_view rangeTo, std::string& body, std::string* bad = nullptr);

// How often the journal transfer reports its progress: every packet would flood the window.
inline constexpr std::chrono::milliseconds kEjProgressEvery{100};

// Sends the request (the payload after "58") as one bulk transfer into "ej.bin" of the current
// folder, the answer kept in the result's data. progress gets the bytes received so far and
// the last panel-1 text ("#<packets>" or the wait sign), at most every `every` while the answer
// comes and once more at its end; it replaces the link's own status text for the transfer.
// The caller holds the link's exchange.
ecr::BulkResult FetchJournal(
    ecr::EcrLink& link, std::string_view body,
    const std::function<void(size_t bytes, const std::string& status)>& progress,
    std::chrono::milliseconds every = kEjProgressEvery);

}  // namespace reports
