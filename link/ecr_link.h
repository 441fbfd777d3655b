// The device link: port, frame, transaction, bulk transfer and the text command
// interface. One EcrLink object holds what used to be module state; the program owns
// one, tests create their own.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "byte_source.h"
#include "port_cfg.h"
#include "port_layer.h"

namespace ecr {

using TStringDynArray = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// The fixed frame that answers every partial-data packet.
inline constexpr uint8_t AckFrame[4] = {0x0C, 0x00, 0xA0, 0xA9};
// The longest payload one frame can carry (the frame length is one byte).
inline constexpr size_t kMaxPayload = 251;

uint16_t Crc16Byte(uint8_t b, uint16_t crc);
uint16_t Crc16Buf(const uint8_t* bytes, size_t count);

// How far a bulk transfer has come, after each of its packets.
struct BulkProgress {
    size_t packets = 0;       // answer packets so far ("#n" in status panel 1)
    size_t bytes = 0;         // data bytes received so far
    std::string_view status;  // the panel-1 text the packet gives: "#n" or the wait sign
};

// One bulk transfer with everything it depends on, so no switch another command left counts.
struct BulkRequest {
    std::string_view prefix;  // the command code and fixed fields
    std::string_view entry;   // appended to prefix; the frame carries both
    // The file the answer's data go to (created or replaced); empty: no reply file.
    std::string replyFile;
    bool keepData = false;  // the answer's data come back in BulkResult::data
    // On the link's thread, after every packet.
    std::function<void(const BulkProgress&)> progress;
    // The callback shows the activity itself: the link's status hook is left out.
    bool progressShowsStatus = false;
    // Asked between packets and during waits, besides the link's StopReq.
    std::function<bool()> stop;
};

struct BulkResult {
    int32_t code = 0;      // 0, or the link's or the register's code
    size_t received = 0;   // data bytes of the answer taken (0 when failed or stopped)
    bool aborted = false;  // a refusal or error came, after data if received > 0
    bool fileWritten = false;
    Bytes data;  // the answer's data, with keepData
};

// What the link needs from its surroundings. Everything has a working default, so
// plain C++ callers (tests, ecrcmd) can leave it alone; the window binds these to its
// status bar and message log. They may be called from a worker thread.
struct LinkHooks {
    std::function<void(int freq_hz, int ms)> beep;              // default: waits ms
    std::function<void(int ms)> sleep;                          // default: waits ms
    std::function<void(int panel, const std::string&)> status;  // status-bar panel text
    std::function<void(const std::string&)> msg_put;            // message-log line (code page 1251)
    std::function<void()> disconnect;                           // the window's disconnect action
    // Each command line ExecCmd takes, as it takes it; empty by default (tests record lines).
    std::function<void(const std::string& line)> command;
};

class EcrLink {
  public:
    EcrLink();
    ~EcrLink();
    EcrLink(const EcrLink&) = delete;
    EcrLink& operator=(const EcrLink&) = delete;

    // --- port ---
    SioPorts sio;
    TPortCfg PortCfg{};
    std::atomic<bool> PortOpened{false};
    std::atomic<bool> PortReady{true};

    bool OpenCom();
    bool SetComParams();
    void CloseCom();
    // Opens the link on a line of the caller's instead of a port (an in-memory line for
    // fuzzing and tests); CloseCom lets it go again.
    void OpenLine(std::shared_ptr<ByteSource> line);

    // --- frame ---
    uint8_t TxBuf[322]{};
    uint8_t TxLen = 0;
    uint8_t RxBuf[321]{};
    // Fills TxBuf/TxLen. A payload longer than a frame can hold is refused (false,
    // TxLen 0) instead of being cut: the transaction then sends nothing and gives 302.
    bool MkCmdFrame(std::string_view payload);
    bool MkCmdFrame(const Bytes& payload);

