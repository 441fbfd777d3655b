// Receipt family: the shift, the receipt being made ("O8", "O1", "O3", "O2", "O4", ...), cash in
// and out, the registered cashier and the sums of the shift. Other families read the sales through
// Register::state<ReceiptState>() (reports build their images from it, the journal records every
// closed receipt through onReceiptClosed()).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim_bytes.h"

namespace sim {

class Register;

inline constexpr int kTaxGroups = 5;     // tax groups 0..4 (Addinf bits 0-2)
inline constexpr int kPayTypes = 8;      // payment types 0..7
inline constexpr int kCashiers = 8;      // cashiers 1..8; 0 means none registered
inline constexpr int kDepartments = 64;  // departments 0..63

// One sold (or returned) line of a receipt.
struct SaleLine {
    std::int32_t code = 0;
    std::int64_t barcode = 0;
    std::string name;            // code page 1251, trailing zero bytes cut
    std::uint8_t taxGroup = 0;   // 0..4
    std::uint8_t dept = 0;       // 0..63
    std::int32_t qty = 0;        // thousandths
    std::int32_t price = 0;      // hundredths
    std::int64_t amount = 0;     // qty * price / 1000, rounded half up, before adjustments
    std::int64_t discount = 0;   // line discount given by "O3" right after the sale (positive)
    std::int64_t surcharge = 0;  // line surcharge, likewise
};

struct Payment {
    std::uint8_t type = 0;    // 0..7
    std::int64_t amount = 0;  // as the PC sent it (hundredths)
};

enum class ReceiptKind : std::uint8_t {
    Sale = 0,       // a sales receipt, paid in full
    Return = 1,     // a return receipt, paid out in full
    Cancelled = 2,  // cancelled with "O4" (its lines stay for the record, they count nowhere)
    CashIn = 3,     // "O6" putting cash in (lines empty, payments hold the one amount)
    CashOut = 4,    // "O6" taking cash out
};

// A receipt as it is made and, once closed, as it is recorded.
struct Receipt {
    ReceiptKind kind = ReceiptKind::Sale;
    std::int32_t number = 0;   // receipt number; cash in/out carry the number of the last receipt
    std::uint8_t cashier = 0;  // registered cashier at the time, 0 when none
    std::uint16_t date =
        0;  // packed date when it was opened: day-1 + 31*(month-1) + 372*(year-2000)
    std::uint16_t time = 0;  // packed time: seconds since midnight / 2
    std::vector<SaleLine> lines;
    std::int64_t discount = 0;   // receipt-level discount (positive)
    std::int64_t surcharge = 0;  // receipt-level surcharge
    std::vector<Payment> payments;
    std::vector<std::string> comments;  // "O5" texts, code page 1251
    std::int64_t change = 0;            // paid beyond the total

    // Sum of the lines with their adjustments and the receipt's own adjustments.
    std::int64_t total() const;
    std::int64_t paid() const;
};

// Where the current receipt stands; get_status shows it in flags A bits 4 to 6.
enum class ReceiptPhase : std::uint8_t {
    Closed = 0,   // no receipt open
    Sale = 1,     // open for sale
    Return = 2,   // return receipt, open for lines
    Payment = 3,  // paid in part: only payments are taken
};

// Sums since the last Z report.
struct ShiftTotals {
    std::array<std::int64_t, kTaxGroups> salesByTax{};  // turnover after line adjustments
    std::array<std::int64_t, kTaxGroups> returnsByTax{};
    std::array<std::int64_t, kPayTypes> salesByPay{};    // payments taken in sales (less change)
    std::array<std::int64_t, kPayTypes> returnsByPay{};  // paid out in returns
    std::int64_t discounts = 0;  // line and receipt discounts of sales receipts
    std::int64_t surcharges = 0;
    std::int64_t cashIn = 0;
    std::int64_t cashOut = 0;
    std::int32_t salesReceipts = 0;
    std::int32_t returnReceipts = 0;
    std::int32_t cancelledReceipts = 0;
};

struct ReceiptState {
    // Shift. It opens with the first receipt or cash operation after a Z report.
    bool shiftOpen = false;
    std::uint16_t shiftNumber = 1;          // number of the current (or next) shift
    std::uint16_t shiftStartDate = 0xFFFF;  // packed; FFFF while no shift is open
    std::uint16_t shiftStartTime = 0xFFFF;
    std::int32_t lastReceipt = 0;           // number of the last closed receipt
    std::int32_t lastReceiptPrevShift = 0;  // last receipt number when the shift was closed

    std::uint8_t cashier = 0;  // registered cashier 1..8, 0 when none

    ReceiptPhase phase = ReceiptPhase::Closed;
    Receipt current;  // valid while phase != Closed

    ShiftTotals shift;
    // Cash box: what the drawer holds per payment type ("70" report 1, Get_cashbox_sum).
    std::array<std::int64_t, kPayTypes> drawer{};

    // Flags B of the status record, bits 0-3: the reports X2, X3, X5 and X6 hold data. A closed
    // sale or return sets them; the reports family clears them (clear_report, Z).
    std::uint8_t reportFlags = 0;

    // Every receipt and cash operation of the current shift, in order (closed, cancelled, cash
    // in/out). Cleared by closeShift().
    std::vector<Receipt> closed;

    // For the Z report: records the shift's end, clears the shift totals and the receipt list.
    // The drawer keeps its cash. Does nothing to an open receipt (the reports family refuses a Z
    // while phase != Closed).
    void closeShift();
};

// Called under the register's lock for every entry appended to ReceiptState::closed, after the
// totals were updated. Not saved with the state; register again after a new Register is made.
using ReceiptHook = std::function<void(Register&, const Receipt&)>;
void onReceiptClosed(Register& r, ReceiptHook hook);

// The current date and time of the register as packed values. The clock family may move the
// register's clock; until it does this is the PC's local time.
std::uint16_t nowPackedDate(Register& r);
std::uint16_t nowPackedTime(Register& r);

// Refusal codes of the receipt family (the register's own code table).
namespace code {
inline constexpr std::uint8_t kCannotRun = 1;          // not in this state (no receipt open, ...)
inline constexpr std::uint8_t kAdjustForbidden = 12;   // discount/surcharge not allowed here
inline constexpr std::uint8_t kReceiptOverflow = 13;   // the receipt total would overflow
inline constexpr std::uint8_t kCommandForbidden = 14;  // a receipt is open, or it is in payment
inline constexpr std::uint8_t kNoCashier = 15;         // no cashier registered
inline constexpr std::uint8_t kNegativeSum = 16;
inline constexpr std::uint8_t kNegativeQty = 17;
inline constexpr std::uint8_t kBadPayType = 19;
inline constexpr std::uint8_t kBadPrice = 20;
inline constexpr std::uint8_t kBadParam = 21;
inline constexpr std::uint8_t kBadBarcode = 24;
inline constexpr std::uint8_t kBadGoodsCode = 27;
inline constexpr std::uint8_t kNotWeighed = 28;  // fractional quantity of piece goods
inline constexpr std::uint8_t kNoChange = 34;    // the drawer cannot give the change
inline constexpr std::uint8_t kBadCashier = 36;
inline constexpr std::uint8_t kSaleForbidden = 49;
inline constexpr std::uint8_t kBadPassword = 57;
}  // namespace code

}  // namespace sim
