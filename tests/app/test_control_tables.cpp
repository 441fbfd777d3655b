// The control tables against the window the builders make: each table's controls exist with
// their kind and block switch, each page file line maps to a saved control of its page's
// table, and a wrong row is reported by name rather than skipped.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>
#include <algorithm>

#include "control_check.h"
#include "control_tables.h"
#include "form_fixture.h"
#include "page_layouts.h"
#include "setwords.h"

using namespace testing_app;
using app::controls::Control;
using app::controls::ControlTable;
using app::controls::Kind;
using profiles::Page;
using profiles::ValueForm;

Q_DECLARE_METATYPE(Page)
Q_DECLARE_METATYPE(texts::Lang)

namespace {

// Rows a builder did not make, or made otherwise; they compile, being well formed.
constexpr Control kWrongRows[] = {
    {"Mbsernun", Kind::Edit},                                      // misspelled
    {"Mbsernum", Kind::Check},                                     // an edit
    {"Cash1", Kind::Edit, app::controls::kNone, {}, "cb_tax"},     // in the cashiers' block
    {"Cash2", Kind::Edit, app::controls::kNone, {}, "cb_nosuch"},  // no such block
    {"About1", Kind::Action},
    {"Abuot1", Kind::Action},
};
constexpr ControlTable kWrong{"wrong rows", nullptr, kWrongRows};
// Page D's table with a control of page A, and a table of a page the window lacks.
constexpr Control kElsewhereRows[] = {
    {"Cash1", Kind::Edit},
    {"Mbsernum", Kind::Edit},
    {"SerNum", Kind::Edit, app::controls::kNone, {}, nullptr, "ConnctECRInfSheet"},
    {"srvpwd", Kind::Edit, app::controls::kNone, {}, nullptr, "ConnctECRInfSheet"},
};
constexpr ControlTable kElsewhere{"page D", "SettSheet", kElsewhereRows};
constexpr ControlTable kNoPage{"page X", "XSheet", kElsewhereRows};

// Rows the compile-time check refuses.
constexpr Control kBadForm[] = {{"x", Kind::Label, app::controls::Saved(ValueForm::Text)}};
constexpr Control kBadGrid[] = {{"x", Kind::Edit, app::controls::Saved(ValueForm::Text, 3)}};
constexpr Control kBadPlace[] = {{"x",
                                  Kind::Label,
                                  app::controls::kNone,
                                  {app::controls::Text{app::StartupProp::Placeholder, {"p"}}}}};
constexpr Control kTwice[] = {{"x", Kind::Edit}, {"y", Kind::Edit}, {"x", Kind::Label}};
constexpr Control kNoSwitch[] = {{"x", Kind::Edit, app::controls::kNone, {}, "cb_x"},
                                 {"cb_x", Kind::Label}};
static_assert(app::controls::RowProblem(kBadForm) == "x");
static_assert(app::controls::RowProblem(kBadGrid) == "x");
static_assert(app::controls::RowProblem(kBadPlace) == "x");
static_assert(app::controls::RowProblem(kTwice) == "x");
static_assert(app::controls::RowProblem(kNoSwitch) == "x");

// The text a control shows in the property a start-up text goes to.
QString shown(const QWidget& window, const QTabWidget& tabs, const QString& name,
              app::StartupProp prop) {
    if (const auto* a = window.findChild<QAction*>(name))
        return prop == app::StartupProp::Caption ? a->text() : a->statusTip();
    const QWidget* w = window.findChild<QWidget*>(name);
    switch (prop) {
        case app::StartupProp::Caption:
            if (tabs.indexOf(w) >= 0) return tabs.tabText(tabs.indexOf(w));
            if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
            if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
            if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
            return {};
        case app::StartupProp::Hint:
            return w->toolTip();
        case app::StartupProp::Placeholder:
            break;
    }
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->placeholderText();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->placeholderText();
    return {};
}

}  // namespace

class ControlTablesTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { texts::SetActiveLang(texts::Lang::Ru); }
    void tableMatchesWindow_data();
    void tableMatchesWindow();
    void layoutFollowsTable_data();
    void layoutFollowsTable();
    void switchesFollowTheirBox_data() { tableMatchesWindow_data(); }
    void switchesFollowTheirBox();
    void wrongRowsAreNamed();
    void setwordsCoversEveryText();
};

void ControlTablesTest::tableMatchesWindow_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<texts::Lang>("lang");
    for (size_t i = 0; i < app::controls::kAllTables.size(); ++i)
        for (const auto& [lang, build] :
             {std::pair{texts::Lang::Ru, "ru"}, {texts::Lang::Ua, "ua"}})
            QTest::addRow("%s, %s", app::controls::kAllTables[i].title, build) << int(i) << lang;
}

void ControlTablesTest::tableMatchesWindow() {
    QFETCH(int, index);
    QFETCH(texts::Lang, lang);
    texts::SetActiveLang(lang);
    Fixture fx(false);
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    const ControlTable& table = app::controls::kAllTables[size_t(index)];
    QVERIFY(!table.rows.empty());
    QCOMPARE(app::CheckControlTable(f, table), QStringList());
    // setwords gave each of the table's controls its texts.
    auto* tabs = f.findChild<QTabWidget*>("DataExchange");
    QStringList wrong;
    int checked = 0;
    for (const app::StartupTarget& t : app::StartupTextTargets()) {
        if (!std::any_of(table.rows.begin(), table.rows.end(),
                         [&](const Control& c) { return t.name == QLatin1String(c.name); }))
            continue;
        ++checked;
        if (shown(f, *tabs, t.name, t.prop) != t.text) wrong << t.name;
    }
    QCOMPARE(wrong, QStringList());
    QVERIFY(checked > 0);
}

