/*
 * Keeps the register's goods base and its complex goods in memory and serves the commands that
 * add, change, read and delete them. Single records are decoded from the payload and pass through
 * storeAt(), which checks the fields, refuses a code held at another position and guards the
 * capacity. The commands refuse to replace or delete a record whose goods have a line in the open
 * receipt. A whole-base write spans several requests linked by writeNext: the start request sets
 * it, each stored record moves it on, and a deletion sets it back to 0.
 */
#include "reg_goods.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <stdexcept>

#include "families.h"
#include "reg_receipt.h"
#include "sim_register.h"

namespace sim {

namespace {

GoodsState& goods(Register& r) {
    return r.state<GoodsState>();
}

bool inOpenReceipt(Register& r, std::int32_t code) {
    const auto& rs = r.state<ReceiptState>();
    // Lines still held in current do not count once the receipt is closed.
    if (rs.phase == ReceiptPhase::Closed) return false;
    return std::any_of(rs.current.lines.begin(), rs.current.lines.end(),
                       [&](const SaleLine& l) { return l.code == code; });
}

// Searches from the front and returns a signed index, so that -1 can stand for a code that is not
// there.
std::ptrdiff_t indexOf(const GoodsState& g, std::int32_t code) {
    for (std::size_t i = 0; i < g.base.size(); ++i)
        if (g.base[i].code == code) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

// The register's checks of a record it is asked to store.
std::optional<std::uint8_t> badRecord(const Good& g) {
    if (g.code < 0 || g.code > 999999) return code::kGoodsCode;
    // The low three flag bits can hold 0..7, of which 0..4 are accepted: 0x0C passes with 4, 0x05
    // is refused. A decoded name is 48 bytes long even when blank, so for records from the PC it
    // is the test of the first byte that finds an empty name.
    if ((g.flags & 0x07) > 4 || g.dept > 63 || g.name.empty() || g.name[0] == '\0')
        return code::kBadGoods;
    if (g.barcode < 0) return code::kGoodsBarcode;
    return std::nullopt;
}

// Writes a record at a 0-based slot (slot == size appends).
Answer storeAt(Register& r, std::size_t slot, const Good& g) {
    auto& st = goods(r);
    if (auto bad = badRecord(g)) return Answer::nak(*bad);
    // A slot past the end would leave a gap in the base.
    if (slot > st.base.size()) return Answer::nak(code::kBadParam);
    const auto other = indexOf(st, g.code);
    // Finding the code at the slot being written is fine: that is an update of the same goods.
    if (other >= 0 && static_cast<std::size_t>(other) != slot) return Answer::nak(code::kBadGoods);
    // The record about to be overwritten is what counts here, since a write by position may put a
    // different code in its place.
    if (slot < st.base.size() && inOpenReceipt(r, st.base[slot].code))
        return Answer::nak(code::kInOpenReceipt);
    if (slot == st.base.size()) {
        // The limit applies to appending alone; a full base can still have its records replaced.
        if (st.base.size() >= kMaxGoods) return Answer::nak(code::kGoodsBaseFull);
        st.base.push_back(g);
    } else {
        st.base[slot] = g;
    }
    return Answer::ok();
}

// "30" + record: add, or update the record of that code.
Answer addGood(Register& r, const Bytes& p) {
    if (auto e = sizeCheck(p, 2 + kGoodSize)) return *e;
    const Good g = Good::decode(p, 2);
    auto& st = goods(r);
    const auto i = indexOf(st, g.code);
    // Asked before storeAt() so that goods in the open receipt get this refusal even if the new
    // record also has a bad field.
    if (i >= 0 && inOpenReceipt(r, g.code)) return Answer::nak(code::kInOpenReceipt);
    return storeAt(r, i >= 0 ? static_cast<std::size_t>(i) : st.base.size(), g);
}

// "32" + 0 + record (next position of a whole-base write), 1 + position + record, 2 + start.
Answer writeGood(Register& r, const Bytes& p) {
    if (p.size() < 3) return Answer::nak(code::kTooLittleData);
    auto& st = goods(r);
    switch (p[2]) {
        case 0: {
            if (auto e = sizeCheck(p, 3 + kGoodSize)) return *e;
            // writeNext counts from 1, so 5 means index 4; 0 means that no whole-base write is
            // under way and the record is appended.
            const std::size_t slot =
                st.writeNext > 0 ? static_cast<std::size_t>(st.writeNext - 1) : st.base.size();
            Answer a = storeAt(r, slot, Good::decode(p, 3));
            // A refused record leaves the position alone, so the next one sent goes to the same
            // place.
            if (!a.refusal && st.writeNext > 0) ++st.writeNext;
            return a;
        }
        case 1: {
            if (auto e = sizeCheck(p, 7 + kGoodSize)) return *e;
            const std::int32_t pos = getI32(p, 3);
            // Positions count from 1. Without this test 0 would become -1 and wrap to a huge
            // index; one past the last position appends.
            if (pos < 1) return Answer::nak(code::kBadParam);
            return storeAt(r, static_cast<std::size_t>(pos - 1), Good::decode(p, 7));
        }
        case 2: {
            if (auto e = sizeCheck(p, 7)) return *e;
            std::int32_t start = getI32(p, 3);
            // Position 0 is taken as the first one, a position past the end as the end.
            start =
                std::clamp<std::int32_t>(start, 1, static_cast<std::int32_t>(st.base.size()) + 1);
            // The whole tail is tested before it is cut, so a refusal leaves the base complete.
            for (std::size_t i = static_cast<std::size_t>(start - 1); i < st.base.size(); ++i)
                if (inOpenReceipt(r, st.base[i].code)) return Answer::nak(code::kInOpenReceipt);
            // A whole-base write replaces everything from the start position on.
            st.base.resize(static_cast<std::size_t>(start - 1));
            // With 10 goods and start 4, three records stay and the next one goes to index 3, the
            // new end.
            st.writeNext = start;
            return Answer::ok();
        }
        default:
            return Answer::nak(code::kBadParam);
    }
}

// "57" + first + last: the records of the code range in code order.
Answer readGoods(Register& r, const Bytes& p) {
    if (auto e = sizeCheck(p, 10)) return *e;
    const std::int32_t first = getI32(p, 2);
    const std::int32_t last = getI32(p, 6);
    // Pointers spare copying the records for the sort and keep the base in its own order. They
    // hold because the base does not change before the answer is built. If first is above last,
    // nothing matches and the answer is empty.
    std::vector<const Good*> hits;
    for (const auto& g : goods(r).base)
        if (g.code >= first && g.code <= last) hits.push_back(&g);
    std::sort(hits.begin(), hits.end(),
              [](const Good* a, const Good* b) { return a->code < b->code; });
    Bytes out;
    out.reserve(hits.size() * kGoodSize);
    for (const Good* g : hits) {
        const Bytes b = g->encode();
        out.insert(out.end(), b.begin(), b.end());
    }
    return Answer::ok(std::move(out));
}

// Deletion result entry: code and the result for it.
void entry(Bytes& out, std::int32_t code, std::uint8_t result) {
    appendI32(out, code);
    out.push_back(result);
}

// "31" + 0 code | 1 barcode | 2 | 3 first last. Modes 2 and 3 answer one 5-byte entry per goods.
Answer deleteGoods(Register& r, const Bytes& p) {
    if (p.size() < 3) return Answer::nak(code::kTooLittleData);
    auto& st = goods(r);
    const std::uint8_t mode = p[2];
    // Request length by mode: 3 bytes, plus a 4-byte code, an 8-byte barcode, nothing, or two
    // 4-byte codes. The mode must be tested before it is used as an index.
    static constexpr std::size_t kSize[] = {7, 11, 3, 11};
    if (mode > 3) return Answer::nak(code::kBadParam);
    if (auto e = sizeCheck(p, kSize[mode])) return *e;
    if (mode == 0 || mode == 1) {
        // Barcode 0 stands for goods without one, so it matches nothing here, as in
        // findGoodByBarcode().
        const auto it =
            mode == 0
                ? std::find_if(st.base.begin(), st.base.end(),
                               [c = getI32(p, 3)](const Good& g) { return g.code == c; })
                : std::find_if(st.base.begin(), st.base.end(), [b = getI64(p, 3)](const Good& g) {
                      return b != 0 && g.barcode == b;
                  });
        if (it == st.base.end())
            return Answer::nak(mode == 0 ? code::kGoodsCode : code::kGoodsBarcode);
        if (inOpenReceipt(r, it->code)) return Answer::nak(code::kInOpenReceipt);
        st.base.erase(it);
        // Records behind the deleted one have moved down a position, so a stored write position
        // would no longer fit.
        st.writeNext = 0;
        return Answer::ok();
    }
    // Mode 2 is handled as a range that covers all codes, so both modes share the steps below.
    const std::int32_t first = mode == 3 ? getI32(p, 3) : INT32_MIN;
    const std::int32_t last = mode == 3 ? getI32(p, 7) : INT32_MAX;
    Bytes out;
    std::vector<Good> kept;
    std::vector<const Good*> hits;
    for (const auto& g : st.base)
        if (g.code >= first && g.code <= last) hits.push_back(&g);
    std::sort(hits.begin(), hits.end(),
              [](const Good* a, const Good* b) { return a->code < b->code; });
    std::vector<std::int32_t> gone;
    for (const Good* g : hits) {
        // Goods in the open receipt stay and are reported with their own result, while the command
        // as a whole succeeds.
        const bool busy = inOpenReceipt(r, g->code);
        entry(out, g->code, busy ? code::kInOpenReceipt : 0);
        if (!busy) gone.push_back(g->code);
    }
    // Filters the base in its own order, so the remaining goods keep their sequence although the
    // answer is sorted by code.
    for (const auto& g : st.base)
        if (std::find(gone.begin(), gone.end(), g.code) == gone.end()) kept.push_back(g);
    // The pointers in hits refer to the old base and must not be used after this.
    st.base = std::move(kept);
    st.writeNext = 0;
    // Deleting a big base takes the register a while.
    const auto work = std::chrono::milliseconds(gone.size() / 16);
    // The division drops the remainder: 5120 deleted goods take 320 ms, fewer than 16 take none.
    return Answer::ok(std::move(out)).withWork(work);
}

// "33" + quantity + code: the stock quantity is set.
Answer changeQty(Register& r, const Bytes& p) {
    if (auto e = sizeCheck(p, 10)) return *e;
    Good* g = findGood(r, getI32(p, 6));
    if (!g) return Answer::nak(code::kGoodsCode);
    // The record's own flag is the one bar to a change; goods in the open receipt are accepted.
    if (g->flags & kGoodRecountDisabled) return Answer::nak(code::kCommandForbidden);
    g->qty = getI32(p, 2);
    return Answer::ok();
}

// Count, code, barcode and name take 61 bytes and a component 10, so a complex of three has 61 +
// 30 = 91 bytes, or 93 with the two command bytes.
constexpr std::size_t kComplexHead = 1 + 4 + 8 + 48;
constexpr std::size_t kComponent = 4 + 4 + 2;

// "40" + count + code + barcode + name + count x (code, qty, u16): add or replace a complex.
Answer addComplex(Register& r, const Bytes& p) {
    // Makes sure that the count byte is there before the exact length is worked out from it.
    if (p.size() < 2 + kComplexHead) return Answer::nak(code::kTooLittleData);
    const std::size_t count = p[2];
    if (auto e = sizeCheck(p, 2 + kComplexHead + count * kComponent)) return *e;
    if (count == 0) return Answer::nak(code::kBadParam);
    ComplexGood c;
    c.code = getI32(p, 3);
    c.barcode = getI64(p, 7);
    if (c.code < 0 || c.code > 999999) return Answer::nak(code::kGoodsCode);
    // Kept as received, from the count byte on, so readComplexes() can send it back unchanged. The
    // code and barcode are held apart just for searching.
    c.record.assign(p.begin() + 2, p.end());
    auto& list = goods(r).complexes;
    // The code alone identifies a complex. A replaced one keeps its place in the list.
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const ComplexGood& x) { return x.code == c.code; });
    if (it != list.end())
        *it = std::move(c);
    else
        list.push_back(std::move(c));
    return Answer::ok();
}

Answer readComplexes(Register& r, const Bytes& p) {
    if (auto e = sizeCheck(p, 2)) return *e;
    Bytes out;
    // The records are joined without separators; the count byte at the start of each one gives its
    // length.
    for (const auto& c : goods(r).complexes)
        out.insert(out.end(), c.record.begin(), c.record.end());
    return Answer::ok(std::move(out));
}

// "41" + 2 (all) | 0 + code | 1 + barcode.
Answer deleteComplex(Register& r, const Bytes& p) {
    if (p.size() < 3) return Answer::nak(code::kTooLittleData);
    auto& list = goods(r).complexes;
    const std::uint8_t mode = p[2];
    if (mode == 2) {
        if (auto e = sizeCheck(p, 3)) return *e;
        list.clear();
        return Answer::ok();
    }
    if (mode > 1) return Answer::nak(code::kBadParam);
    if (auto e = sizeCheck(p, mode == 0 ? 7 : 11)) return *e;
    const auto it = std::find_if(list.begin(), list.end(), [&](const ComplexGood& c) {
        return mode == 0 ? c.code == getI32(p, 3) : c.barcode == getI64(p, 3);
    });
    if (it == list.end()) return Answer::nak(code::kNotInComplex);
    list.erase(it);
    return Answer::ok();
}

void save(Register& r, StateSection& s) {
    const auto& st = goods(r);
    // Written in position order, which write_next depends on after a reload.
    for (const auto& g : st.base) s.add("good", toString(g.encode()));
    for (const auto& c : st.complexes) s.add("complex", toString(c.record));
    s.addInt("write_next", st.writeNext);
}

void load(Register& r, const StateSection& s) {
    s.requireKnown({"good", "complex", "write_next"});
    // Filled aside and moved in at the end, so a bad line leaves the present goods untouched.
    GoodsState st;
    for (const auto& v : s.all("good")) {
        if (v.size() != kGoodSize) throw std::runtime_error("[goods] good: 70 bytes a record");
        st.base.push_back(Good::decode(toBytes(v), 0));
    }
    if (st.base.size() > kMaxGoods) throw std::runtime_error("[goods] at most 5120 goods");
    for (const auto& v : s.all("complex")) {
        const Bytes b = toBytes(v);
        // The first test makes sure that b[0], the component count, exists before the second uses
        // it.
        if (b.size() < kComplexHead || b.size() != kComplexHead + b[0] * kComponent)
            throw std::runtime_error(
                "[goods] complex: count, code, barcode, name and the components");
        ComplexGood c;
        // Offsets are 2 lower than in addComplex(), as the stored record has no command bytes.
        c.code = getI32(b, 1);
        c.barcode = getI64(b, 5);
        c.record = b;
        st.complexes.push_back(std::move(c));
    }
    // One more than the capacity is valid: writeNext stands there after a whole-base write has
    // filled the last position.
    st.writeNext = static_cast<std::int32_t>(s.getInt("write_next", 0, 0, kMaxGoods + 1));
    goods(r) = std::move(st);
}

}  // namespace

