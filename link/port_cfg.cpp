/*
 * The setters share one pattern: clamp the index, then copy that row of the tables into cfg. An
 * open port keeps its old settings until SetComParams reads cfg again.
 */
#include "port_cfg.h"

namespace ecr {
namespace {
// n is the table length: with n = 20, -1 gives 0 and 25 gives 19.
int clamp(int v, int n) {
    return v < 0 ? 0 : (v >= n ? n - 1 : v);
}
}  // namespace

void SetBaudIdx(TPortCfg& cfg, int idx) {
    idx = clamp(idx, kBaudCount);
    cfg.BaudIdx = idx;
    cfg.BaudConst = BaudConsts[idx];
    cfg.Time3000 = Time3000Tbl[idx];
    cfg.Time50 = Time50Tbl[idx];
}

void SetParityIdx(TPortCfg& cfg, int idx) {
    idx = clamp(idx, kParityCount);
    cfg.ParityIdx = idx;
    cfg.ParityConst = ParityConsts[idx];
}

void SetDataBitsIdx(TPortCfg& cfg, int idx) {
    idx = clamp(idx, kDataBitsCount);
    cfg.DataBitsIdx = idx;
    cfg.DataBitsConst = DataBitsConsts[idx];
}

void SetStopBitsIdx(TPortCfg& cfg, int idx) {
    idx = clamp(idx, kStopBitsCount);
    cfg.StopBitsIdx = idx;
    cfg.StopBitsConst = StopBitsConsts[idx];
}

}  // namespace ecr
