// The goods table: field lookup, range checks, sort orders, the view under edits and the
// commands that edit every shown record.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "collation.h"
#include "goods_fixture.h"
#include "grid_sort.h"
#include "messages.h"

namespace {

using goods::Field;
using goods::GoodsRecord;
using goods::GoodsTable;
using goods::RowId;
using goods::Value;
using goods_test::FiveGoods;

// Follows the table's change notices the way a Qt view follows its model, and checks after each
// one that its copy of the view is the table's.
class Mirror : public GoodsTable::Listener {
  public:
    // The view is copied before the listener is registered, so a test sets its filter and sort
    // first; the event list then starts empty and holds only what the tested edits cause.
    explicit Mirror(GoodsTable& t) : t_(t), rows_(t.View()) { t_.AddListener(this); }
    ~Mirror() override { t_.RemoveListener(this); }
    std::vector<std::string> events;

    void BeginReset() override { events.push_back("reset"); }
    void EndReset() override { rows_ = t_.View(); }
    // The count before the change is kept because EndInsert has to tell a newly stored record from
    // an older one that the filter now lets through.
    void BeginInsert(size_t pos) override {
        pending_ = pos;
        count_ = t_.RecordCount();
    }
    void EndInsert() override {
        // A record inserted among the stored ones renumbers those after it.
        const RowId id = t_.ViewRow(pending_);
        // A larger count means a record was stored. With rows 4, 1, 2, 3 and a new id 1 at
        // position 1, the old ids become 5, 2, 3, 4, and the insert then gives 5, 1, 2, 3, 4. The
        // shift must come before the insert, or the new id would be raised too.
        if (t_.RecordCount() > count_)
            for (RowId& x : rows_)
                if (x >= id) ++x;
        rows_.insert(rows_.begin() + pending_, id);
        events.push_back("insert " + std::to_string(pending_));
        check();
    }
    void BeginRemove(size_t pos) override {
        removed_ = rows_[pos];
        count_ = t_.RecordCount();
        rows_.erase(rows_.begin() + pos);
        events.push_back("remove " + std::to_string(pos));
    }
    void EndRemove() override {
        // With an unchanged count the record was only hidden, and the ids stay. When it was
        // deleted, the ids above it drop by one: after id 2 goes, the rows 5, 1, 3, 4 become 4, 1,
        // 2, 3.
        if (t_.RecordCount() < count_)
            for (RowId& x : rows_)
                if (x > removed_) --x;
        check();
    }
    void BeginMove(size_t from, size_t to) override {
        // The target is counted in the list before the row is taken out, as in Qt's beginMoveRows.
        // Both from and from + 1 would put the row back where it was, so such a move must not be
        // announced.
        EXPECT_NE(to, from);
        EXPECT_NE(to, from + 1);
        const RowId id = rows_[from];
        rows_.erase(rows_.begin() + from);
        // Taking the row out shifts the later positions down by one. For 0->3 in 0, 4, 1, 2, 3 the
        // erase leaves 4, 1, 2, 3 and id 0 goes in at 2: 4, 1, 0, 2, 3.
        rows_.insert(rows_.begin() + (to > from ? to - 1 : to), id);
        events.push_back("move " + std::to_string(from) + "->" + std::to_string(to));
    }
    void EndMove() override { check(); }
    void RowChanged(size_t pos) override {
        events.push_back("changed " + std::to_string(pos));
        check();
    }

