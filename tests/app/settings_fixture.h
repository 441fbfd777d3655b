// A window connected to the simulated register with the settings pages at hand: the command
// lines the pages run and the texts status panel 1 showed are recorded.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <mutex>

#include "form_fixture.h"
#include "model.h"
#include "other_settings_page.h"
#include "reg_fm.h"
#include "reg_tables.h"
#include "receipt_page.h"
#include "result_codes.h"
#include "settings_page.h"
#include "sim_bytes.h"

namespace testing_app {

// Command lines as the pages ran them, as window text.
class Lines {
  public:
    void add(const QString& line) {
        std::lock_guard g(m_);
        lines_ << line;
    }
    QStringList all() const {
        std::lock_guard g(m_);
        return lines_;
    }
    void clear() {
        std::lock_guard g(m_);
        lines_.clear();
    }

  private:
    mutable std::mutex m_;
    QStringList lines_;
};

// Every text a status panel was painted with, in order (the window repaints it at once).
class StatusLog : public QObject {
  public:
    void attach(QLabel* label) {
        label_ = label;
        label->installEventFilter(this);
    }
    QStringList texts;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == label_ && e->type() == QEvent::Paint &&
            (texts.isEmpty() || texts.last() != label_->text()))
            texts << label_->text();
        return false;
    }

  private:
    QLabel* label_ = nullptr;
};

// The payload start of a table command: code, table, record index.
inline std::string tableKey(const char* code, int32_t table, int32_t index) {
    sim::Bytes b = sim::toBytes(code);
    sim::appendI32(b, table);
    sim::appendI32(b, index);
    return sim::toString(b);
}

inline QString codeText(int32_t code) {
    return app::FromAnsi(ecr::ErrCodeToStr(code));
}

// True when every item of sub appears in all in the same order.
inline bool inOrder(const QStringList& all, const QStringList& sub) {
    qsizetype at = 0;
    for (const QString& s : sub) {
        at = all.indexOf(s, at);
        if (at < 0) return false;
        ++at;
    }
    return true;
}

class SettingsWindow {
  public:
    explicit SettingsWindow(bool connect = true) {
        f = &fx.openWith(iniFor(fx.device(), ecr::ModelPatterns[0]));
        if (connect) {
            // Connecting is a chain of jobs; the pages' buttons get 308 until it has ended.
            f->bt_ConncktClick();
            if (!fx.idle()) qWarning("the connection still runs");
        }
        d = f->settingsPage();
        e = f->receiptPage();
        g = f->otherSettingsPage();
        auto record = lines;
        for (app::BlockPage* p : {static_cast<app::BlockPage*>(d), static_cast<app::BlockPage*>(e),
                                  static_cast<app::BlockPage*>(g)})
            p->setLineObserver([record](const std::string& l) { record->add(app::FromAnsi(l)); });
        panel1.attach(fx.child<QLabel>("StatusPanel1"));
        fx.desktop.messages.clear();
    }

    template <class T>
    T* w(const QString& name) const {
        return f->findChild<T*>(name);
    }
    void tick(std::initializer_list<const char*> names, bool on = true) {
        for (const char* n : names) w<QCheckBox>(n)->setChecked(on);
    }
    // Presses a button and waits for the job it started.
    bool press(const char* button) {
        w<QPushButton>(button)->click();
        return QTest::qWaitFor([this] { return !f->jobRunning(); }, 30000);
    }
    QStringList dialogs() const { return fx.dialogTexts(); }
    QString panel(int i) const { return f->statusText(i); }
    sim::Register& reg() { return fx.simulator->reg(); }
    // Copies of the register's state, taken under its lock: its thread may be serving.
    sim::Bytes table(int n) {
        return reg().locked([n](sim::Register& r) { return r.state<sim::TablesState>().data.at(n); });
    }
    std::size_t taxRecords() {
        return reg().locked([](sim::Register& r) { return r.state<sim::FmState>().taxes.size(); });
    }

    Fixture fx;
    app::TForm1* f = nullptr;
    app::SettingsPage* d = nullptr;
    app::ReceiptPage* e = nullptr;
    app::OtherSettingsPage* g = nullptr;
    std::shared_ptr<Lines> lines = std::make_shared<Lines>();
    StatusLog panel1;
};

}  // namespace testing_app