// Lays out 4 + 1 + 1 + 4 + 8 + 48 + 4 = 70 bytes; decode() reads the same offsets, so the two must
// change together. The name is cut or filled with zeros to 48 bytes.
Bytes Good::encode() const {
    Bytes out;
    out.reserve(kGoodSize);
    appendI32(out, code);
    out.push_back(flags);
    out.push_back(dept);
    appendI32(out, price);
    appendI64(out, barcode);
    std::string n = name;
    n.resize(48, '\0');
    appendText(out, n);
    appendI32(out, qty);
    return out;
}

// Reads 70 bytes from off without checking the length, which the callers do first. The name keeps
// its zero filling, so encoding the result gives the same bytes again.
Good Good::decode(const Bytes& b, std::size_t off) {
    Good g;
    g.code = getI32(b, off);
    g.flags = b[off + 4];
    g.dept = b[off + 5];
    g.price = getI32(b, off + 6);
    g.barcode = getI64(b, off + 10);
    g.name.assign(b.begin() + static_cast<std::ptrdiff_t>(off + 18),
                  b.begin() + static_cast<std::ptrdiff_t>(off + 66));
    g.qty = getI32(b, off + 66);
    return g;
}

// The pointer leads into the base itself, so changes through it take effect at once, and adding or
// deleting goods may make it invalid.
Good* findGood(Register& r, std::int32_t code) {
    auto& st = goods(r);
    const auto i = indexOf(st, code);
    return i >= 0 ? &st.base[static_cast<std::size_t>(i)] : nullptr;
}