    // --- transaction ---
    std::string CmdResult;
    std::atomic<int32_t> LastErr{0};
    bool CmdOk = false;
    bool DevErr = false;
    Bytes RcvData;
    // The data bytes the last exchange brought and took as its answer, whatever KeepData let
    // RcvData keep of them: 0 when it brought none, failed or was stopped.
    size_t RcvCount = 0;
    char KeepData = 'm';
    bool NoSave = false;
    std::string SaveFileName;  // a relative name refers to the current folder

    // Refused while an exchange runs: 308 in LastErr, CmdResult left alone.
    bool CheckReady();
    int32_t SendRcv();
    // The usual step of a handler: the answer kept for decoding, no reply file, the frame
    // built and exchanged.
    int32_t SendCmd(std::string_view payload);

    // --- bulk transfer ---
    std::atomic<bool> OkFlag{false};
    bool BulkNoSave = false;
    bool BulkAborted = false;
    std::string CurFileName;
    // One transfer as the request says: frames prefix + entry, ignores KeepData, SaveFileName
    // and BulkNoSave and leaves them and RcvData as they were. CurFileName becomes the reply
    // file when one is written.
    BulkResult Bulk(const BulkRequest& request);
    // The frame already in TxBuf, with the link's own switches (KeepData, SaveFileName,
    // BulkNoSave) and its data left in RcvData.
    int32_t BulkSendRcv();

    // --- one exchange at a time ---
    // ExecCmd runs under this lock and answers 308 at once, touching no state (LastErr
    // included), when another thread holds it or an exchange is running, so a command from the
    // window never disturbs a running transfer. SendRcv, BulkSendRcv and Bulk do not take the
    // lock, only the busy flag for their one exchange: a worker that calls them itself takes
    // LockExchange for its whole sequence. Refused with 308 they touch nothing either (Bulk
    // builds its frame only once admitted); the code is their return value.
    std::unique_lock<std::recursive_mutex> TryLockExchange() {
        return std::unique_lock<std::recursive_mutex>(exchange_mutex_, std::try_to_lock);
    }
    std::unique_lock<std::recursive_mutex> LockExchange() {
        return std::unique_lock<std::recursive_mutex>(exchange_mutex_);
    }

    // --- text command interface ---
    std::string CmdLine;
    TStringDynArray ParamList;
    std::string LastMsg;
    bool PrefixOn = true;
    int32_t ExecCmd(std::string& reply);
    bool ParamCountBad(size_t n) const { return ParamList.size() != n + 1; }
    void PrefixResult();
    void SetCountError();                          // 303
    void SetParamError(const std::string& param);  // 302

    // --- model identification and link switches ---
    int32_t SavedPort = 0;
    std::string EcrModel;
    uint8_t ModelIdx = 0;
    uint8_t LastModelIdx = 0;
    std::string GmResult;
    int DevCodePage = 1251;
    bool TestMode = false;
    // Set by the goods page (GUI thread) and by status commands (the worker).
    std::atomic<int> GdsSelMode{0};
    std::string WorkDir;
    bool QueryVersion(std::string& text);
    void QueryGM(std::string& text);
    uint8_t GetModelIdx(const std::string& text);

    // --- goods writes: the armed start announcement of write_PLU ---
    int WrPluMode = -1;  // -1: not armed
    Bytes WrPluHead;

    // --- journal: the range of the last get_ej ---
    int32_t EjFrom = 0;
    int32_t EjTo = 0;

    // --- personalization ---
    // The register family's 32-byte identity record that mk_pers writes (20 ASCII digits,
    // two letters, 10 ASCII digits). A setting, empty until configured; mk_pers refuses
    // while it is not set.
    std::string PersIdentity;

    // --- dates and times as text, fiscal-memory files ---
    // The PC's date and time separators, used wherever dates and times become text or are
    // read from text; the window sets them from the locale.
    char DateSep = '.';
    char TimeSep = ':';
    // The last reply file name that read_fm_table built.
    std::string FmFileName;

