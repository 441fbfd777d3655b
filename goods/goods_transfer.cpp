/*
 * Writes, reads and deletes goods over the shared link and reports each run in an outcome struct.
 * Binary packets pass through exchange, which turns a prefix, an entry and a reply file into one
 * bulk request; single deletions go out as text commands instead. A stop can show up in two ways,
 * as a flag polled before an exchange or as code 314 from the exchange itself, and both end the
 * run without an error dialog. Operations that expect a file remove the old one first and
 * afterwards take the file's presence as the sign that data came.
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

// Compared with the result of an exchange to tell a stop from a refusal: a stop is logged, while
// other nonzero codes count as failures.
constexpr int32_t kStopped = 314;
constexpr int32_t kPortNotOpen = 305;
// Past this many, the closing line of failed packets only counts the rest.
constexpr size_t kNamedFailures = 50;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so the caller's parser has to judge that case.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The error_code overload keeps a missing or locked file from throwing; the result is dropped on
// purpose, as there is often no old file to remove.
void RemoveFile(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

}  // namespace

// The link is held by reference and must outlive this object; the sink is moved in and owned.
GoodsTransfer::GoodsTransfer(ecr::EcrLink& link, TransferSink sink)
    : link_(link), sink_(std::move(sink)) {}

// Either source is enough, and the link's flag is tested first, so the sink's callback is not
// called once that flag is set.
bool GoodsTransfer::stopAsked() const {
    return link_.StopReq || (sink_.stopped && sink_.stopped());
}

// Every callback of the sink is optional. This and the next two helpers drop the message when
// theirs is not bound.
void GoodsTransfer::log(const std::string& line) const {
    if (sink_.log) sink_.log(line);
}

void GoodsTransfer::error(int32_t code) const {
    if (sink_.error) sink_.error(ecr::ErrCodeToStr(code));
}

void GoodsTransfer::status(const std::string& text) const {
    if (sink_.status) sink_.status(1, text);
}

// An empty reply path becomes an empty replyFile, which asks for no file. The sink's stop callback
// goes along with the request, so a stop can also end an exchange that is already running.
ecr::BulkResult GoodsTransfer::exchange(std::string_view prefix, std::string_view entry,
                                        const std::filesystem::path& reply,
                                        std::function<void(const ecr::BulkProgress&)> progress) {
    ecr::BulkRequest request;
    request.prefix = prefix;
    request.entry = entry;
    request.replyFile = reply.string();
    request.progress = std::move(progress);
    if (sink_.stopped) request.stop = sink_.stopped;
    return link_.Bulk(request);
}

// A refused packet does not end the loop; a stop or a closed port does. Each entry that was
// answered lands in either taken or failed, so after a full run the two add up to total.
SendOutcome GoodsTransfer::SendPackets(const std::string& prefix,
                                       const std::vector<std::string>& entries) {
    SendOutcome out;
    out.total = entries.size();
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
        // Tested again before each packet, since the port can close during the run. This return
        // skips the closing summary lines, but the counts so far are still in out.
        if (!link_.PortOpened) {
            error(kPortNotOpen);
            out.portLost = true;
            return out;
        }
        // A write packet's answer is no file of the user's: nothing is saved.
        const int32_t rc = exchange(prefix, entries[i], {}).code;
        // PacketGoodsCode needs the packet as it was sent, prefix included, so the two parts are
        // joined again here.
        payload = prefix;
        payload += entries[i];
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
            // In a whole-base write the log line leaves out the goods code, but failedNames still
            // receives it for the closing line.
            if (has_code && !payload.starts_with(kWholeBasePrefix)) {
                line = AnsiText(WMsg::GtGoodsCode) + ": " + std::to_string(code) + " ";
            }
            line += AnsiText(WMsg::Error) + " " + ecr::ErrCodeToStr(rc);
            log(line);
            // The position counts from 1, so the third entry without a readable code is named #3.
            out.failedNames.push_back(has_code ? std::to_string(code)
                                               : "#" + std::to_string(i + 1));
        } else {
            ++out.taken;
        }
        // Status and progress count packets tried, refused ones included, so the bar reaches the
        // total even when some fail.
        status("#" + std::to_string(i + 1));
        if (sink_.progress) sink_.progress(i + 1, entries.size());
        // Cleared after each packet so that a refusal already counted here does not stay behind as
        // the link's last error.
        link_.LastErr = 0;
    }
    if (out.stopped) log(ecr::ErrCodeToStr(kStopped));
    log(AnsiText(WMsg::GtPacketsSent) + ": " + std::to_string(out.taken));
    if (out.failed > 0) {
        std::string line = AnsiText(WMsg::GtPacketsFailed) + ": " + std::to_string(out.failed);
        // Codes 12 and 40 give " - 12, 40" after the count. With 53 failures the line names 50 and
        // ends in an ellipsis, while failedNames keeps all 53.
        for (size_t k = 0; k < out.failedNames.size() && k < kNamedFailures; ++k) {
            line += k == 0 ? " - " : ", ";
            line += out.failedNames[k];
        }
        if (out.failedNames.size() > kNamedFailures) line += ", ...";
        log(line);
    }
    // i is the packet at which the run stopped, and it counts as not sent even if its exchange had
    // begun. With 10 entries, a stop at i = 4 and one refusal, the lines say 3 sent, 1 failed and
    // 6 not sent.
    if (out.stopped)
        log(AnsiText(WMsg::GtPacketsNotSent) + ": " + std::to_string(entries.size() - i));
    return out;
}

SendOutcome GoodsTransfer::StartPutPLU(const std::vector<std::string>& records, bool add_mode,
                                       int32_t from) {
    // Held over the header and the records, so no other command can come between them. SendPackets
    // locks again inside, so the lock must allow nesting on one thread.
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
    // The header goes out alone, with no entry and no reply file. Until it is accepted, started
    // stays false, which tells the caller that no record was tried.
    const int32_t rc = exchange(WholeBaseHeader(from), {}, {}).code;
    link_.LastErr = 0;
    if (rc == kStopped) {
        out.stopped = true;
        log(ecr::ErrCodeToStr(kStopped));
        return out;
    }
    if (rc != 0) {
        error(rc);
        // The port may have closed during the exchange with some other code as the result, so its
        // state is looked at as well.
        out.portLost = rc == kPortNotOpen || !link_.PortOpened;
        return out;
    }
    return SendPackets(kWholeBasePrefix, records);
}

bool GoodsTransfer::ParseRangeBound(std::string_view text, int32_t& code) {
    // The lower limit is tested here because a parsed 0 is no goods code.
    return !text.empty() && ecr::ParseCode(text, code) && code >= 1;
}

std::string GoodsTransfer::WrongBoundLine(std::string_view text) {
    return AnsiText(WMsg::GtWrongParam) + ": " + ecr::Utf8ToCp1251(text);
}

ReadOutcome GoodsTransfer::GetPLU(std::string_view first, std::string_view last,
                                  const std::filesystem::path& file) {
    ReadOutcome out;
    int32_t from = 0;
    int32_t to = 0;
    // Checked before the lock and before the old file is removed, so a bad bound touches neither
    // the link nor the file. The log names the first bound if it is wrong, otherwise the last.
    if (!ParseRangeBound(first, from) || !ParseRangeBound(last, to)) {
        log(WrongBoundLine(ParseRangeBound(first, from) ? last : first));
        out.status = ReadOutcome::Status::BadRange;
        return out;
    }
    auto lock = link_.LockExchange();
    log(AnsiText(WMsg::GtGetFromEcr) + ". " + AnsiText(WMsg::GtCodeRange) + ": " +
        std::to_string(from) + " - " + std::to_string(to));
    // Must come before the exchange: the presence test further down would otherwise take an old
    // file for a new answer.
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
    std::function<void(const ecr::BulkProgress&)> progress;
    if (sink_.progress)
        progress = [this](const ecr::BulkProgress& p) {
            // The packet counter also tells how many records have come.
            if (p.status.starts_with('#')) sink_.progress(p.bytes / ecr::kGoodRecSize, 0);
        };
    const ecr::BulkResult result = exchange(payload, {}, file, std::move(progress));
    const int32_t rc = result.code;
    if (rc == kStopped) {
        // A stopped read may have written part of the range, which must not pass for a complete
        // answer.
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
    // Success without a file means that the range held nothing to send, which is a status of its
    // own and not an error.
    if (!std::filesystem::is_regular_file(file, ec)) {
        out.status = ReadOutcome::Status::NoData;
        return out;
    }
    const uintmax_t size = std::filesystem::file_size(file, ec);
    out.status = ReadOutcome::Status::Done;
    // Three whole records and one more byte give records 3 and restBytes 1, and the read then
    // counts as incomplete.
    out.records = static_cast<size_t>(size / ecr::kGoodRecSize);
    out.restBytes = static_cast<size_t>(size % ecr::kGoodRecSize);
    // The link takes data followed by a refusal as success; the register's code is in the log
    // already, and what came is named for what it is.
    out.incomplete = result.aborted || out.restBytes != 0;
    // Gives the total that the calls during the read could not know, so the bar can end full.
    if (sink_.progress) sink_.progress(out.records, out.records);
    if (out.incomplete)
        log(AnsiText(WMsg::GtIncomplete) + ": " + std::to_string(out.records) + " " +
            ecr::Utf8ToCp1251(texts::WText(WMsg::GdsRecords)));
    return out;
}

// Modes 1 and 4 finish inside the switch. Modes 2 and 3 leave it and share the file-based path
// below, differing only in payload and file name.
DeleteOutcome GoodsTransfer::DeleteGoods(int mode, std::string_view barcode_text, int32_t code,
                                         int32_t first, int32_t last,
                                         const std::filesystem::path& dir) {
    DeleteOutcome out;
    auto lock = link_.LockExchange();
    // Succeeds only if the first field of the reply is 0, so an empty reply counts as a failure.
    // Callers then take the code from LastErr, not from the reply.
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
            // A barcode that cannot be made into a command fails here, before anything is sent.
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
    link_.CurFileName = file.string();
    const ecr::BulkResult result =
        exchange(mode == 2 ? DeleteAllPayload() : DeleteRangePayload(first, last), {}, file);
    const int32_t rc = result.code;
    if (rc == kStopped) {
        RemoveFile(file);
        out.code = rc;
        log(ecr::ErrCodeToStr(rc));
        return out;
    }
    // A failure does not return here: the register may have deleted some goods and reported them
    // before it refused, so a result file is still looked for and shown.
    if (rc != 0) {
        out.code = rc;
        error(rc);
    } else {
        out.sent = true;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        // Can be set together with sent, when the command was accepted but brought no file, or
        // together with a failure code.
        out.noData = true;
        log(AnsiText(WMsg::GtNoData));
        return out;
    }
    link_.LastErr = 0;
    std::vector<DeletedGood> entries;
    // An unreadable result replaces any earlier code with 304. It leaves sent as it is, since the
    // register may well have carried out the deletion.
    if (ParseDeleteResult(ReadAll(file), entries) != 0) {
        out.code = 304;
        link_.LastErr = 304;
        error(304);
        return out;
    }
    if (result.aborted)
        log(AnsiText(WMsg::GtIncomplete) + ": " + std::to_string(entries.size()) + " " +
            ecr::Utf8ToCp1251(texts::WText(WMsg::GdsRecords)));
    for (const std::string& line : DeleteResultLines(entries)) log(line);
    out.entries = entries.size();
    return out;
}

}  // namespace goods