Good* findGoodByBarcode(Register& r, std::int64_t barcode) {
    if (barcode == 0) return nullptr;
    for (auto& g : goods(r).base)
        if (g.barcode == barcode) return &g;
    return nullptr;
}

void fillGoods(Register& r, std::size_t n) {
    r.locked([n](Register& reg) {
        auto& st = goods(reg);
        st.base.clear();
        // Codes start at 1, and n is cut to the capacity. The flags and department wrap round
        // within the ranges badRecord() accepts: goods 70 get flags 0, department 6, price 170 and
        // quantity 70000.
        for (std::size_t i = 1; i <= std::min(n, kMaxGoods); ++i) {
            Good g;
            g.code = static_cast<std::int32_t>(i);
            g.flags = static_cast<std::uint8_t>(i % 5);
            g.dept = static_cast<std::uint8_t>(i % 64);
            g.price = static_cast<std::int32_t>(100 + i);
            g.barcode = static_cast<std::int64_t>(4820000000000 + i);
            g.name = "Goods " + std::to_string(i);
            g.qty = static_cast<std::int32_t>(1000 * i);
            st.base.push_back(g);
        }
    });
}

void registerGoods(Register& r) {
    r.on("30", addGood);
    r.on("32", writeGood);
    r.on("57", readGoods);
    r.on("31", deleteGoods);
    r.on("33", changeQty);
    r.on("40", addComplex);
    r.on("41", deleteComplex);
    r.on("42", readComplexes);
    r.persist("goods", save, load);
}

}  // namespace sim
