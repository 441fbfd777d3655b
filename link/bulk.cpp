#include "ecr_link.h"
#include "messages.h"

namespace ecr {

void EcrLink::bulkStatus(size_t packets, const std::string& text) {
    const BulkRequest* req = bulk_request_;
    if (req && req->progress) req->progress(BulkProgress{packets, RcvData.size(), text});
    if (!(req && req->progress && req->progressShowsStatus) && hooks.status) hooks.status(1, text);
}

EcrLink::Step EcrLink::BulkRcvPacket(ByteSource& line, int count, int& packets, char& sign,
                                     int32_t& code) {
    const int data = count > 6 ? count - 6 : 0;
    auto status = [&](const std::string& text) { bulkStatus(static_cast<size_t>(packets), text); };
    switch (RxBuf[0]) {
        case 0x06:
            ++packets;
            if (RxBuf[3] != 0x18) appendData(data);
            status("#" + std::to_string(packets));
            OkFlag = true;
            return Step::Stop;
        case 0x1D:
            appendData(data);
            ++packets;
            status("#" + std::to_string(packets));
            line.write(AckFrame, 4);
            return Step::Go;
        case 0x16:
            sign = sign == '-' ? '+' : '-';
            status(std::string(1, sign));
            return Step::Go;
        case 0x15:
            code = refusalCode(count);
            BulkAborted = true;
            OkFlag = false;
            return Step::Stop;
        case 0x04:
            beep(300, 50);
            code = refusalCode(count);
            BulkAborted = true;
            return Step::Stop;
        default:
            if (hooks.msg_put)
                hooks.msg_put(std::to_string(RxBuf[0]) + " " +
                              std::string(texts::Text(texts::Msg::UnknownError)));
            RcvData.clear();
            code = 301;
            BulkAborted = true;
            OkFlag = false;
            // The port stays open; what is left of the garbled answer is dropped before
            // the next transfer writes.
            line.flush();
            return Step::Stop;
    }
}

}  // namespace ecr
