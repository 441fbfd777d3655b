// Every way the window reads the register's status (get_status, get_last_receipt_number), each
// driven through its controls on a connected window. These commands leave the link's keep-data
// switch set otherwise, so a transfer that runs next must set its own.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <cstddef>
#include <functional>
#include <vector>

#include "form_fixture.h"
#include "journal_view.h"
#include "reports_page.h"

namespace testing_app {

struct StatusReader {
    const char* name;
    std::function<void(Fixture&)> run;
};

// The console lies on the additional-settings page, which the window keeps disabled: opened
// here as the hidden debug switch would, and ticked.
inline void typeIntoConsole(Fixture& fx, const char* line) {
    fx.child<QWidget>("othersettsheet")->setEnabled(true);
    fx.child<QCheckBox>("cb_othersetting")->setChecked(true);
    fx.child<QLineEdit>("Ed_cstr")->setText(QString::fromLatin1(line));
    fx.child<QPushButton>("btDoIt")->click();
}

inline std::vector<StatusReader> statusReaders() {
    return {
        {"status block",
         [](Fixture& fx) {
             fx.child<QCheckBox>("cb_status")->setChecked(true);
             fx.child<QPushButton>("bt_gtSts")->click();
         }},
        {"device information", [](Fixture& fx) { fx.child<QPushButton>("bt_getp1")->click(); }},
        {"X6 read with its status read",
         [](Fixture& fx) {
             fx.child<QCheckBox>("cb_Reprt")->setChecked(true);
             fx.child<QAction>("GetX61")->trigger();
         }},
        {"an earlier journal fetch",
         [](Fixture& fx) {
             fx.child<QCheckBox>("cb_Reprt")->setChecked(true);
             const auto saved = fx.desktop.onModal;
             fx.desktop.onModal = [](QDialog& d) {
                 d.findChild<QRadioButton*>("rbAll")->click();
                 d.findChild<QPushButton*>("btExec")->click();
             };
             fx.child<QAction>("GetEJ1")->trigger();
             fx.desktop.onModal = saved;
         }},
        {"get_status in the console", [](Fixture& fx) { typeIntoConsole(fx, "get_status;"); }},
        {"get_last_receipt_number in the console",
         [](Fixture& fx) { typeIntoConsole(fx, "get_last_receipt_number;"); }},
    };
}

// Runs the reader, waits for its job and any journal rendering it started, and leaves no
// dialog behind.
inline void readStatus(Fixture& fx, const StatusReader& reader) {
    const std::size_t before = fx.simulator->frames().size();
    reader.run(fx);
    QVERIFY2(fx.idle(), reader.name);
    const auto frames = fx.simulator->frames();
    bool asked = false;
    for (std::size_t i = before; i < frames.size(); ++i)
        asked = asked || (frames[i].size() == 2 && frames[i][0] == 'G' && frames[i][1] == 'S');
    QVERIFY2(asked, reader.name);  // the status query went out
    reports::JournalView* journal = fx.form->reportsPage()->journalView();
    QTRY_VERIFY(!journal->rendering());
    QVERIFY2(fx.desktop.messages.isEmpty(), qPrintable(fx.dialogTexts().join(" | ")));
}

}  // namespace testing_app