  private:
    void check() { EXPECT_EQ(rows_, t_.View()); }
    GoodsTable& t_;
    std::vector<RowId> rows_;
    size_t pending_ = 0;
    size_t count_ = 0;
    RowId removed_ = 0;
};

std::vector<std::string> Names(const GoodsTable& t) {
    std::vector<std::string> out;
    for (size_t i = 0; i < t.ViewCount(); ++i) out.push_back(t.ViewRecord(i).Text(Field::Name));
    return out;
}

GoodsRecord Named(const std::string& name, const char* price = nullptr) {
    GoodsRecord r;
    EXPECT_TRUE(r.SetText(Field::Name, name));
    if (price) {
        EXPECT_TRUE(r.SetText(Field::Price, price));
    }
    return r;
}

TEST(GoodsFields, AreFoundInAnyCase) {
    EXPECT_EQ(goods::FindField("code"), Field::Code);
    EXPECT_EQ(goods::FindField("CODE"), Field::Code);
    EXPECT_EQ(goods::FindField("ReCntDsbl"), Field::Recntdsbl);
    EXPECT_EQ(goods::FindField("CHQTY"), Field::ChQty);
    EXPECT_EQ(goods::FindField("ordnum"), Field::ordnum);
    EXPECT_EQ(goods::FindField("Codes"), std::nullopt);
    EXPECT_EQ(goods::FindField(""), std::nullopt);
    EXPECT_EQ(goods::FindField(" Code"), std::nullopt);  // a file header trims its cells itself
}

struct EditCase {
    Field field;
    std::string text;
    const char* error;  // nullptr: accepted
};

TEST(GoodsRecordEdit, ChecksEveryFieldsRange) {
    const std::string name48(48, 'N'), name49(49, 'N');
    // 48 Cyrillic letters take 96 bytes in UTF-8, so accepting them shows that the limit does not
    // count UTF-8 bytes.
    const std::string cyr48 = [] {
        std::string s;
        for (int i = 0; i < 48; ++i) s += "Ж";
        return s;
    }();
    // An empty text is accepted for a number and clears it. 300 for Dep must be refused by its
    // full value: cut to eight bits it would be 44 and pass as 1..64. Price takes a comma or a
    // point as its separator, and 1E300 fits a double while 1e999 overflows it. The zero-byte case
    // gives its length, since the literal would otherwise end at the zero.
    const EditCase cases[] = {
        {Field::Code, "1", nullptr},
        {Field::Code, "999999", nullptr},
        {Field::Code, "", nullptr},
        {Field::Code, "0", "Код товара: значение 0 вне диапазона 1..999999"},
        {Field::Code, "-5", "Код товара: значение -5 вне диапазона 1..999999"},
        {Field::Code, "1000000", "Код товара: значение 1000000 вне диапазона 1..999999"},
        {Field::Code, "12a", "'12a' не является целым числом"},
        {Field::Code, "1.5", "'1.5' не является целым числом"},
        {Field::Dep, "1", nullptr},
        {Field::Dep, "64", nullptr},
        {Field::Dep, "0", "Отдел: значение 0 вне диапазона 1..64"},
        {Field::Dep, "65", "Отдел: значение 65 вне диапазона 1..64"},
        {Field::Dep, "300", "Отдел: значение 300 вне диапазона 1..64"},
        {Field::Tax, "5", nullptr},
        {Field::Tax, "", nullptr},
        {Field::Tax, "6", "НДС: значение 6 вне диапазона 1..5"},
        {Field::Name, name48, nullptr},
        {Field::Name, cyr48, nullptr},
        {Field::Name, name49, "Наименование: длиннее 48 символов"},
        {Field::Name, "\xFF", "Наименование: неподходящее значение"},
        {Field::Name, std::string("a\0b", 3), "Наименование: неподходящее значение"},
        {Field::Price, "12,5", nullptr},
        {Field::Price, "-0.01", nullptr},
        {Field::Price, "1E300", nullptr},
        {Field::Price, "abc", "'abc' не является числом"},
        {Field::Price, "1e999", "'1e999' не является числом"},
        {Field::Qty, "1,5,0", "'1,5,0' не является числом"},
        {Field::Barcode, "9223372036854775807", nullptr},
        {Field::Barcode, "-9223372036854775808", nullptr},
        {Field::Barcode, "9223372036854775808", "'9223372036854775808' не является целым числом"},
        {Field::Div, "TRUE", nullptr},
        {Field::Div, "false", nullptr},
        {Field::Div, "maybe", "'maybe' не является логическим значением"},
        {Field::ordnum, "1", "№: поле только для чтения"},
    };
    for (const EditCase& c : cases) {
        GoodsRecord r = goods_test::FiveGoods()[0];
        const GoodsRecord before = r;
        std::string error;
        const bool ok = r.SetText(c.field, c.text, &error);
        if (!c.error) {
            EXPECT_TRUE(ok) << c.text << ": " << error;
            continue;
        }
        EXPECT_FALSE(ok) << c.text;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(r, before) << "the old value stays: " << c.text;
    }
}

TEST(GoodsRecordEdit, NamesTheFileCouldNotKeepAreRefused) {
    GoodsRecord r;
    // U+1F34E is stored in UTF-16 as the pair D83C DF4E. Either half alone is not a character and
    // has no UTF-8 form, so both are refused and the last good name stays.
    EXPECT_TRUE(r.SetName(u"a\U0001F34E"));
    EXPECT_FALSE(r.SetName(std::u16string(u"a") + char16_t(0xD83C)));
    EXPECT_FALSE(r.SetName(std::u16string(1, char16_t(0xDF4E)) + u"a"));
    EXPECT_EQ(r.Name(), u"a\U0001F34E");
}

TEST(GoodsRecordEdit, TextFormsOfTheFields) {
    const GoodsRecord r = goods_test::FiveGoods()[0];
    EXPECT_EQ(r.Text(Field::X), "True");
    EXPECT_EQ(r.Text(Field::Div), "False");
    EXPECT_EQ(r.Text(Field::Code), "1");
    EXPECT_EQ(r.Text(Field::Name), "Молоко");
    EXPECT_EQ(r.Text(Field::Price, ','), "12,5");
    EXPECT_EQ(r.Text(Field::Barcode), "4820000000001");
    EXPECT_EQ(goods_test::FiveGoods()[2].Text(Field::Tax), "");
    // "#.##" for the grid's price: two decimals at most, no leading zero, nothing for 0.
    struct {
        const char* in;
        const char* shown;
    } prices[] = {
        {"12.5", "12,5"}, {"12.345", "12,35"}, {"0.5", ",5"}, {"0", ""},
        {"7", "7"},       {"-3.10", "-3,1"},   {"0.001", ""}, {"1234567.891", "1234567,89"}};
    // DisplayText rounds to two decimals and drops zeros that say nothing: 12.345 becomes 12,35,
    // -3.10 loses its last zero, and 0.001 rounds to 0 and shows nothing. The separator is the
    // caller's.
    for (const auto& p : prices) {
        GoodsRecord x;
        ASSERT_TRUE(x.SetText(Field::Price, p.in));
        EXPECT_EQ(x.DisplayText(Field::Price, ','), p.shown) << p.in;
    }
    GoodsRecord big;
    ASSERT_TRUE(big.SetText(Field::Qty, "1E20"));
    EXPECT_EQ(big.Text(Field::Qty), "1E20");
    ASSERT_TRUE(big.SetText(Field::Qty, "0.000015"));
    EXPECT_EQ(big.Text(Field::Qty, ','), "1,5E-5");
}

TEST(GoodsTableEdit, RefusedValueKeepsTheOldOneAndTheView) {
    GoodsTable t;
    t.ReplaceAll(FiveGoods());
    ASSERT_TRUE(t.SetFilter("Code > 100"));
    Mirror m(t);
    std::string error;
    // The first argument is the record's id, not its row in the view. Had the 0 been stored, Code
    // > 100 would have dropped the record and the mirror would hold a remove event.
    EXPECT_FALSE(t.SetText(1, Field::Code, "0", &error));
    EXPECT_EQ(error, "Код товара: значение 0 вне диапазона 1..999999");
    EXPECT_EQ(t.Record(1).Code(), 1001);
    EXPECT_TRUE(m.events.empty());
}

TEST(GoodsTableEdit, AnEditThatLeavesTheFilterLeavesTheView) {
    GoodsTable t;
    t.ReplaceAll(FiveGoods());
    ASSERT_TRUE(t.SetFilter("x=true"));
    ASSERT_EQ(goods_test::ViewIds(t), (std::vector<RowId>{0, 3}));
    Mirror m(t);
    // Record 0 stays in the table and only leaves the view, so the record count is unchanged and
    // the ids keep their meaning.
    EXPECT_TRUE(t.Toggle(0, Field::X));
    EXPECT_EQ(goods_test::ViewIds(t), (std::vector<RowId>{3}));
    EXPECT_EQ(GoodsTable::OrdNum(0), 1);
    // Toggling a record the filter hides brings it in at its place.
    EXPECT_TRUE(t.Toggle(1, Field::X));
    EXPECT_EQ(goods_test::ViewIds(t), (std::vector<RowId>{1, 3}));
    // An edit inside the filter stays where it is.
    EXPECT_TRUE(t.SetText(3, Field::Qty, "7"));
    EXPECT_EQ(m.events, (std::vector<std::string>{"remove 0", "insert 0", "changed 1"}));
    // The same value again changes nothing.
    EXPECT_TRUE(t.SetText(3, Field::Qty, "7,0"));
    // 7,0 parses to the 7 already held. The comparison is by value and not by text, so the call
    // succeeds and sends no notice.
    EXPECT_EQ(m.events.size(), 3u);
}

TEST(GoodsTableEdit, AnEditOfTheSortKeyMovesTheRecord) {
    GoodsTable t;
    t.ReplaceAll(FiveGoods());
    t.SortBy(Field::Code, true);  // ids by code: 0 (1), 4 (500), 1 (1001), 2 (2000), 3 (999999)
    ASSERT_EQ(goods_test::ViewIds(t), (std::vector<RowId>{0, 4, 1, 2, 3}));
    Mirror m(t);
    // 1500 falls between 1001 and 2000. Id 2 stands at 3 before the move, hence the notice 0->3,
    // although the record ends at 2, the position the following changed notice gives.
    EXPECT_TRUE(t.SetText(0, Field::Code, "1500"));
    EXPECT_EQ(goods_test::ViewIds(t), (std::vector<RowId>{4, 1, 0, 2, 3}));
    EXPECT_TRUE(t.SetText(3, Field::Code, "2"));
    EXPECT_EQ(goods_test::ViewIds(t), (std::vector<RowId>{3, 4, 1, 0, 2}));
    // A step of one place up is from 2 to 1; one place down would have to be announced as from 2
    // to 4, because 2 and 3 both mean no move.
    EXPECT_TRUE(t.SetText(1, Field::Code, "3"));  // one place up, next to its neighbour
    EXPECT_EQ(goods_test::ViewIds(t), (std::vector<RowId>{3, 1, 4, 0, 2}));
    EXPECT_EQ(m.events, (std::vector<std::string>{"move 0->3", "changed 2", "move 4->0",
                                                  "changed 0", "move 2->1", "changed 1"}));
    // Descending, with an empty code.
    t.SortBy(Field::Code, false);
    EXPECT_TRUE(t.SetText(2, Field::Code, ""));
    EXPECT_EQ(goods_test::ViewIds(t), (std::vector<RowId>{0, 4, 1, 3, 2}));
}

TEST(GoodsTableEdit, SetAllShownChangesEveryRecordShownAtTheStart) {
    // Each command edits the field its filter tests, so every edit takes a record out.
    struct Case {
        const char* filter;
        Field field;
        const char* value;
        size_t changed;
    };
    const Case cases[] = {
        {"x=true", Field::X, "False", 2},
        {"x=false", Field::X, "True", 3},
        {"Qty < 10", Field::Qty, "10", 3},
        {"ChQty = 0 or ChQty = 2", Field::ChQty, "5", 2},
    };
    for (const Case& c : cases) {
        GoodsTable t;
        std::vector<GoodsRecord> many;
        for (int k = 0; k < 20; ++k)
            for (const GoodsRecord& r : FiveGoods()) many.push_back(r);
        // Twenty copies of the five records make skipped rows visible. A loop by position over the
        // shrinking view would miss the row that slides into each freed place and edit about half
        // of the 40 shown for x=true.
        t.ReplaceAll(many);
        ASSERT_TRUE(t.SetFilter(c.filter));
        const std::vector<RowId> shown = t.View();
        ASSERT_EQ(shown.size(), c.changed * 20);
        size_t last_progress = 0;
        const size_t n =
            t.SetAllShownText(c.field, c.value, nullptr, [&](size_t k) { last_progress = k; });
        EXPECT_EQ(n, shown.size()) << c.filter;
        EXPECT_EQ(last_progress, shown.size());
        // The value is compared with the text form, so the cases spell it the way Text returns it,
        // False and not false.
        for (RowId id : shown) EXPECT_EQ(t.Record(id).Text(c.field), c.value) << c.filter;
        EXPECT_EQ(t.ViewCount(), 0u) << c.filter;
    }
}

TEST(GoodsTableEdit, SetAllShownRefusesAValueOutsideTheRange) {
    GoodsTable t;
    t.ReplaceAll(FiveGoods());
    std::string error;
    EXPECT_EQ(t.SetAllShownText(Field::Dep, "65", &error), 0u);
    EXPECT_EQ(error, "Отдел: значение 65 вне диапазона 1..64");
    EXPECT_EQ(t.Record(0).Dep(), 1);
}

TEST(GoodsTableFilter, RefusedFilterLeavesFilterAndView) {
    GoodsTable t;
    t.ReplaceAll(FiveGoods());
    ASSERT_TRUE(t.SetFilter("Code > 1000"));
    Mirror m(t);
    std::string error;
    // The parenthesis is not closed. The new text must be parsed completely before anything is
    // replaced, since the old filter, its text and its view have to survive and no notice may go
    // out.
    EXPECT_FALSE(t.SetFilter("Code > (1000", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(t.FilterOn());
    EXPECT_EQ(t.FilterText(), "Code > 1000");
    EXPECT_EQ(goods_test::ViewIds(t), (std::vector<RowId>{1, 2, 3}));
    EXPECT_TRUE(m.events.empty());
    t.FilterOff();
    EXPECT_EQ(t.ViewCount(), 5u);
    EXPECT_EQ(t.FilterText(), "");
}

TEST(GoodsTableSort, NamesSortByTheAlphabetInEitherCaseBothWays) {
    // Stored in a shuffled order; the two "apple"s differ only in case.
    const std::vector<std::string> stored = {"яблоко", "Ґудзик",  "гриб",   "Їжак", "apple",
                                             "иней",   "Ёлка",    "ель",    "Єнот", "Apple",
                                             "Banana", "1 банка", "Йогурт", "ікра", "ЖЕЛЕ"};
    GoodsTable t;
    std::vector<GoodsRecord> rs;
    for (const auto& n : stored) rs.push_back(Named(n));
    t.ReplaceAll(rs);
    // By code points Ё (U+0401) would come before А, and Ґ (U+0490) after я. Here each stands by
    // its neighbour in the alphabet, in either case.
    const std::vector<std::string> up = {"1 банка", "apple", "Apple", "Banana", "гриб",
                                         "Ґудзик",  "ель",   "Ёлка",  "Єнот",   "ЖЕЛЕ",
                                         "иней",    "ікра",  "Їжак",  "Йогурт", "яблоко"};
    t.SortBy(Field::Name, true);
    EXPECT_EQ(Names(t), up);
    // Descending is the same collation reversed; equal names keep their stored order.
    std::vector<std::string> down(up.rbegin(), up.rend());
    std::swap(down[12], down[13]);  // "apple" (stored first) stays before "Apple"
    t.SortBy(Field::Name, false);
    EXPECT_EQ(Names(t), down);
    t.DropSort();
    EXPECT_EQ(Names(t), stored);
}

TEST(GoodsTableSort, EmptyValuesFirstUpLastDownTiesInStoredOrder) {
    GoodsTable t;
    t.ReplaceAll({Named("a", "5"), Named("b"), Named("c", "-1"), Named("d", "5"), Named("e", "0.5"),
                  Named("f")});
    t.SortBy(Field::Price, true);
    EXPECT_EQ(Names(t), (std::vector<std::string>{"b", "f", "c", "e", "a", "d"}));
    // This is not the ascending list read backwards: a and d, both 5, and b and f, both empty,
    // keep their stored order.
    t.SortBy(Field::Price, false);
    EXPECT_EQ(Names(t), (std::vector<std::string>{"a", "d", "e", "c", "b", "f"}));
    t.SortBy(Field::ordnum, true);  // ignored
    EXPECT_EQ(t.SortField(), Field::Price);
}

// Many records with long shared prefixes, case variants, empty values and extreme numbers: the
// view must follow the collation (and stored order on ties) in every field and direction.
TEST(GoodsTableSort, LargeTablesSortLikeTheComparison) {
    std::mt19937 rng(7);
    const std::u16string parts[] = {u"Молоко ", u"молоко ", u"МОЛОКО 2,5% ", u"Ґ", u"г", u"ї", u"И",
                                    u"a",       u"A",       u"Zz",           u"9", u" "};
    std::vector<GoodsRecord> rs;
    for (int i = 0; i < 3000; ++i) {
        GoodsRecord r;
        std::u16string name;
        const int n = static_cast<int>(rng() % 9);
        for (int k = 0; k < n && name.size() < 40; ++k) name += parts[rng() % std::size(parts)];
        // The loop may add a last part to 39 characters, and the longest part has 12, so up to 51
        // can result. The cut cannot split a surrogate pair, as none of the parts contains one.
        if (name.size() > 48) name.resize(48);
        EXPECT_TRUE(r.SetName(name));
        if (rng() % 7)
            r.Set(Field::Price, Value::Of((static_cast<double>(rng() % 2001) - 1000) / 8));
        if (rng() % 5) {
            // INT64_MIN and INT64_MAX are among the values because a comparison by subtraction
            // would overflow on them.
            const int64_t big[] = {INT64_MIN, INT64_MAX, -1, 0, 1};
            r.Set(Field::Barcode,
                  Value::Of(rng() % 3 ? static_cast<int64_t>(rng() % 50) - 25 : big[rng() % 5]));
        }
        if (rng() % 4) r.Set(Field::Dep, Value::Of(static_cast<int64_t>(1 + rng() % 64)));
        r.SetBool(Field::Div, rng() % 2);
        rs.push_back(r);
    }
    GoodsTable t;
    t.ReplaceAll(rs);
    for (Field f : {Field::Name, Field::Price, Field::Barcode, Field::Dep, Field::Div}) {
        for (bool asc : {true, false}) {
            // The table is not reloaded between the sorts, so each starts from the view the last
            // one left. Ties must be settled by the stored order and not by that view, or the
            // earlier field would show through.
            t.SortBy(f, asc);
            ASSERT_EQ(t.ViewCount(), rs.size());
            auto cmp = [&](RowId a, RowId b) {
                const GoodsRecord &x = rs[a], &y = rs[b];
                int c;
                // Two empty values tie; a single one counts as lower than any value, which puts it
                // first going up and last going down.
                if (x.IsNull(f) || y.IsNull(f))
                    c = x.IsNull(f) == y.IsNull(f) ? 0 : (x.IsNull(f) ? -1 : 1);
                else if (f == Field::Name)
                    c = goods::CollateCompare(x.Name(), y.Name());
                else {
                    const Value vx = x.Get(f), vy = y.Get(f);
                    const double dx = vx.kind == Value::Kind::Double ? vx.d : 0,
                                 dy = vy.kind == Value::Kind::Double ? vy.d : 0;
                    const int64_t ix = vx.kind == Value::Kind::Int ? vx.i : vx.b,
                                  iy = vy.kind == Value::Kind::Int ? vy.i : vy.b;
                    c = vx.kind == Value::Kind::Double ? (dx < dy ? -1 : dx > dy)
                                                       : (ix < iy ? -1 : ix > iy);
                }
                // The direction turns only a real difference; a tie goes to the lower id both
                // ways. No two ids then compare equal, so the result does not depend on std::sort,
                // which is not stable.
                if (c != 0) return asc ? c < 0 : c > 0;
                return a < b;
            };
            std::vector<RowId> expected(rs.size());
            std::iota(expected.begin(), expected.end(), RowId{0});
            std::sort(expected.begin(), expected.end(), cmp);
            EXPECT_EQ(t.View(), expected) << goods::FieldName(f) << (asc ? " up" : " down");
        }
    }
    // An edit keeps the view in that order.
    t.SortBy(Field::Name, true);
    ASSERT_TRUE(t.SetText(t.ViewRow(0), Field::Name, "молоко 2"));
    for (size_t i = 1; i < t.ViewCount(); ++i)
        EXPECT_LE(goods::CollateCompare(t.ViewRecord(i - 1).Name(), t.ViewRecord(i).Name()), 0);
}

TEST(GoodsTableSort, SortsUnderTheFilterAndOrdnumFollowsTheView) {
    GoodsTable t;
    t.ReplaceAll(FiveGoods());
    ASSERT_TRUE(t.SetFilter("Code >= 500"));
    t.SortBy(Field::Barcode, false);
    EXPECT_EQ(goods_test::ViewIds(t), (std::vector<RowId>{1, 2, 4, 3}));  // 3 has no barcode
    t.SortBy(Field::Div, false);
    EXPECT_EQ(goods_test::ViewIds(t), (std::vector<RowId>{1, 2, 3, 4}));
    // ViewPos counts from 0 and OrdNum from 1, so id 3 at position 2 shows number 3. Record 0 has
    // code 1, is hidden by the filter and has no position.
    EXPECT_EQ(t.ViewPos(3), 2u);
    EXPECT_EQ(GoodsTable::OrdNum(*t.ViewPos(3)), 3);
    EXPECT_EQ(t.ViewPos(0), std::nullopt);
}

TEST(GoodsTitleSort, DirectionAlternatesOverAllColumns) {
    GoodsTable t;
    t.ReplaceAll(FiveGoods());
    // One state serves all columns. SortDir tells the sort just made and SortAsc the direction of
    // the next click, so after the first click they read up and false.
    goods::SortState s;
    EXPECT_EQ(goods::TitleClickSort(t, s, Field::Price), "Price. A-Z Index; 5 записей");
    EXPECT_EQ(s.SortDir, "up");
    EXPECT_EQ(s.SortField, "Price");
    EXPECT_FALSE(s.SortAsc);
    EXPECT_EQ(goods::TitleClickSort(t, s, Field::Price), "Price. Z-A Index; 5 записей");
    EXPECT_EQ(s.SortDir, "down");
    EXPECT_EQ(t.SortAscending(), false);
    // A new column after an ascending sort goes down.
    EXPECT_TRUE(goods::TitleClickSort(t, s, Field::Code));
    ASSERT_TRUE(t.SetFilter("Code > 1000"));
    // The third click, on Code, sorted up, so this one sorts down although the column is new. The
    // count in the message is that of the shown records, 3 under the filter.
    EXPECT_EQ(goods::TitleClickSort(t, s, Field::Name), "Name. Z-A Index; 3 записей");
    // ordnum, an empty table or a closed one: nothing, and the direction stays.
    EXPECT_EQ(goods::TitleClickSort(t, s, Field::ordnum), std::nullopt);
    EXPECT_EQ(goods::TitleClickSort(t, s, Field::Code, false), std::nullopt);
    GoodsTable empty;
    EXPECT_EQ(goods::TitleClickSort(empty, s, Field::Code), std::nullopt);
    EXPECT_TRUE(s.SortAsc);
    EXPECT_EQ(s.SortField, "Name");

    // The language is a global setting and is put back below. The check in between is an EXPECT,
    // which does not leave the test on failure and so cannot skip the restore.
    texts::SetActiveLang(texts::Lang::Ua);
    EXPECT_EQ(goods::TitleClickSort(t, s, Field::Qty), "Qty. A-Z Index; 3 записів");
    texts::SetActiveLang(texts::Lang::Ru);
}

TEST(GoodsTableRecords, InsertDeleteMarkAndClear) {
    GoodsTable t;
    t.ReplaceAll(FiveGoods());
    t.SortBy(Field::Code, true);
    ASSERT_TRUE(t.SetFilter("Code > 100"));  // view ids 4, 1, 2, 3
    // The event list is not examined here; the mirror is there to compare its renumbered copy with
    // the view after inserts and deletes.
    Mirror m(t);
    // A new blank record shows where it was inserted, though the filter would hide it.
    const RowId id = t.InsertRecord(1);
    EXPECT_EQ(id, 1u);  // stored before the record shown at 1 (id 1, now 2)
    EXPECT_EQ(goods_test::ViewIds(t), (std::vector<RowId>{5, 1, 2, 3, 4}));
    EXPECT_EQ(t.Record(1).IsNull(Field::Code), true);
    // The blank record is exempt from the filter only until this edit. 1500 passes Code > 100 and
    // belongs after 1001, so ids 2 and 1 change places.
    EXPECT_TRUE(t.SetText(1, Field::Code, "1500"));  // now placed by sort and filter
    EXPECT_EQ(goods_test::ViewIds(t), (std::vector<RowId>{5, 2, 1, 3, 4}));
    t.DeleteRow(2);  // code 1001
    EXPECT_EQ(goods_test::ViewIds(t), (std::vector<RowId>{4, 1, 2, 3}));
    EXPECT_EQ(t.RecordCount(), 5u);
    // An appended record goes to its sorted place, or nowhere when the filter hides it.
    GoodsRecord r;
    ASSERT_TRUE(r.SetText(Field::Code, "600"));
    t.AppendRecord(r);
    t.AppendRecord(GoodsRecord());
    EXPECT_EQ(goods_test::ViewIds(t), (std::vector<RowId>{4, 5, 1, 2, 3}));
    t.MarkRows({0, 6});
    EXPECT_TRUE(t.Record(0).X());
    EXPECT_TRUE(t.Record(6).X());
    // The ids refer to the numbering before the call: once 0 is gone, the record that was 6 is
    // number 5.
    t.DeleteRows({0, 6});
    EXPECT_EQ(t.RecordCount(), 5u);
    // Clear deletes every record, not only the shown ones, and switches the filter off.
    t.Clear();
    EXPECT_EQ(t.RecordCount(), 0u);
    EXPECT_FALSE(t.FilterOn());
}

}  // namespace