void ControlTablesTest::layoutFollowsTable_data() {
    QTest::addColumn<Page>("page");
    QTest::addColumn<int>("lines");  // the page file's lines after its header
    QTest::newRow("A") << Page::A << 16;
    QTest::newRow("C") << Page::C << 19;
    QTest::newRow("D") << Page::D << 167;
    QTest::newRow("E") << Page::E << 72;
    QTest::newRow("G") << Page::G << 15;
}

void ControlTablesTest::layoutFollowsTable() {
    QFETCH(Page, page);
    QFETCH(int, lines);
    const auto& layout = profiles::LayoutOf(page);
    QCOMPARE(int(layout.lines.size()), lines);
    const ControlTable& table = app::controls::TableOf(page);
    // Each line names a saved control of the table in that form; a grid's lines run its rows.
    size_t at = 0;
    for (const Control& c : table.rows) {
        if (!c.save.saved) continue;
        const int n = c.save.rows == 0 ? 1 : c.save.rows;
        for (int r = 0; r < n; ++r, ++at) {
            QVERIFY2(at < layout.lines.size(), c.name);
            const profiles::LayoutLine& line = layout.lines[at];
            QCOMPARE(QString::fromStdString(line.control), QString::fromLatin1(c.name));
            QCOMPARE(line.form, c.save.form);
            QCOMPARE(line.row, c.save.rows == 0 ? 0 : r + 1);
            QVERIFY(app::controls::FormFits(c.kind, line.form));
        }
    }
    QCOMPARE(at, layout.lines.size());
}

void ControlTablesTest::switchesFollowTheirBox() {
    QFETCH(int, index);
    QFETCH(texts::Lang, lang);
    texts::SetActiveLang(lang);
    Fixture fx(false);
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    const ControlTable& table = app::controls::kAllTables[size_t(index)];
    QStringList boxes;
    for (const Control& c : table.rows)
        if (c.onOff && !boxes.contains(QLatin1String(c.onOff))) boxes << QLatin1String(c.onOff);
    // The additional settings page is built disabled: no operation shows it.
    f.findChild<QWidget*>("othersettsheet")->setEnabled(true);
    // As the window starts, each switch is off and every control it names is off. The user's
    // click turns on what the switch turned off (a control may stay off by a rule of its own,
    // as a read-only flag does, or by an inner switch); the next click turns them off again.
    QStringList wrong;
    for (const QString& name : boxes) {
        auto* box = f.findChild<QCheckBox*>(name);
        QVERIFY2(box, qPrintable(name));
        QVERIFY2(!box->isChecked(), qPrintable(name));
        std::vector<std::pair<const char*, const QWidget*>>
            held;  // a control, its topmost off part
        for (const Control& c : table.rows) {
            if (!c.onOff || name != QLatin1String(c.onOff)) continue;
            const QWidget* top = nullptr;
            for (const QWidget* w = f.findChild<QWidget*>(c.name); w && w != &f;
                 w = w->parentWidget())
                if (!w->isEnabled()) top = w;
            if (!top) wrong << QString("%1 on while %2 is off").arg(c.name, name);
            held.emplace_back(c.name, top);
        }
        box->click();
        QVERIFY(box->isChecked());
        for (const auto& [control, top] : held)
            if (top && !top->isEnabled())
                wrong << QString("%1 off while %2 is on").arg(control, name);
        box->click();
        QVERIFY(!box->isChecked());
        for (const auto& [control, top] : held)
            if (f.findChild<QWidget*>(control)->isEnabled())
                wrong << QString("%1 on again while %2 is off").arg(control, name);
    }
    QCOMPARE(wrong, QStringList());
}

void ControlTablesTest::wrongRowsAreNamed() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    const QStringList want{
        "wrong rows: Mbsernun: no such control",
        "wrong rows: Mbsernum: a QLineEdit, not a check box",
        "wrong rows: Cash1: not in the block of cb_tax",
        "wrong rows: Cash2: no block check box cb_nosuch",
        "wrong rows: Abuot1: no such menu item",
    };
    QCOMPARE(app::CheckControlTable(f, kWrong), want);
    QCOMPARE(app::CheckControlTable(f, kElsewhere),
             (QStringList{"page D: Mbsernum: not on SettSheet",
                          "page D: srvpwd: not on ConnctECRInfSheet"}));
    QCOMPARE(app::CheckControlTable(f, kNoPage),
             (QStringList{"page X: no page XSheet", "page X: srvpwd: not on ConnctECRInfSheet"}));
    // A control the builder names twice is one name too many.
    auto* twin = new QLineEdit(&f);
    twin->setObjectName("Mbsernum");
    QVERIFY(app::CheckControlTables(f).contains("page A: Mbsernum: named twice"));
    delete twin;
    QCOMPARE(app::CheckControlTables(f), QStringList());
    // A control gone from the window is named, not skipped.
    delete f.findChild<QWidget*>("lbFnt1");
    QCOMPARE(app::CheckControlTables(f), QStringList{"page E: lbFnt1: no such control"});
}

void ControlTablesTest::setwordsCoversEveryText() {
    // setwords applies exactly the tables' texts: one target per used text, none twice.
    QSet<QString> seen;
    int used = 0;
    for (const ControlTable& t : app::controls::kAllTables)
        for (const Control& c : t.rows)
            for (const auto& text : c.texts) used += text.used() ? 1 : 0;
    for (const app::StartupTarget& t : app::StartupTextTargets())
        seen << t.name + "/" + QString::number(int(t.prop));
    QCOMPARE(int(seen.size()), used);
    QCOMPARE(used, 150);
}

QTEST_MAIN(ControlTablesTest)
#include "test_control_tables.moc"
