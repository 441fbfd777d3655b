// Port settings and the tables they are chosen from.
#pragma once

#include <cstdint>

namespace ecr {

// The Const fields are what SetComParams passes to the port; the Idx fields are the table rows
// they came from. Change them through the setters below: writing an index alone leaves the old
// code in force.
struct TPortCfg {
    int32_t PortNo;
    int32_t BaudConst;
    int32_t ParityConst;
    int32_t DataBitsConst;
    int32_t StopBitsConst;
    int32_t BaudIdx;
    int32_t ParityIdx;
    int32_t DataBitsIdx;
    int32_t StopBitsIdx;
    bool RtsCts;
    bool XonXoff;
    bool DtrOn;
    bool RtsOn;
    int32_t Time3000;
    int32_t Time50;
};

// The baud tables run in parallel: row 12 is 9600 baud, code 12, Time50 57 and Time3000 3420. The
// codes also index kRates in port_layer.cpp, so a new speed needs the same place there.
inline constexpr int kBaudCount = 20;
inline constexpr const char* BaudNames[kBaudCount] = {
    "50",   "75",   "110",  "134",   "150",   "300",   "600",    "1200",   "1800",   "2400",
    "4800", "7200", "9600", "19200", "38400", "57600", "115200", "230400", "460800", "921600"};
inline constexpr int32_t BaudConsts[kBaudCount] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                   10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
inline constexpr int32_t Time50Tbl[kBaudCount] = {
    11000, 7333, 5000, 4104, 3667, 1833, 917, 458, 306, 229, 115, 76, 57, 29, 20, 17, 5, 2, 1, 1};
inline constexpr int32_t Time3000Tbl[kBaudCount] = {
    660000, 439980, 300000, 246240, 220020, 109980, 55020, 27480, 18360, 13740,
    6900,   4560,   3420,   1740,   840,    600,    300,   120,   60,    30};

inline constexpr int kParityCount = 5;
inline constexpr const char* ParityNames[kParityCount] = {"None", "Odd", "Even", "Mark", "Space"};
// These are bits 3 to 5 of the mode that sio_ioctl decodes. Data bits use bits 0 and 1 and stop
// bits use bit 2, so the three codes join with OR.
inline constexpr int32_t ParityConsts[kParityCount] = {0x00, 0x08, 0x18, 0x28, 0x38};

inline constexpr int kDataBitsCount = 4;
inline constexpr const char* DataBitsNames[kDataBitsCount] = {"5", "6", "7", "8"};
inline constexpr int32_t DataBitsConsts[kDataBitsCount] = {0, 1, 2, 3};

inline constexpr int kStopBitsCount = 2;
inline constexpr const char* StopBitsNames[kStopBitsCount] = {"1", "2"};
inline constexpr int32_t StopBitsConsts[kStopBitsCount] = {0, 4};

// Keeps the codes and times in step with the indexes (out-of-range indexes are clamped).
void SetBaudIdx(TPortCfg& cfg, int idx);
void SetParityIdx(TPortCfg& cfg, int idx);
void SetDataBitsIdx(TPortCfg& cfg, int idx);
void SetStopBitsIdx(TPortCfg& cfg, int idx);

}  // namespace ecr
