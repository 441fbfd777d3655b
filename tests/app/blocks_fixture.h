// Helpers for the receipt and additional-settings pages: a window connected to the simulated
// register, the command lines the link took, the status texts shown, the pages' block contents.
#pragma once

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QtTest>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "codecs.h"
#include "form_fixture.h"
#include "other_settings_page.h"
#include "othersett_block.h"
#include "receipt_blocks.h"
#include "receipt_page.h"
#include "reg_tables.h"
#include "result_codes.h"

namespace testing_app {

// The command lines ExecCmd took, in order (the link calls the hook on the worker thread).
class LineRecorder {
  public:
    explicit LineRecorder(ecr::EcrLink& link) : data_(std::make_shared<Data>()) {
        auto d = data_;
        link.hooks.command = [d](const std::string& line) {
            std::lock_guard lock(d->mutex);
            d->lines.push_back(line);
        };
    }
    // As window text (the lines are code page 1251).
    QStringList lines() const {
        std::lock_guard lock(data_->mutex);
        QStringList out;
        for (const std::string& l : data_->lines) out << app::FromAnsi(l);
        return out;
    }
    void clear() {
        std::lock_guard lock(data_->mutex);
        data_->lines.clear();
    }

  private:
    struct Data {
        std::mutex mutex;
        std::vector<std::string> lines;
    };
    std::shared_ptr<Data> data_;
};

// Every text status panel 1 showed: the panel repaints at once on each change.
class StatusRecorder : public QObject {
  public:
    explicit StatusRecorder(QLabel* panel) : panel_(panel) { panel->installEventFilter(this); }
    QStringList texts;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == panel_ && e->type() == QEvent::Paint &&
            (texts.isEmpty() || texts.last() != panel_->text()))
            texts << panel_->text();
        return false;
    }

  private:
    QLabel* panel_;
};

// The register's code as the window shows it ("5-..." in the active build).
inline QString codeText(int code) {
    return app::FromAnsi(ecr::ErrCodeToStr(code));
}

// A payload start of a table write, for scripted refusals: "00", table, record index.
inline std::string writePrefix(int table, int record) {
    return "00" + ecr::IntToBin(table) + ecr::IntToBin(record - 1);
}

// A record of the register's table as it holds it now.
inline std::string tableBytes(sim::Simulator& s, int table, int record) {
    const sim::Bytes b = s.reg().locked(
        [&](sim::Register& r) { return sim::tableRecord(r, table, record - 1); });
    return std::string(b.begin(), b.end());
}

// Stores bytes (zero-filled to the record's size) as a record of the register's table.
inline void setRecord(sim::Simulator& s, int table, int record, const std::string& bytes) {
    s.reg().locked([&](sim::Register& r) {
        const sim::TableLayout* l = sim::tableLayout(table);
        sim::Bytes& t = r.state<sim::TablesState>().data[table];
        const std::size_t off = l->recordSize * static_cast<std::size_t>(record - 1);
        for (std::size_t i = 0; i < l->recordSize; ++i)
            t[off + i] = i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0;
    });
}

// A control the page would own, made here when the window has none of that name yet.
template <class T>
T* ensureControl(Fixture& fx, const char* page, const char* name) {
    if (T* c = fx.child<T>(name)) return c;
    auto* c = new T(fx.child<QWidget>(page));
    c->setObjectName(name);
    return c;
}

inline app::ReceiptBlocks* receiptBlocks(Fixture& fx) {
    return fx.form->findChild<app::ReceiptBlocks*>();
}

inline app::ReceiptPage* receiptPage(Fixture& fx) {
    return fx.form->receiptPage();
}

// Page G is built disabled and never shown; its functions are reached here.
inline app::OtherSettBlock* otherSettBlock(Fixture& fx) {
    fx.child<QWidget>("othersettsheet")->setEnabled(true);
    return fx.form->findChild<app::OtherSettBlock*>();
}

// A window connected to the simulated register (model row 1).
inline app::TForm1& connected(Fixture& fx) {
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    f.bt_ConncktClick();
    if (!fx.idle() || !f.link().PortOpened) qFatal("the window did not connect");
    fx.desktop.messages.clear();
    return f;
}

inline void tick(Fixture& fx, const char* name, bool on = true) {
    fx.child<QCheckBox>(name)->setChecked(on);
}

}  // namespace testing_app
