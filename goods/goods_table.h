// The local goods table: the records in stored order, and its view, the list of row ids that
// its filter lets through in the order of its sort index. The row number ordnum is a record's
// position in the view, from 1. Every edit is part of the data at once (no change log); an edit
// that takes a record out of the filter takes it out of the view, one that changes its sort key
// moves it. Listeners hear of every change of the view, before and after, so a model over it
// never needs a copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filter_expr.h"
#include "goods_record.h"

namespace goods {

// A record's position in stored order. Inserting or deleting records renumbers the rows after
// them, so ids are not kept across those.
using RowId = uint32_t;

class GoodsTable {
  public:
    // Told of changes to the view, in pairs around the change (the positions are view
    // positions, as in Qt's item models).
    class Listener {
      public:
        virtual ~Listener() = default;
        virtual void BeginReset() {}
        virtual void EndReset() {}
        virtual void BeginInsert(size_t /*pos*/) {}
        virtual void EndInsert() {}
        virtual void BeginRemove(size_t /*pos*/) {}
        virtual void EndRemove() {}
        // The record at from goes before the record now at to (to is in the old numbering and
        // never from or from + 1).
        virtual void BeginMove(size_t /*from*/, size_t /*to*/) {}
        virtual void EndMove() {}
        // The record at pos changed and stays there.
        virtual void RowChanged(size_t /*pos*/) {}
    };

    GoodsTable() = default;
    GoodsTable(const GoodsTable&) = delete;
    GoodsTable& operator=(const GoodsTable&) = delete;

    void AddListener(Listener* l);
    void RemoveListener(Listener* l);

    // --- records (stored order) ---
    size_t RecordCount() const { return records_.size(); }
    const GoodsRecord& Record(RowId id) const { return records_[id]; }
    const std::vector<GoodsRecord>& Records() const { return records_; }

    // --- the view ---
    size_t ViewCount() const { return view_.size(); }
    RowId ViewRow(size_t pos) const { return view_[pos]; }
    const std::vector<RowId>& View() const { return view_; }
    const GoodsRecord& ViewRecord(size_t pos) const { return records_[view_[pos]]; }
    static int32_t OrdNum(size_t pos) { return static_cast<int32_t>(pos + 1); }
    // The row's position in the view, or nullopt when the filter hides it.
    std::optional<size_t> ViewPos(RowId id) const;

    // --- filter ---
    // Parses text and switches the filter on with it; a text that does not parse is refused with
    // the build's message and the filter and the view stay as they were.
    bool SetFilter(std::string_view text, std::string* error = nullptr);
    void FilterOff();
    bool FilterOn() const { return filter_.has_value(); }
    // The text of the filter that is on ("" when off).
    const std::string& FilterText() const;

    // --- sort index (one at a time; ties keep stored order, empty values first ascending) ---
    void SortBy(Field f, bool ascending);  // ordnum: ignored
    void DropSort();                       // back to stored order
    std::optional<Field> SortField() const { return sort_field_; }
    bool SortAscending() const { return sort_asc_; }

    // --- edits: false with the build's message in *error, the record unchanged ---
    bool SetValue(RowId id, Field f, const Value& v, std::string* error = nullptr);
    bool SetText(RowId id, Field f, std::string_view utf8, std::string* error = nullptr);
    // Switches a Boolean field (a check-box click).
    bool Toggle(RowId id, Field f);

    // Sets one value on every record shown when the command starts, also on those the new value
    // takes out of the filter; the view is rebuilt once at the end. progress (optional) hears
    // the running count. Returns the number of records set, 0 with *error when the value does
    // not suit the field (nothing is changed then).
    size_t SetAllShown(Field f, const Value& v, std::string* error = nullptr,
                       const std::function<void(size_t)>& progress = {});
    size_t SetAllShownText(Field f, std::string_view utf8, std::string* error = nullptr,
                           const std::function<void(size_t)>& progress = {});
    // Sets X on the given rows (the grid's selected rows).
    void MarkRows(const std::vector<RowId>& ids);

    // --- records in and out ---
    // A new record before the view position pos (at the end for pos >= ViewCount()), stored
    // before that record; it shows at pos until it is edited. Returns its id.
    RowId InsertRecord(size_t pos, const GoodsRecord& r = {});
    RowId AppendRecord(const GoodsRecord& r = {});
    void AppendRecords(std::vector<GoodsRecord> rs);
    // Replaces every record; filter and sort stay and apply to the new records.
    void ReplaceAll(std::vector<GoodsRecord> rs);
    void DeleteRow(RowId id);
    void DeleteRows(std::vector<RowId> ids);
    // Every record, shown or not (the filter is switched off first).
    void Clear();

  private:
    bool less(RowId a, RowId b) const;  // sort order, ties by id
    bool passes(RowId id) const { return !filter_ || filter_->Matches(records_[id]); }
    void rebuildIndex();
    void rebuildView();
    void resetView();  // rebuildView between BeginReset and EndReset
    void afterEdit(RowId id);
    void sortIds(std::vector<RowId>& ids) const;
    template <typename Fn>
    void notify(Fn fn) {
        for (Listener* l : listeners_) fn(*l);
    }

    std::vector<GoodsRecord> records_;
    std::vector<RowId> index_;  // all ids in sort order; empty when unsorted
    std::vector<RowId> view_;
    std::optional<FilterExpr> filter_;
    std::optional<Field> sort_field_;
    bool sort_asc_ = true;
    std::vector<Listener*> listeners_;
};

}  // namespace goods
