/*
 * Keeps the goods records in stored order and derives from them what is shown, sorted and
 * filtered. A RowId is a position in records_; index_ lists the ids in sort order and is empty
 * without a sort, and view_ lists the ids shown. An edit of one record goes through afterEdit,
 * which adjusts both lists in place, while bulk changes and sorting rebuild index_ where needed
 * and then view_ from it. Listeners are told before and after view_ changes. Inserting or deleting
 * a record renumbers the ids behind it.
 */
#include "goods_table.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "collation.h"

namespace goods {
namespace {

// An order-preserving 64-bit form of a field's value; nulls are kept apart by the caller.
uint64_t OrderKey(const GoodsRecord& r, Field f) {
    // Flipping the sign bit makes signed order match unsigned order: -1 becomes 7FFF...FFFF and 0
    // becomes 8000...0000.
    constexpr uint64_t kSign = uint64_t{1} << 63;
    switch (f) {
        case Field::Code:
            return static_cast<uint64_t>(r.Code().value_or(0)) ^ kSign;
        case Field::Barcode:
            return static_cast<uint64_t>(r.Barcode().value_or(0)) ^ kSign;
        case Field::Dep:
            return static_cast<uint64_t>(r.Dep().value_or(0));
        case Field::Tax:
            return static_cast<uint64_t>(r.Tax().value_or(0));
        case Field::Price:
        case Field::Qty:
        case Field::ChQty: {
            const double d = (f == Field::Price ? r.Price()
                              : f == Field::Qty ? r.Qty()
                                                : r.ChQty())
                                 .value_or(0);
            const auto bits = std::bit_cast<uint64_t>(d);
            // Positive doubles already order by their bits, but negative ones run backwards, so
            // those are complemented: -2.0 (C000...) gives 3FFF..., -1.0 (BFF0...) gives 400F...,
            // and 1.0 (3FF0...) gives BFF0...
            return (bits & kSign) ? ~bits : (bits | kSign);
        }
        case Field::Name:
            return CollationPrefixKey(r.Name());
        default:
            return r.GetBool(f) ? 1 : 0;
    }
}

// Negative, 0 or positive in ascending order: empty values first.
int CompareField(const GoodsRecord& a, const GoodsRecord& b, Field f) {
    const bool na = a.IsNull(f), nb = b.IsNull(f);
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    if (f == Field::Name) return CollateCompare(a.Name(), b.Name());
    const uint64_t ka = OrderKey(a, f), kb = OrderKey(b, f);
    return ka < kb ? -1 : ka > kb ? 1 : 0;
}

}  // namespace

// The table keeps the bare pointer, so a listener must be removed before it is destroyed.
void GoodsTable::AddListener(Listener* l) {
    listeners_.push_back(l);
}

void GoodsTable::RemoveListener(Listener* l) {
    std::erase(listeners_, l);
}

std::optional<size_t> GoodsTable::ViewPos(RowId id) const {
    const auto it = std::find(view_.begin(), view_.end(), id);
    if (it == view_.end()) return std::nullopt;
    return static_cast<size_t>(it - view_.begin());
}

const std::string& GoodsTable::FilterText() const {
    static const std::string kEmpty;
    return filter_ ? filter_->Text() : kEmpty;
}

// Ids break ties in stored order in both directions, so two different records never compare equal.
// The order must match what sortIds produces, since afterEdit and InsertRecord use it for binary
// searches in an index_ built there.
bool GoodsTable::less(RowId a, RowId b) const {
    if (sort_field_) {
        const int c = CompareField(records_[a], records_[b], *sort_field_);
        if (c != 0) return sort_asc_ ? c < 0 : c > 0;
    }
    return a < b;
}

namespace {

struct KeyItem {
    uint64_t key;
    RowId id;
};

// Names: sixteen weights from the current depth in four keys; all weights in a shared buffer.
struct NameItem {
    uint64_t k[4];
    uint32_t at;  // offset of the name's weights in the buffer
    RowId id;
    uint8_t len;  // number of units
};

// Each name's weights stand in blocks of sixteen, the last block padded with zeros.
void FillNameKeys(NameItem* first, NameItem* last, const uint16_t* w, size_t depth, uint64_t flip) {
    constexpr ptrdiff_t kAhead = 8;
    for (NameItem* it = first; it != last; ++it) {
        if (last - it > kAhead) __builtin_prefetch(w + it[kAhead].at + depth);
        // A name that has ended may have no block at this depth, so its keys are set to what zero
        // weights would give, without reading the buffer.
        if (depth >= it->len) {
            for (uint64_t& k : it->k) k = flip;
            continue;
        }
        // The earlier weight takes the higher bits, so comparing the four numbers compares sixteen
        // weights from left to right. depth moves in steps of sixteen, and the padding lets the
        // last block be read whole.
        const uint16_t* p = w + it->at + depth;
        for (size_t q = 0; q < 4; ++q, p += 4)
            it->k[q] =
                ((uint64_t{p[0]} << 48) | (uint64_t{p[1]} << 32) | (uint64_t{p[2]} << 16) | p[3]) ^
                flip;
    }
}

bool SameKeys(const NameItem& a, const NameItem& b, size_t keys) {
    for (size_t q = 0; q < keys; ++q)
        if (a.k[q] != b.k[q]) return false;
    return true;
}

bool KeysLess(const NameItem& a, const NameItem& b) {
    for (size_t q = 0; q < 4; ++q)
        if (a.k[q] != b.k[q]) return a.k[q] < b.k[q];
    // The id makes the order total, so std::sort, which is not stable, still leaves ties in stored
    // order.
    return a.id < b.id;
}

// A stable sort by 16-bit digits, least significant first (digit(item, 0) is the lowest);
// digits that are the same in every item cost one counting pass.
template <typename T, typename Digit>
void RadixSort(std::vector<T>& v, int digits, Digit digit) {
    if (v.size() < 2) return;
    std::vector<T> tmp(v.size());
    std::vector<uint32_t> count(65537);
    for (int d = 0; d < digits; ++d) {
        std::fill(count.begin(), count.end(), 0);
        // Counts are kept one place up, so after the summing count[x] is the first slot for digit
        // x. For digits 5, 2, 5 count[2] is 0 and count[5] is 1: the 2 goes to slot 0, the fives
        // to slots 1 and 2 in their old order.
        for (const T& x : v) ++count[digit(x, d) + 1u];
        if (count[digit(v[0], d) + 1u] == v.size()) continue;
        for (size_t i = 1; i < count.size(); ++i) count[i] += count[i - 1];
        for (const T& x : v) tmp[count[digit(x, d)]++] = x;
        v.swap(tmp);
    }
}

}  // namespace

void GoodsTable::sortIds(std::vector<RowId>& ids) const {
    if (!sort_field_) {
        std::sort(ids.begin(), ids.end());
        return;
    }
    // Keys first, so the sort never goes back to the records. Empty values stand apart, in
    // stored order: before the others ascending, after them descending.
    const Field f = *sort_field_;
    std::vector<RowId> empty;
    std::vector<RowId> present;
    present.reserve(ids.size());
    for (RowId id : ids) (records_[id].IsNull(f) ? empty : present).push_back(id);
    // Stored order in, so that the stable radix passes leave ties in stored order.
    if (!std::is_sorted(ids.begin(), ids.end())) {
        std::sort(empty.begin(), empty.end());
        std::sort(present.begin(), present.end());
    }
    const bool asc = sort_asc_;
    // Complementing a key reverses unsigned order while equal keys stay equal, so ties keep stored
    // order in a descending sort too, which reversing the finished list would not do.
    const uint64_t flip = asc ? 0 : ~uint64_t{0};  // descending: complemented keys
    if (f == Field::Name) {
        std::vector<NameItem> items(present.size());
        std::vector<uint16_t> buf;
        buf.reserve(present.size() * 32);
        const uint16_t* weight = CollationWeights();
        for (size_t i = 0; i < present.size(); ++i) {
            const std::u16string_view n = records_[present[i]].Name();
            items[i].at = static_cast<uint32_t>(buf.size());
            for (char16_t c : n) buf.push_back(weight[c]);
            buf.resize(buf.size() + (16 - n.size() % 16) % 16);
            items[i].id = present[i];
            items[i].len = static_cast<uint8_t>(n.size());
        }
        const uint16_t* w = buf.data();
        FillNameKeys(items.data(), items.data() + items.size(), w, 0, flip);
        // One counting pass by the first unit, then each bucket (small, in cache) by its keys.
        RadixSort(items, 1,
                  [](const NameItem& x, int) { return static_cast<uint16_t>(x.k[0] >> 48); });
        // Runs alike in the units the keys hold: by the following ones, as deep as the names
        // go; names alike to the end, by length (shorter first ascending), then stored order.
        struct Run {
            size_t first, last, depth;  // depth: the units before it are alike
        };
        std::vector<Run> runs;
        auto addRuns = [&](size_t first, size_t last, size_t depth) {
            for (size_t i = first; i < last;) {
                size_t j = i + 1;
                while (j < last && SameKeys(items[j], items[i], 4)) ++j;
                if (j - i > 1) runs.push_back({i, j, depth});
                i = j;
            }
        };
        // Items with the same first weight now stand together. Each such group is sorted by the
        // four keys, and names still alike after sixteen weights become runs.
        for (size_t i = 0; i < items.size();) {
            size_t j = i + 1;
            while (j < items.size() && (items[j].k[0] >> 48) == (items[i].k[0] >> 48)) ++j;
            if (j - i > 1) {
                std::sort(items.begin() + i, items.begin() + j, KeysLess);
                addRuns(i, j, 16);
            }
            i = j;
        }
        // The runs are separate ranges of items, so it does not matter which is handled first. The
        // depth grows by sixteen each round and lengths fit in a byte, so the loop ends.
        while (!runs.empty()) {
            const Run r = runs.back();
            runs.pop_back();
            NameItem* b = items.data() + r.first;
            NameItem* e = items.data() + r.last;
            // No name reaches beyond the depth, so no weights are left to compare. The length
            // decides, because a name that has ended and one that goes on with zero weights have
            // the same keys.
            if (std::none_of(b, e, [&](const NameItem& x) { return x.len > r.depth; })) {
                std::sort(b, e, [asc](const NameItem& x, const NameItem& y) {
                    if (x.len != y.len) return asc ? x.len < y.len : x.len > y.len;
                    return x.id < y.id;
                });
                continue;
            }
            FillNameKeys(b, e, w, r.depth, flip);
            std::sort(b, e, KeysLess);
            addRuns(r.first, r.last, r.depth + 16);
        }
        for (size_t i = 0; i < items.size(); ++i) present[i] = items[i].id;
    } else {
        std::vector<KeyItem> items(present.size());
        for (size_t i = 0; i < present.size(); ++i)
            items[i] = {OrderKey(records_[present[i]], f) ^ flip, present[i]};
        RadixSort(items, 4,
                  [](const KeyItem& x, int d) { return static_cast<uint16_t>(x.key >> (16 * d)); });
        for (size_t i = 0; i < items.size(); ++i) present[i] = items[i].id;
    }
    ids.clear();
    const auto& first = sort_asc_ ? empty : present;
    const auto& second = sort_asc_ ? present : empty;
    ids.insert(ids.end(), first.begin(), first.end());
    ids.insert(ids.end(), second.begin(), second.end());
}

// index_ covers the hidden records too, so a new filter can be applied without sorting again.
void GoodsTable::rebuildIndex() {
    index_.clear();
    if (!sort_field_) return;
    index_.resize(records_.size());
    std::iota(index_.begin(), index_.end(), RowId{0});
    sortIds(index_);
}

void GoodsTable::rebuildView() {
    view_.clear();
    const size_t n = records_.size();
    view_.reserve(filter_ ? n / 4 : n);
    if (sort_field_) {
        for (RowId id : index_)
            if (passes(id)) view_.push_back(id);
    } else {
        for (RowId id = 0; id < n; ++id)
            if (passes(id)) view_.push_back(id);
    }
    if (view_.capacity() > 2 * view_.size() + 64) view_.shrink_to_fit();
}

void GoodsTable::resetView() {
    notify([](Listener& l) { l.BeginReset(); });
    rebuildView();
    notify([](Listener& l) { l.EndReset(); });
}

bool GoodsTable::SetFilter(std::string_view text, std::string* error) {
    auto expr = FilterExpr::Parse(text, error);
    if (!expr) return false;
    filter_ = std::move(expr);
    resetView();
    return true;
}

void GoodsTable::FilterOff() {
    filter_.reset();
    resetView();
}

void GoodsTable::SortBy(Field f, bool ascending) {
    if (f == Field::ordnum) return;
    sort_field_ = f;
    sort_asc_ = ascending;
    rebuildIndex();
    resetView();
}

void GoodsTable::DropSort() {
    sort_field_.reset();
    sort_asc_ = true;
    index_.clear();
    index_.shrink_to_fit();
    resetView();
}

// Expects the new value already in records_ and the id still somewhere in index_. The old place
// may no longer fit the sort, so the id is found by a plain search, taken out and put back by
// binary search among the others. The view then loses, gains, moves or keeps the row.
void GoodsTable::afterEdit(RowId id) {
    if (sort_field_) {
        index_.erase(std::find(index_.begin(), index_.end(), id));
        const auto at = std::lower_bound(index_.begin(), index_.end(), id,
                                         [this](RowId a, RowId b) { return less(a, b); });
        index_.insert(at, id);
    }
    const bool shows = passes(id);
    const auto pos = ViewPos(id);
    auto cmp = [this](RowId a, RowId b) { return less(a, b); };
    if (pos && !shows) {
        notify([&](Listener& l) { l.BeginRemove(*pos); });
        view_.erase(view_.begin() + static_cast<std::ptrdiff_t>(*pos));
        notify([](Listener& l) { l.EndRemove(); });
        return;
    }
    if (!pos && shows) {
        const auto at = std::lower_bound(view_.begin(), view_.end(), id, cmp);
        const auto p = static_cast<size_t>(at - view_.begin());
        notify([&](Listener& l) { l.BeginInsert(p); });
        view_.insert(at, id);
        notify([](Listener& l) { l.EndInsert(); });
        return;
    }
    if (!pos) return;
    size_t to = *pos;
    // Without a sort the place depends on the id alone and cannot change. With one, the id is
    // taken out to find its new place and put back at once, so listeners see the old view when
    // BeginMove is called.
    if (sort_field_) {
        view_.erase(view_.begin() + static_cast<std::ptrdiff_t>(*pos));
        to = static_cast<size_t>(std::lower_bound(view_.begin(), view_.end(), id, cmp) -
                                 view_.begin());
        view_.insert(view_.begin() + static_cast<std::ptrdiff_t>(*pos), id);
    }
    if (to != *pos) {
        // In the old numbering the record goes before the one now at to (+1 when moving down).
        const size_t dest = to > *pos ? to + 1 : to;
        // In [A, B, C], A moving to the end has to 2 and dest 3; C moving to the front has 0 for
        // both.
        notify([&](Listener& l) { l.BeginMove(*pos, dest); });
        view_.erase(view_.begin() + static_cast<std::ptrdiff_t>(*pos));
        view_.insert(view_.begin() + static_cast<std::ptrdiff_t>(to), id);
        notify([](Listener& l) { l.EndMove(); });
    }
    notify([&](Listener& l) { l.RowChanged(to); });
}

bool GoodsTable::SetValue(RowId id, Field f, const Value& v, std::string* error) {
    // The edit is tried on a copy, so a refused one changes nothing, and an equal result sends no
    // notifications and leaves the order alone.
    GoodsRecord r = records_[id];
    if (!r.Set(f, v, error)) return false;
    if (r == records_[id]) return true;
    records_[id] = r;
    afterEdit(id);
    return true;
}

bool GoodsTable::SetText(RowId id, Field f, std::string_view utf8, std::string* error) {
    GoodsRecord r = records_[id];
    if (!r.SetText(f, utf8, error)) return false;
    if (r == records_[id]) return true;
    records_[id] = r;
    afterEdit(id);
    return true;
}

bool GoodsTable::Toggle(RowId id, Field f) {
    if (!IsCheckBoxField(f)) return false;
    return SetValue(id, f, Value::Of(!records_[id].GetBool(f)));
}

size_t GoodsTable::SetAllShown(Field f, const Value& v, std::string* error,
                               const std::function<void(size_t)>& progress) {
    // A blank record takes the value first. Acceptance depends on the field and the value alone,
    // so what the probe takes, the rows take too, and the result of Set in the loop needs no test.
    // A refused value changes no row.
    GoodsRecord probe;
    if (!probe.Set(f, v, error)) return 0;
    // The records shown now, whatever the new value does to the filter.
    const std::vector<RowId> shown = view_;
    size_t count = 0;
    for (RowId id : shown) {
        records_[id].Set(f, v);
        ++count;
        if (progress) progress(count);
    }
    notify([](Listener& l) { l.BeginReset(); });
    if (sort_field_ == f) rebuildIndex();
    rebuildView();
    notify([](Listener& l) { l.EndReset(); });
    return count;
}

size_t GoodsTable::SetAllShownText(Field f, std::string_view utf8, std::string* error,
                                   const std::function<void(size_t)>& progress) {
    GoodsRecord probe;
    if (!probe.SetText(f, utf8, error)) return 0;
    return SetAllShown(f, probe.Get(f), error, progress);
}

void GoodsTable::MarkRows(const std::vector<RowId>& ids) {
    if (ids.empty()) return;
    notify([](Listener& l) { l.BeginReset(); });
    for (RowId id : ids)
        if (id < records_.size()) records_[id].SetBool(Field::X, true);
    if (sort_field_ == Field::X) rebuildIndex();
    rebuildView();
    notify([](Listener& l) { l.EndReset(); });
}

RowId GoodsTable::InsertRecord(size_t pos, const GoodsRecord& r) {
    if (pos > view_.size()) pos = view_.size();
    // The new record takes the id of the row shown at pos and is stored just before it. With four
    // unsorted, unfiltered rows and pos 1 it becomes 1, and the old 1, 2 and 3 become 2, 3 and 4.
    const RowId id = pos < view_.size() ? view_[pos] : static_cast<RowId>(records_.size());
    notify([&](Listener& l) { l.BeginInsert(pos); });
    records_.insert(records_.begin() + id, r);
    // The ids are renumbered before the binary search, because less looks up records_ by id and
    // the record has already been inserted.
    for (RowId& x : index_)
        if (x >= id) ++x;
    for (RowId& x : view_)
        if (x >= id) ++x;
    if (sort_field_) {
        const auto at = std::lower_bound(index_.begin(), index_.end(), id,
                                         [this](RowId a, RowId b) { return less(a, b); });
        index_.insert(at, id);
    }
    // The view shows the record at pos whatever the sort and filter say; the index has its sorted
    // place, which the next rebuild of the view uses.
    view_.insert(view_.begin() + static_cast<std::ptrdiff_t>(pos), id);
    notify([](Listener& l) { l.EndInsert(); });
    return id;
}

RowId GoodsTable::AppendRecord(const GoodsRecord& r) {
    const auto id = static_cast<RowId>(records_.size());
    records_.push_back(r);
    if (sort_field_) index_.push_back(id);  // placed by afterEdit
    afterEdit(id);
    return id;
}

void GoodsTable::AppendRecords(std::vector<GoodsRecord> rs) {
    notify([](Listener& l) { l.BeginReset(); });
    if (records_.empty()) {
        records_ = std::move(rs);
    } else {
        records_.insert(records_.end(), rs.begin(), rs.end());
    }
    rebuildIndex();
    rebuildView();
    notify([](Listener& l) { l.EndReset(); });
}

void GoodsTable::ReplaceAll(std::vector<GoodsRecord> rs) {
    notify([](Listener& l) { l.BeginReset(); });
    records_ = std::move(rs);
    rebuildIndex();
    rebuildView();
    notify([](Listener& l) { l.EndReset(); });
}

void GoodsTable::DeleteRow(RowId id) {
    if (id >= records_.size()) return;
    const auto pos = ViewPos(id);
    if (pos) notify([&](Listener& l) { l.BeginRemove(*pos); });
    records_.erase(records_.begin() + id);
    if (pos) view_.erase(view_.begin() + static_cast<std::ptrdiff_t>(*pos));
    // The id must leave both lists before the renumbering, which gives its number to the record
    // behind it: deleting 2 turns 3 and 4 into 2 and 3.
    if (sort_field_) std::erase(index_, id);
    for (RowId& x : index_)
        if (x > id) --x;
    for (RowId& x : view_)
        if (x > id) --x;
    if (pos) notify([](Listener& l) { l.EndRemove(); });
}

void GoodsTable::DeleteRows(std::vector<RowId> ids) {
    std::vector<bool> gone(records_.size(), false);
    for (RowId id : ids)
        if (id < records_.size()) gone[id] = true;
    notify([](Listener& l) { l.BeginReset(); });
    // out does not run ahead of i, so a record is read before its place is overwritten, and the
    // kept ones stay in order.
    size_t out = 0;
    for (size_t i = 0; i < records_.size(); ++i)
        if (!gone[i]) records_[out++] = records_[i];
    records_.resize(out);
    rebuildIndex();
    rebuildView();
    notify([](Listener& l) { l.EndReset(); });
}

void GoodsTable::Clear() {
    notify([](Listener& l) { l.BeginReset(); });
    // The filter goes with the records, but the sort field stays and applies to records added
    // later.
    filter_.reset();
    records_.clear();
    index_.clear();
    view_.clear();
    notify([](Listener& l) { l.EndReset(); });
}

}  // namespace goods
