// The start-up texts: in each build they change exactly the listed captions, hints and
// placeholders, and a listed control that does not exist is skipped.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <QTabWidget>
#include <QtTest>

#include "blocks_fixture.h"
#include "setwords.h"

using namespace testing_app;

namespace {

using Texts = QMap<QString, QString>;  // "name/property" -> text

// The enum value of p indexes kNames, so the array must keep the order of StartupProp; a new
// property needs its name here too. The keys join name and property, so "btDoIt" with Hint gives
// "btDoIt/hint", the form the rows of texts_data() use.
QString key(const QString& name, app::StartupProp p) {
    static const char* const kNames[] = {"caption", "hint", "placeholder"};
    return name + "/" + kNames[static_cast<int>(p)];
}

// Every caption, hint and placeholder of the window's named controls and menu items.
Texts snapshot(app::TForm1& f) {
    Texts t;
    auto* tabs = f.findChild<QTabWidget*>("DataExchange");
    for (QWidget* w : f.findChildren<QWidget*>()) {
        const QString n = w->objectName();
        if (n.isEmpty()) continue;
        // indexOf() is -1 for a widget that is not a page of the tab control. A page's caption
        // sits on its tab and not in the page widget, so it must be read through tabs.
        const int page = tabs->indexOf(w);
        QString caption;
        if (page >= 0)
            caption = tabs->tabText(page);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            caption = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w))
            caption = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            caption = g->title();
        // The caption stays null for a widget of none of the kinds above, and then no caption key
        // is made, so the map does not pretend that an edit field has one.
        if (!caption.isNull()) t[key(n, app::StartupProp::Caption)] = caption;
        // Pages get no hint entry; other named widgets get one even when the hint is empty, so a
        // hint that appears in just one build still shows up as a difference.
        if (page < 0) t[key(n, app::StartupProp::Hint)] = w->toolTip();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            t[key(n, app::StartupProp::Placeholder)] = e->placeholderText();
        if (auto* c = qobject_cast<QComboBox*>(w))
            t[key(n, app::StartupProp::Placeholder)] = c->placeholderText();
    }
    // Actions are not widgets, so the loop above does not reach them. Their hint is taken from the
    // status tip, not from the tool tip as for widgets.
    for (QAction* a : f.findChildren<QAction*>()) {
        if (a->objectName().isEmpty()) continue;
        t[key(a->objectName(), app::StartupProp::Caption)] = a->text();
        t[key(a->objectName(), app::StartupProp::Hint)] = a->statusTip();
    }
    return t;
}

// A window of the build.
Texts windowTexts(texts::Lang lang, QSet<QString>* targets = nullptr) {
    // Set before the window opens, because the snapshot is taken straight after opening with no
    // further call to setwords(). The language stays set after the return; cleanup() restores it.
    texts::SetActiveLang(lang);
    Fixture fx(false);
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    // The targets go through the same key() as the snapshot, so both sides can be matched by plain
    // string lookup.
    if (targets)
        for (const app::StartupTarget& t : app::StartupTextTargets())
            *targets << key(t.name, t.prop);
    return snapshot(f);
}

}  // namespace

// Qt Test runs the private slots in the order of declaration. texts_data() is not a test itself:
// it fills the table, and texts() then runs once for each row.
class SetwordsTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs after each test function and each data row. windowTexts() may leave Ukrainian active,
    // while missingControlsAreSkipped() expects Russian texts without choosing a language.
    void cleanup() { texts::SetActiveLang(texts::Lang::Ru); }
    void buildsDifferOnlyInListedTexts();
    void texts_data();
    void texts();
    void missingControlsAreSkipped();
};

// Opens one window per language and compares their snapshots entry by entry; a text may differ
// only if its key is a start-up target or one of the named exceptions.
void SetwordsTest::buildsDifferOnlyInListedTexts() {
    QSet<QString> targets;
    const Texts ru = windowTexts(texts::Lang::Ru, &targets);
    const Texts ua = windowTexts(texts::Lang::Ua);
    // QMap returns its keys sorted, so equal lists mean the same set of controls. Without this
    // check a key found only in the Ukrainian window would go unnoticed, as the loop walks the
    // Russian map.
    QCOMPARE(ru.keys(), ua.keys());
    // Texts the window sets from its messages outside the start-up list.
    const QSet<QString> others{"rcpt_sts/hint", "lbPortPath/caption"};
    int listed = 0;
    QStringList unlisted;
    for (auto it = ru.cbegin(); it != ru.cend(); ++it) {
        const bool target = targets.contains(it.key());
        if (target) ++listed;
        // A listed text may be equal in both builds, as with "Шрифт"; only a difference outside
        // the list counts as a failure.
        if (it.value() != ua.value(it.key()) && !target && !others.contains(it.key()))
            unlisted << it.key() + ": " + it.value();
    }
    QCOMPARE(unlisted, QStringList());
    // Without this floor an empty snapshot, or keys that match no target, would pass, since there
    // would be no difference to report.
    QVERIFY(listed >= 80);  // the snapshot sees the listed controls
}

