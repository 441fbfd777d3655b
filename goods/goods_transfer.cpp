/*
 * Sends goods records to the register, reads a range of goods into a file and deletes goods, all
 * over one EcrLink under its exchange lock. Bulk payloads go through exchange(), whose result code
 * is turned into an outcome and log lines; 314 means a stop there and is logged, not reported as
 * an error. A read or bulk delete finds its answer in the file named by SaveFileName, so an old
 * file of that name is removed before the exchange. Both sending modes end in SendPackets.
 */
#include "goods_transfer.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "codecs.h"
#include "cp1251.h"
#include "good_rec.h"
#include "goods_convert.h"
#include "goods_packets.h"
#include "result_codes.h"

namespace goods {
namespace {

using texts::WMsg;

constexpr int32_t kStopped = 314;
constexpr int32_t kPortNotOpen = 305;
// Past this many, the closing line of failed packets only counts the rest.
constexpr size_t kNamedFailures = 50;

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void RemoveFile(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

// While a read runs, the link's packet counter also tells how many records have come.
class ReadProgress {
  public:
    // Wraps the link's status hook for the life of this object. The earlier hook still gets every
    // text; a text starting with '#' also reports the whole records held in RcvData, with 0 for
    // the total. The sink is captured by reference and must outlive this object.
    ReadProgress(ecr::EcrLink& link, const TransferSink& sink)
        : link_(link), saved_(link.hooks.status) {
        if (!sink.progress) return;
        link_.hooks.status = [this, &sink](int panel, const std::string& text) {
            if (saved_) saved_(panel, text);
            if (!text.empty() && text[0] == '#')
                sink.progress(link_.RcvData.size() / ecr::kGoodRecSize, 0);
        };
    }
    ~ReadProgress() { link_.hooks.status = std::move(saved_); }
    // The installed hook captures this, and a copy's destructor would put the saved hook back too
    // early.
    ReadProgress(const ReadProgress&) = delete;
    ReadProgress& operator=(const ReadProgress&) = delete;

  private:
    ecr::EcrLink& link_;
    std::function<void(int, const std::string&)> saved_;
};

}  // namespace

GoodsTransfer::GoodsTransfer(ecr::EcrLink& link, TransferSink sink)
    : link_(link), sink_(std::move(sink)) {}

// Asked only before an exchange; one already running reports a stop through its result code.
bool GoodsTransfer::stopAsked() const {
    return link_.StopReq || (sink_.stopped && sink_.stopped());
}

void GoodsTransfer::log(const std::string& line) const {
    if (sink_.log) sink_.log(line);
}

void GoodsTransfer::error(int32_t code) const {
    if (sink_.error) sink_.error(ecr::ErrCodeToStr(code));
}

void GoodsTransfer::status(const std::string& text) const {
    if (sink_.status) sink_.status(1, text);
}

// MkCmdFrame leaves the frame in the link for BulkSendRcv, so the two calls belong together under
// one lock. Callers take 0 as success.
int32_t GoodsTransfer::exchange(std::string_view payload) {
    link_.MkCmdFrame(payload);
    return link_.BulkSendRcv();
}

// Sends prefix plus entry as one packet each, in order. A refused packet is counted and named and
// the loop goes on; a stop or a closed port ends it. A port lost midway returns the counts so far
// without the closing lines.
SendOutcome GoodsTransfer::SendPackets(const std::string& prefix,
                                       const std::vector<std::string>& entries) {
    SendOutcome out;
    out.total = entries.size();
    // StartPutPLU already holds this lock when it calls here, so the lock has to allow nesting.
    auto lock = link_.LockExchange();
    if (!link_.PortOpened) {
        error(kPortNotOpen);
        out.portLost = true;
        return out;
    }
    out.started = true;
    log(AnsiText(WMsg::GtGoodsCount) + ": " + std::to_string(entries.size()));
    std::string payload;
    size_t i = 0;
    for (; i < entries.size(); ++i) {
        if (stopAsked()) {
            out.stopped = true;
            break;
        }
        if (!link_.PortOpened) {
            error(kPortNotOpen);
            out.portLost = true;
            return out;
        }
        payload = prefix;
        payload += entries[i];
        const int32_t rc = exchange(payload);
        if (rc == kStopped) {
            // The link ended the exchange: the register may not have taken the packet.
            out.stopped = true;
            break;
        }
        int32_t code = 0;
        const bool has_code = PacketGoodsCode(payload, code);
        if (rc != 0) {
            ++out.failed;
            std::string line;
            // A whole-base write leaves the code out of this line, but failedNames still gets it.
            // An entry without a readable code is named by its place, "#1" for the first.
            if (has_code && !payload.starts_with(kWholeBasePrefix)) {
                line = AnsiText(WMsg::GtGoodsCode) + ": " + std::to_string(code) + " ";
            }
            line += AnsiText(WMsg::Error) + " " + ecr::ErrCodeToStr(rc);
            log(line);
            out.failedNames.push_back(has_code ? std::to_string(code)
                                               : "#" + std::to_string(i + 1));
        } else {
            ++out.taken;
        }
        status("#" + std::to_string(i + 1));
        if (sink_.progress) sink_.progress(i + 1, entries.size());
        // The refusal is already recorded in out, so the next packet starts with no error left in
        // the link.
        link_.LastErr = 0;
    }
    if (out.stopped) log(ecr::ErrCodeToStr(kStopped));
    log(AnsiText(WMsg::GtPacketsSent) + ": " + std::to_string(out.taken));
    if (out.failed > 0) {
        std::string line = AnsiText(WMsg::GtPacketsFailed) + ": " + std::to_string(out.failed);
        for (size_t k = 0; k < out.failedNames.size() && k < kNamedFailures; ++k) {
            line += k == 0 ? " - " : ", ";
            line += out.failedNames[k];
        }
        // With 53 failures the line names 50 and ends in ", ...", while the count at its start is
        // still 53.
        if (out.failedNames.size() > kNamedFailures) line += ", ...";
        log(line);
    }
    // i stays at the packet that was stopped, which counts as not sent: of 10 entries, a stop in
    // the fourth exchange leaves i at 3 and logs 7.
    if (out.stopped)
        log(AnsiText(WMsg::GtPacketsNotSent) + ": " + std::to_string(entries.size() - i));
    return out;
}

// In add mode the records go out at once. Otherwise the register must first accept the header made
// with from; if it refuses or the exchange is stopped, no record is sent and out.started is not
// set.
SendOutcome GoodsTransfer::StartPutPLU(const std::vector<std::string>& records, bool add_mode,
                                       int32_t from) {
    auto lock = link_.LockExchange();
    if (add_mode) {
        log(AnsiText(WMsg::GtAdd) + "/" + AnsiText(WMsg::GtUpdate) + " PLU");
        return SendPackets(kAddPrefix, records);
    }
    log(AnsiText(WMsg::GtWrite) + " PLU");
    SendOutcome out;
    out.total = records.size();
    if (stopAsked()) {
        out.stopped = true;
        log(ecr::ErrCodeToStr(kStopped));
        return out;
    }
    const int32_t rc = exchange(WholeBaseHeader(from));
    link_.LastErr = 0;
    if (rc == kStopped) {
        out.stopped = true;
        log(ecr::ErrCodeToStr(kStopped));
        return out;
    }
    if (rc != 0) {
        error(rc);
        out.portLost = rc == kPortNotOpen || !link_.PortOpened;
        return out;
    }
    return SendPackets(kWholeBasePrefix, records);
}

bool GoodsTransfer::ParseRangeBound(std::string_view text, int32_t& code) {
    return !text.empty() && ecr::ParseCode(text, code) && code >= 1;
}

// The bound comes in as UTF-8 and is put in the log line as CP1251.
std::string GoodsTransfer::WrongBoundLine(std::string_view text) {
    return AnsiText(WMsg::GtWrongParam) + ": " + ecr::Utf8ToCp1251(text);
}

// The link saves what it receives under file, and the outcome is judged from that file rather than
// from RcvData. A successful exchange that leaves no file is NoData, not an error.
ReadOutcome GoodsTransfer::GetPLU(std::string_view first, std::string_view last,
                                  const std::filesystem::path& file) {
    ReadOutcome out;
    int32_t from = 0;
    int32_t to = 0;
    if (!ParseRangeBound(first, from) || !ParseRangeBound(last, to)) {
        // When both bounds are wrong, only the first is named.
        log(WrongBoundLine(ParseRangeBound(first, from) ? last : first));
        out.status = ReadOutcome::Status::BadRange;
        return out;
    }
    auto lock = link_.LockExchange();
    log(AnsiText(WMsg::GtGetFromEcr) + ". " + AnsiText(WMsg::GtCodeRange) + ": " +
        std::to_string(from) + " - " + std::to_string(to));
    // Whether the file exists after the exchange tells data from no data, so an old one must not
    // remain.
    RemoveFile(file);
    if (stopAsked()) {
        out.status = ReadOutcome::Status::Stopped;
        log(ecr::ErrCodeToStr(kStopped));
        return out;
    }
    std::string payload = "57";
    payload += ecr::IntToBin(from);
    payload += ecr::IntToBin(to);
    link_.GdsSelMode = 0;
    link_.SaveFileName = file.string();
    link_.BulkNoSave = false;
    link_.KeepData = 'm';
    int32_t rc;
    {
        ReadProgress progress(link_, sink_);
        rc = exchange(payload);
    }
    link_.RcvData.clear();
    if (rc == kStopped) {
        RemoveFile(file);
        out.status = ReadOutcome::Status::Stopped;
        log(ecr::ErrCodeToStr(kStopped));
        return out;
    }
    if (rc != 0) {
        out.status = ReadOutcome::Status::Failed;
        out.code = rc;
        error(rc);
        return out;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        out.status = ReadOutcome::Status::NoData;
        return out;
    }
    const uintmax_t size = std::filesystem::file_size(file, ec);
    out.status = ReadOutcome::Status::Done;
    // A file of three records and part of a fourth gives records 3 and the length of that part in
    // restBytes, which marks the read as incomplete.
    out.records = static_cast<size_t>(size / ecr::kGoodRecSize);
    out.restBytes = static_cast<size_t>(size % ecr::kGoodRecSize);
    // The link takes data followed by a refusal as success; the register's code is in the log
    // already, and what came is named for what it is.
    out.incomplete = link_.BulkAborted || out.restBytes != 0;
    if (sink_.progress) sink_.progress(out.records, out.records);
    if (out.incomplete)
        log(AnsiText(WMsg::GtIncomplete) + ": " + std::to_string(out.records) + " " +
            ecr::Utf8ToCp1251(texts::WText(WMsg::GdsRecords)));
    return out;
}

// Modes 1 (by barcode) and 4 (by code) are single text commands judged by their reply. Modes 2
// (all) and 3 (first to last) send a bulk payload and take the deleted goods from a result file in
// dir. Any other mode ends with 302 and sends nothing.
DeleteOutcome GoodsTransfer::DeleteGoods(int mode, std::string_view barcode_text, int32_t code,
                                         int32_t first, int32_t last,
                                         const std::filesystem::path& dir) {
    DeleteOutcome out;
    auto lock = link_.LockExchange();
    // Success needs "0" in the first reply field; an empty reply is a failure, and the callers
    // then report the link's LastErr.
    auto textCommand = [&](const std::string& line) {
        link_.CmdLine = line;
        std::string reply;
        link_.ExecCmd(reply);
        ecr::TStringDynArray fields;
        ecr::SplitResult(reply, fields);
        return !fields.empty() && fields[0] == "0";
    };
    switch (mode) {
        case 1: {
            std::string line;
            if (!BarcodeDeleteLine(barcode_text, line)) {
                link_.LastErr = 302;
                out.code = 302;
                error(302);
                return out;
            }
            if (!textCommand(line)) {
                out.code = link_.LastErr;
                error(out.code);
                return out;
            }
            out.sent = true;
            log(AnsiText(WMsg::GtBarcode) + " " + ecr::Utf8ToCp1251(barcode_text) + " " +
                AnsiText(WMsg::GtDeleted));
            return out;
        }
        case 4:
            if (!textCommand(CodeDeleteLine(code))) {
                out.code = link_.LastErr;
                error(out.code);
                return out;
            }
            out.sent = true;
            log(AnsiText(WMsg::GtGoodsCode) + " " + std::to_string(code) + " " +
                AnsiText(WMsg::GtDeleted));
            return out;
        case 2:
        case 3:
            break;
        default:
            out.code = 302;
            error(302);
            return out;
    }
    const std::filesystem::path file = dir / (mode == 2 ? kDeleteAllFile : kDeleteRangeFile);
    RemoveFile(file);
    if (stopAsked()) {
        out.code = kStopped;
        log(ecr::ErrCodeToStr(kStopped));
        return out;
    }
    link_.SaveFileName = file.string();
    link_.CurFileName = link_.SaveFileName;
    link_.KeepData = 'm';
    link_.BulkNoSave = false;
    const int32_t rc = exchange(mode == 2 ? DeleteAllPayload() : DeleteRangePayload(first, last));
    link_.RcvData.clear();
    if (rc == kStopped) {
        RemoveFile(file);
        out.code = rc;
        log(ecr::ErrCodeToStr(rc));
        return out;
    }
    // A refusal does not return yet: if a result file exists, its entries are still logged, while
    // out.code keeps rc.
    if (rc != 0) {
        out.code = rc;
        error(rc);
    } else {
        out.sent = true;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        out.noData = true;
        log(AnsiText(WMsg::GtNoData));
        return out;
    }
    // Once a result file exists the link's error is cleared, even after a refusal. A file that
    // does not parse then puts 304 in both LastErr and out.code, replacing an earlier rc.
    link_.LastErr = 0;
    std::vector<DeletedGood> entries;
    if (ParseDeleteResult(ReadAll(file), entries) != 0) {
        out.code = 304;
        link_.LastErr = 304;
        error(304);
        return out;
    }
    if (link_.BulkAborted)
        log(AnsiText(WMsg::GtIncomplete) + ": " + std::to_string(entries.size()) + " " +
            ecr::Utf8ToCp1251(texts::WText(WMsg::GdsRecords)));
    for (const std::string& line : DeleteResultLines(entries)) log(line);
    out.entries = entries.size();
    return out;
}

}  // namespace goods
