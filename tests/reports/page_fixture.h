// The reports page in a window of its own: the window fixture (a fresh folder, scripted
// dialogs, the simulated register on COM1), with the page's dialogs scripted too and every
// command line its jobs send recorded.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "form_fixture.h"
#include "page_script.h"
#include "range_dialog.h"
#include "reports_page.h"

namespace testing_reports {

struct RangeCall {
    QString mode, from, to;
};

// What the user types into the range dialog and the content boxes ticked (quantity 4 +
// barcode 2 + name 1) before confirming.
struct RangeAnswer {
    QString from, to, mask;
};

class PageFixture : public testing_app::Fixture, public PageScript {
  public:
    explicit PageFixture(bool with_register = true) : Fixture(with_register) {}

    // Opens the window (connected when a register is there) and scripts the page.
    reports::ReportsPage& openPage(bool connect = true) {
        openWith(testing_app::iniFor(device(), ""));
        if (connect && simulator) {
            // Connecting is a job of the window: the port is open once it has ended.
            form->bt_ConncktClick();
            if (!idle() || !form->link().PortOpened)
                QTest::qFail("the register did not connect", __FILE__, __LINE__);
            QCoreApplication::processEvents();
        }
        page = form->reportsPage();
        auto& h = page->hooks();
        h.commandSent = [this](const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        };
        // The window's range dialog: the values it opens with are recorded, the queued answer
        // typed and confirmed; nothing queued cancels it.
        desktop.onModal = [this](QDialog& box) {
            auto* range = qobject_cast<app::TForm3*>(&box);
            if (!range) return;
            ranges.push_back({form->RangeMode, form->RangeFrom, form->RangeTo});
            if (rangeAnswers.empty()) return;
            const RangeAnswer a = rangeAnswers.front();
            rangeAnswers.pop_front();
            // A text past the edits' six digits is put in whole, to reach the page's own check.
            for (auto [name, text] : {std::pair{"BarStart", a.from}, std::pair{"BarEnd", a.to}}) {
                auto* edit = range->findChild<QLineEdit*>(name);
                edit->setMaxLength(std::max<int>(edit->maxLength(), text.size()));
                edit->setText(text);
            }
            const int mask = a.mask.toInt();
            range->findChild<QCheckBox*>("cbName")->setChecked(mask & 1);
            range->findChild<QCheckBox*>("cbBarcode")->setChecked(mask & 2);
            range->findChild<QCheckBox*>("cbQty")->setChecked(mask & 4);
            range->findChild<QPushButton*>("bt_Ok")->click();
        };
        scriptSaveAndPopups(h);
        // The report block selected, as the user does first.
        child<QCheckBox>("cb_Reprt")->setChecked(true);
        return *page;
    }

    // Runs lines on the register through a job of the window (set-up of a test).
    std::vector<std::string> exec(std::initializer_list<std::string> lines) {
        std::vector<std::string> out;
        const bool started = form->startJob([&](app::JobContext& ctx) {
            for (const std::string& l : lines) {
                ecr::TStringDynArray f;
                ctx.exec(l, f);
                std::string joined;
                for (const auto& x : f) joined += x + ";";
                out.push_back(joined);
            }
        });
        if (started) waitJobs();
        return out;
    }

    void waitJobs() {
        QTRY_VERIFY_WITH_TIMEOUT(!form->jobRunning(), 20000);
        QCoreApplication::processEvents();
    }

    // The lines sent since the last call.
    std::vector<std::string> sent() {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        out.swap(lines_);
        return out;
    }

    void answerRange(const QString& from, const QString& to, const QString& mask = "7") {
        rangeAnswers.push_back({from, to, mask});
    }

    bool checked(const char* name) const { return child<QCheckBox>(name)->isChecked(); }
    QString lastLog() const {
        const QStringList l = form->logLines();
        return l.isEmpty() ? QString() : l.last();
    }

    reports::ReportsPage* page = nullptr;
    std::vector<RangeCall> ranges;
    std::deque<RangeAnswer> rangeAnswers;

  private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace testing_reports
