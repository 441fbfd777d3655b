// A main window for one test: a fresh folder (the current folder too) with its settings file,
// scripted dialogs, no device scan, and optionally a simulated register on COM1.
#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <memory>
#include <string>

#include "light_host.h"
#include "main_form.h"
#include "messages.h"
#include "platform/desktop.h"
#include "reg_journal.h"
#include "reg_receipt.h"
#include "simulator.h"

namespace testing_app {

using testing_host::readFile;
using testing_host::writeFile;

// Settings of a register on COM1 at 115200 8N1, logging on.
inline std::string iniFor(const std::string& device, const std::string& model) {
    return "[Ecr]\r\nModel=" + model +
           "\r\n[Options]\r\nibaudrate=16\r\nPort=1\r\niparity=0\r\nibytesize=3\r\n"
           "istopbits=0\r\nHw=F\r\nSw=F\r\nDtr=T\r\nRts=T\r\nMsg=on\r\n[Ports]\r\nCOM1=" +
           device + "\r\n";
}

// Receipts until the journal image holds at least bytes.
inline void fillJournal(sim::Register& reg, std::size_t bytes) {
    std::int32_t number = 0;
    while (sim::journalSize(reg) < bytes) {
        sim::Receipt rc;
        rc.number = ++number;
        rc.cashier = 1;
        rc.date = 9004;
        rc.time = static_cast<std::uint16_t>(number % 43200);
        for (int i = 0; i < 5; ++i) {
            sim::SaleLine l;
            l.code = 1000 + i;
            l.barcode = 4820000000000LL + l.code;
            l.name = "Bread";
            l.qty = 1000;
            l.price = 1250;
            l.amount = 1250;
            rc.lines.push_back(l);
        }
        rc.payments.push_back({0, rc.total()});
        sim::journalReceipt(reg, rc);
    }
}

class Fixture {
  public:
    // baud: the simulated line's speed (0: as fast as the pseudo-terminal goes).
    explicit Fixture(bool with_register = true, int baud = 0) : old_cwd_(QDir::currentPath()) {
        QDir::setCurrent(dir_.path());
        if (with_register) {
            simulator = std::make_unique<sim::Simulator>(testing_host::simOptions(baud));
            simulator->start();
        }
    }
    ~Fixture() {
        // A job still running after a failed check ends once the register falls silent.
        if (form && form->jobRunning() && simulator) simulator->stop();
        form.reset();
        simulator.reset();
        QDir::setCurrent(old_cwd_);
    }

    // Waits until no job runs; false when one still runs after ms.
    bool idle(int ms = 15000) {
        return QTest::qWaitFor([this] { return !form->jobRunning(); }, ms);
    }

    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    QString iniPath() const { return path("Q735Data_ru.ini"); }
    std::string device() const { return simulator ? simulator->slavePath() : "/nonexistent"; }

    // Writes the settings file (unless told not to) and opens the window.
    app::TForm1& open(const std::string* ini = nullptr, bool show = true) {
        if (ini) writeFile(iniPath(), *ini);
        app::FormOptions o;
        o.iniPath = iniPath().toStdString();
        o.programDir = (programDir.isEmpty() ? dir_.path() : programDir).toStdString();
        o.desktop = &desktop;
        o.scanDevices = false;
        o.endProgram = [this] { ++ends; };
        form = std::make_unique<app::TForm1>(o);
        if (show) {
            form->show();
            (void)QTest::qWaitForWindowExposed(form.get());
        }
        return *form;
    }
    app::TForm1& openWith(const std::string& ini) { return open(&ini); }

    // The texts of the message dialogs shown so far.
    QStringList dialogTexts() const {
        QStringList out;
        for (const auto& m : desktop.messages) out << m.text;
        return out;
    }

    template <class T>
    T* child(const char* name) const {
        return form->findChild<T*>(QString::fromLatin1(name));
    }

    QString programDir;  // the program's folder; empty: the fixture's folder
    QTemporaryDir dir_;
    QString old_cwd_;
    std::unique_ptr<sim::Simulator> simulator;
    platform::ScriptedDesktop desktop;
    std::unique_ptr<app::TForm1> form;
    int ends = 0;
};

}  // namespace testing_app
