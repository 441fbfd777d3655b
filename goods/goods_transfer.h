// The goods transfers with the register, run on the window's worker: the packet sender and the
// write start of a goods write (SendPackets, StartPutPLU), the goods read ("57"), and the
// deletion in the register. Every exchange is one EcrLink::Bulk call that names its reply file
// (the single deletions go through ExecCmd); the transfer holds the link's exchange lock for its
// whole run, so any other command meanwhile gets 308. It stops between packets once a stop is
// asked. Feedback goes to a sink the window binds to its log, dialogs and status bar; its texts are
// code page 1251, like the link's own lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ecr_link.h"

namespace goods {

struct TransferSink {
    std::function<void(const std::string&)> log;    // a message-log line
    std::function<void(const std::string&)> error;  // an error dialog and its log line
    std::function<void(int panel, const std::string&)> status;
    // Records (packets) done of the total; total 0 when the total is not known (a read).
    std::function<void(size_t done, size_t total)> progress;
    // True once a stop was asked (the link's StopReq counts as well).
    std::function<bool()> stopped;
};

struct SendOutcome {
    size_t total = 0;                      // entries in the queue
    size_t taken = 0;                      // packets the register took
    size_t failed = 0;                     // packets it refused or that failed on the line
    std::vector<std::string> failedNames;  // goods code, or "#n" for a packet without one
    bool started = false;                  // the queue began to go out
    bool stopped = false;                  // a stop ended it between packets
    bool portLost = false;                 // the port closed under it (305)
};

struct ReadOutcome {
    enum class Status {
        Done,      // data received into the file
        NoData,    // the register answered without data: no file
        BadRange,  // a bound is no goods code: nothing sent
        Failed,    // the link's or the register's code in `code`
        Stopped,   // a stop ended it: no file
    };
    Status status = Status::Failed;
    int32_t code = 0;
    size_t records = 0;       // whole records in the file
    size_t restBytes = 0;     // bytes after the last whole record
    bool incomplete = false;  // the answer was cut (data, then a refusal) or ends inside a record
};

struct DeleteOutcome {
    bool sent = false;    // the command went to the register and it took it
    int32_t code = 0;     // the failure's code (302 for a bad mode or barcode)
    bool noData = false;  // range or whole base: no result file
    size_t entries = 0;   // result lines shown
};

class GoodsTransfer {
  public:
    GoodsTransfer(ecr::EcrLink& link, TransferSink sink);

    // Sends prefix + entry as one frame per entry, in order. A refused packet is logged and the
    // sender goes on; "пакетов отправлено: n" counts the packets the register took, and the
    // failed ones are counted and named on a line of their own.
    SendOutcome SendPackets(const std::string& prefix, const std::vector<std::string>& entries);
    // The goods write: add/update ("30" per record), or the whole base from `from` (the header
    // "32" 2 first, then "32" 0 per record; a refused header sends nothing else).
    SendOutcome StartPutPLU(const std::vector<std::string>& records, bool add_mode, int32_t from);

    // The bounds of a goods read: goods codes 1..999999.
    static bool ParseRangeBound(std::string_view text, int32_t& code);
    // "Неправильный параметр: <text>"
    static std::string WrongBoundLine(std::string_view text);
    // Reads the records of a code range into file ("57"); the old file goes first, so a read that
    // brings nothing, fails or is stopped never leaves an earlier answer behind.
    ReadOutcome GetPLU(std::string_view first, std::string_view last,
                       const std::filesystem::path& file);

    // Deletion in the register by mode: 1 barcode, 4 code (text commands), 2 whole base, 3 code
    // range (binary, the result file in dir); any other mode 302.
    DeleteOutcome DeleteGoods(int mode, std::string_view barcode_text, int32_t code, int32_t first,
                              int32_t last, const std::filesystem::path& dir);

  private:
    bool stopAsked() const;
    void log(const std::string& line) const;
    void error(int32_t code) const;
    void status(const std::string& text) const;
    // One bulk transfer of prefix + entry; its data go to reply (none when empty).
    ecr::BulkResult exchange(std::string_view prefix, std::string_view entry,
                             const std::filesystem::path& reply,
                             std::function<void(const ecr::BulkProgress&)> progress = {});

    ecr::EcrLink& link_;
    TransferSink sink_;
};

}  // namespace goods
