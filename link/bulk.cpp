#include <exception>

#include "ecr_link.h"
#include "messages.h"
#include "result_codes.h"

namespace ecr {

EcrLink::Step EcrLink::BulkRcvPacket(int count, int& packets, char& sign) {
    const int data = count > 6 ? count - 6 : 0;
    auto status = [&](const std::string& text) {
        if (hooks.status) hooks.status(1, text);
    };
    switch (RxBuf[0]) {
        case 0x06:
            ++packets;
            status("#" + std::to_string(packets));
            if (RxBuf[3] != 0x18) RcvData.insert(RcvData.end(), RxBuf + 4, RxBuf + 4 + data);
            OkFlag = true;
            return Step::Stop;
        case 0x1D:
            RcvData.insert(RcvData.end(), RxBuf + 4, RxBuf + 4 + data);
            ++packets;
            status("#" + std::to_string(packets));
            sio.sio_write(ioPort(), AckFrame, 4);
            return Step::Go;
        case 0x16:
            sign = sign == '-' ? '+' : '-';
            status(std::string(1, sign));
            return Step::Go;
        case 0x15:
            LastErr = RxBuf[4];
            BulkAborted = true;
            OkFlag = false;
            return Step::Stop;
        case 0x04:
            beep(300, 50);
            LastErr = RxBuf[4];
            BulkAborted = true;
            return Step::Stop;
        default:
            if (hooks.msg_put)
                hooks.msg_put(std::to_string(RxBuf[0]) + " " +
                              std::string(texts::Text(texts::Msg::UnknownError)));
            RcvData.clear();
            LastErr = 301;
            BulkAborted = true;
            OkFlag = false;
            // The port stays open; what is left of the garbled answer is dropped before
            // the next transfer writes.
            sio.flushInput(ioPort());
            return Step::Stop;
    }
}

int32_t EcrLink::BulkSendRcv() {
    CmdResult.clear();
    OkFlag = false;
    BulkAborted = false;
    char sign = '-';
    int packets = 0;
    if (!PortOpened) {
        LastErr = 305;
        return 305;
    }
    if (!takeReady()) {
        LastErr = 308;
        return 308;
    }
    const int port = ioPort();
    std::exception_ptr file_error;
    if (TxLen == 0) {
        LastErr = 302;
    } else {
        sio.flushInput(port);
        if (sio.sio_write(port, TxBuf, TxLen) < 0) {
            LastErr = 301;
        } else {
            sleepMs(50);
            RcvData.clear();
            for (;;) {
                int count = readPacket();
                if (count < 0) {
                    BulkAborted = true;
                    if (count == -2) beep(200, 50);
                    CloseCom();
                    if (hooks.disconnect) hooks.disconnect();
                    LastErr = 301;
                    BulkNoSave = false;
                    return 301;
                }
                if (BulkRcvPacket(count, packets, sign) == Step::Stop) break;
            }
            if (!RcvData.empty()) {
                if (BulkAborted && hooks.msg_put) hooks.msg_put(ErrCodeToStr(LastErr));
                OkFlag = true;
                if (!BulkNoSave) {
                    CurFileName = SaveFileName;
                    try {
                        writeReplyFile(SaveFileName);
                    } catch (...) {
                        file_error = std::current_exception();
                    }
                }
                if (KeepData != 'm') RcvData.clear();
                LastErr = 0;
            } else if (!BulkAborted) {
                OkFlag = true;
                LastErr = 0;
            }
        }
    }
    BulkNoSave = false;
    PortReady = true;
    if (file_error) std::rethrow_exception(file_error);
    return LastErr;
}

}  // namespace ecr