    // --- stopping a running exchange ---
    // Set from another thread or a signal handler (the store is lock-free) to end the running
    // exchange between packets, waits for the register included: it ends with 314, keeps no
    // data and writes no reply file (a text transaction removes an old one of that name, as
    // an answer without data does), and the line is drained until it falls quiet, so the next
    // exchange starts clean and the port stays open. An exchange begun while it is set sends
    // nothing and ends with 314. A closing packet that has already come in is still taken.
    // The link never clears it: whoever starts the next job does.
    std::atomic<bool> StopReq{false};

    LinkHooks hooks;
    void beep(int freq_hz, int ms);
    void sleepMs(int ms);

  private:
    std::recursive_mutex exchange_mutex_;
    // The number the port was opened under: closing and I/O use it, so a changed
    // PortCfg.PortNo can never leak the open port.
    int opened_port_ = 0;
    int ioPort() const { return PortOpened ? opened_port_ : PortCfg.PortNo; }
    // The line the exchanges use: the open port's, or one given to OpenLine.
    std::mutex line_mutex_;
    std::shared_ptr<ByteSource> line_;
    bool line_is_port_ = false;
    std::shared_ptr<ByteSource> currentLine();
    // Closes the port after a line failure, unless someone else has closed it meanwhile.
    // True when this call closed it.
    bool loseLine(const std::shared_ptr<ByteSource>& line, bool bulk);
    // Takes the busy flag for one exchange; false when another exchange holds it.
    bool takeReady();
    // One read of the port library: n bytes, or fewer when the read time-out has passed or
    // a stop was requested; a negative ByteSource code when the line failed first.
    int32_t lineRead(ByteSource& line, uint8_t* buf, int32_t n);
    // Reads one reply packet into RxBuf. Returns its byte count, or kHeaderLost, kBodyLost or
    // kStopped.
    enum : int { kHeaderLost = -1, kBodyLost = -2, kStopped = -3 };
    int readPacket(ByteSource& line);
    // Reads and drops what the register still sends after a stop.
    void drainLine(ByteSource& line);
    // After a frame has gone out, a stop waits this long for the register's closing packet,
    // so a command the register has taken is never reported as stopped; a partial-data
    // packet or the end of the grace stops at once.
    std::chrono::milliseconds stopGrace() const;
    bool stopDue();
    bool grace_started_ = false;
    std::chrono::steady_clock::time_point grace_end_{};
    bool writeReplyFile(const std::string& name);
    void removeStaleReplyFile(const std::string& name);
    // Lost: the packet ends the exchange, and the port is to be closed.
    enum class Step { Go, Stop, Lost };
    Step RcvPacket(ByteSource& line, int count, int32_t& code);
    Step BulkRcvPacket(ByteSource& line, int count, int& packets, char& sign, int32_t& code);
    // The result code of a refusal or error packet of count bytes.
    int32_t refusalCode(int count) const;
    int32_t exchange(bool bulk);
    // The request of the running Bulk call, or null.
    const BulkRequest* bulk_request_ = nullptr;
    bool bulk_admitted_ = false;  // the exchange began (was not turned away)
    bool stopAsked() const {
        return StopReq || (bulk_request_ && bulk_request_->stop && bulk_request_->stop());
    }
    void bulkStatus(size_t packets, const std::string& text);
    void appendData(int count);
};

// Splits text at sep and at every line break; inner empty items are kept, a trailing
// separator gives no empty item.
void SplitStr(std::string_view sep, std::string_view text, TStringDynArray& items);
bool WildMatch(std::string_view text, std::string_view pattern);
// Splits a result line at ";", taking "\;" as a ";" and "\\" as a "\" inside a field (register
// text may hold either); otherwise as SplitStr.
void SplitResult(std::string_view text, TStringDynArray& items);

}  // namespace ecr
