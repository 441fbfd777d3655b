/*
 * Opens, closes and reopens the serial port from the settings kept in the link. Both opening
 * commands share one routine that checks the parameters, fills the settings and opens the port;
 * one of them then also asks the device for its version. Reconnecting takes no settings of its own
 * and relies on those an earlier open stored.
 */
#include "codecs.h"
#include "ecr_link.h"
#include "handlers.h"

namespace ecr {
namespace {

int baudIdxOf(int32_t rate) {
    switch (rate) {
        case 2400:
            return 9;
        case 4800:
            return 10;
        case 9600:
            return 12;
        case 19200:
            return 13;
        case 38400:
            return 14;
        case 57600:
            return 15;
        case 115200:
            return 16;
        default:
            return -1;
    }
}

// open_port and port_open share everything up to the version query.
bool openFromParams(EcrLink& l) {
    if (l.ParamCountBad(2)) {
        l.SetCountError();
        return false;
    }
    int32_t port = 0;
    if (!ParseInt(l.ParamList[1], port)) {
        l.SetParamError(l.ParamList[1]);
        return false;
    }
    // An open port keeps its settings: retargeting them would strand it.
    const bool open = l.PortOpened;
    if (!open) {
        l.PortCfg.PortNo = port;
        l.SavedPort = port;
    }
    int32_t rate = 0;
    // Text that is no number and an unsupported rate both become -1 and get the same parameter
    // error.
    const int idx = ParseInt(l.ParamList[2], rate) ? baudIdxOf(rate) : -1;
    if (idx < 0) {
        l.SetParamError(l.ParamList[2]);
        return false;
    }
    // With the port already open the rate is still checked, so a bad one fails, but a good one
    // changes nothing.
    if (!open) {
        TPortCfg& c = l.PortCfg;
        SetBaudIdx(c, idx);
        SetParityIdx(c, 0);
        SetDataBitsIdx(c, 3);
        SetStopBitsIdx(c, 0);
        c.RtsCts = false;
        c.XonXoff = false;
        c.DtrOn = true;
        c.RtsOn = true;
    }
    if (!l.OpenCom()) {
        l.CmdResult.clear();
        l.beep(300, 500);
        l.LastErr = 301;
        return false;
    }
    l.beep(1600, 100);
    return true;
}

void cmd_open_port(EcrLink& l) {
    if (!openFromParams(l)) return;
    std::string version;
    // An open port is not enough here: without a version answer the command ends with 301, the
    // same code as a failed open.
    if (l.QueryVersion(version)) {
        l.CmdResult = version;
        l.LastErr = 0;
    } else {
        l.CmdResult.clear();
        l.LastErr = 301;
    }
}

void cmd_port_open(EcrLink& l) {
    if (openFromParams(l)) l.LastErr = 0;
}

void cmd_close_port(EcrLink& l) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    l.LastMsg = "ClosePort";
    l.CloseCom();
    l.LastErr = 0;
    l.CmdResult.clear();
}

void cmd_reconnect(EcrLink& l) {
    if (l.ParamCountBad(0)) return l.SetCountError();
    l.CloseCom();
    l.LastErr = 0;
    l.sleepMs(300);
    // The port is already closed at this point, so a refusal leaves it closed. A saved number
    // below 1 leaves nothing to reopen.
    if (l.PortCfg.PortNo != l.SavedPort || l.SavedPort < 1) {
        l.LastErr = 301;
        return;
    }
    l.LastErr = l.OpenCom() ? 0 : 301;
}

const HandlerDef kDefs[] = {
    {"open_port", cmd_open_port},
    {"close_port", cmd_close_port},
    {"port_open", cmd_port_open},
    {"reconnect", cmd_reconnect},
};

}  // namespace

HandlerList portHandlers() {
    return {kDefs, std::size(kDefs)};
}

}  // namespace ecr