void SetwordsTest::texts_data() {
    // The column names must match the QFETCH names in texts(), which looks the values up by them.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("ru");
    QTest::addColumn<QString>("ua");
    QTest::newRow("receipt tab") << "rcptsheet/caption"
                                 << "Параметры печати и чека"
                                 << "Параметри друку і чека";
    QTest::newRow("hidden tab") << "othersettsheet/caption"
                                << "Дополнительные настройки"
                                << "Додаткові налаштування";
    // The comparison is exact: the five leading spaces belong to both texts, and the Russian one
    // has two spaces between its words.
    QTest::newRow("header group") << "gre_prhead/caption"
                                  << "     Печать  заглавия"
                                  << "     Друк заголовку";
    QTest::newRow("footer group") << "gre_prbottom/caption"
                                  << "     Завершающие сообщения"
                                  << "     Кінцеві повідомлення";
    // The word is the same in both languages, so this row pins the text but cannot tell the builds
    // apart.
    QTest::newRow("font label") << "lbFnt1/caption"
                                << "Шрифт"
                                << "Шрифт";
    QTest::newRow("interval") << "lbRcptsinterv/caption"
                              << "Межчековый интервал (мм)"
                              << "Міжчековий інтервал (мм)";
    QTest::newRow("small print") << "lbprnECTsmfnt1/caption"
                                 << "Печать копии ЭКЛ уменьшенным шрифтом"
                                 << "Друк копії ЕКЛ зменшеним шрифтом";
    QTest::newRow("active message") << "lbActmsgrcpt/caption"
                                    << "Активное сообщение"
                                    << "Активне повідомлення";
    QTest::newRow("key function") << "lbOthbutkrtkrd/caption"
                                  << "Назначение кнопки «КРТ/КРД»"
                                  << "Призначення кнопки «КРТ/КРД»";
    QTest::newRow("templates") << "BarcTemplates/caption"
                               << "Шаблоны для штрихкодов"
                               << "Шаблони для штрих-кодів";
    QTest::newRow("console") << "gr_interactmode/caption"
                             << "Интерактивный режим"
                             << "Інтерактивний режим";
    QTest::newRow("console hint") << "gr_interactmode/hint"
                                  << "Дополнительные возможности работы с ЭККА"
                                  << "Додаткові можливості роботи з ЕККА";
    QTest::newRow("run hint") << "btDoIt/hint"
                              << "Выполнить введенную команду"
                              << "Виконати введену команду";
    QTest::newRow("read hint") << "bt_getp1/hint"
                               << "Получить данные из ЭККА"
                               << "Отримати дані з ЕККА";
    // Not listed: the design caption in both builds.
    QTest::newRow("run caption") << "btDoIt/caption"
                                 << "Do"
                                 << "Do";
    // This hint is expected in Ukrainian in the Russian build too, so it does not follow the
    // active language.
    QTest::newRow("footer hint") << "Endmsg1A/hint"
                                 << "1кінцеве повідомлення (1)"
                                 << "1кінцеве повідомлення (1)";
    QTest::newRow("limit hint") << "limitsumrcpt/hint"
                                << "Ліміт суми по чеку"
                                << "Ліміт суми по чеку";
}

void SetwordsTest::texts() {
    QFETCH(QString, key);
    QFETCH(QString, ru);
    QFETCH(QString, ua);
    // value() gives an empty string for an unknown key, so a renamed or absent control fails
    // against the row's non-empty text.
    QCOMPARE(windowTexts(texts::Lang::Ru).value(key), ru);
    QCOMPARE(windowTexts(texts::Lang::Ua).value(key), ua);
}

void SetwordsTest::missingControlsAreSkipped() {
    // Rows whose control is gone are skipped with a warning; setwords runs again without harm.
    Fixture fx(false);
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    delete f.findChild<QWidget*>("gr_interactmode");
    delete f.findChild<QWidget*>("lbFnt");
    // The console's caption and hint, its run button's hint, the font label's caption.
    for (const char* name : {"gr_interactmode", "gr_interactmode", "btDoIt", "lbFnt"})
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QString("setwords: no control ") + name));
    f.setwords();
    QCOMPARE(f.findChild<QTabWidget*>("DataExchange")->tabText(4),
             QString("Параметры печати и чека"));
    QCOMPARE(f.findChild<QLabel*>("lbFnt1")->text(), QString("Шрифт"));
}

// Supplies a main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(SetwordsTest)
#include "test_setwords.moc"
