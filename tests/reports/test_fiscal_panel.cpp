// The fiscal-memory panel on the window against the simulated register: the command lines of
// the reports 701 to 705 (what reaches the register, under a year-first locale too), ranges
// refused before anything is sent, the access code from the settings file, the daily records
// fetched into the grid with their CSV copy or opened from a file, and the range file.
#include <QDateEdit>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <filesystem>

#include "codecs.h"
#include "fm_daily.h"
#include "journal_page_fixture.h"
#include "reg_fm.h"
#include "reg_reports.h"
#include "result_codes.h"
#include "window_messages.h"

using testing_app::Fixture;
using testing_app::iniFor;
using testing_app::readFile;
using testing_app::writeFile;
using testing_reports::str;
using testing_reports::Views;

namespace {

QString W(texts::WMsg id) {
    return app::W(id);
}

QString codeText(int code) {
    return app::FromAnsi(ecr::ErrCodeToStr(code));
}

// Settings of a register on the simulator, with an access-code line when given.
std::string settings(const std::string& device, const char* accessCode = nullptr) {
    std::string ini = iniFor(device, "");
    if (accessCode) {
        const std::string section = "[Options]\r\n";
        ini.insert(ini.find(section) + section.size(),
                   std::string("FmAccessCode=") + accessCode + "\r\n");
    }
    return ini;
}

// "OC", the report's selector and the access code, as the register receives them.
std::string head(uint8_t selector, int32_t code = 71594) {
    return "OC" + std::string(1, static_cast<char>(selector)) + ecr::IntToBin(code);
}

// A window connected to the simulated register, whose reports print at once.
struct Connected {
    Fixture fx;
    app::TForm1& f;
    Views v;
    explicit Connected(const char* accessCode = nullptr)
        : f(fx.openWith(settings(fx.device(), accessCode))), v(f) {
        fx.simulator->reg().locked([](sim::Register& r) {
            auto& st = r.state<sim::ReportsState>();
            st.printX = st.printZ = std::chrono::milliseconds(20);
        });
        f.bt_ConncktClick();
        (void)fx.idle();
    }
    template <class T>
    T* child(const char* name) {
        return fx.child<T>(name);
    }
    // Runs a report button and returns what the register received for it ("" for nothing).
    std::string run(void (reports::FiscalPanel::*click)()) {
        const size_t before = fx.simulator->frames().size();
        (v.fiscal->*click)();
        if (!fx.idle()) return "still running";
        const auto frames = fx.simulator->frames();
        return frames.size() > before ? str(frames[before]) : std::string();
    }
};

}  // namespace

class FiscalPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    void reportsReachTheRegister();
    void datesUnderAYearFirstLocale();
    void refusedBeforeAnythingIsSent();
    void accessCodeSetting();
    void dailyRecordsFetched();
    void dailyRecordsOpened_data();
    void dailyRecordsOpened();
    void rangeFile_data();
    void rangeFile();
};

void FiscalPanelTest::reportsReachTheRegister() {
    Connected c;
    c.child<QDateEdit>("DateTimePicker2")->setDate(QDate(2021, 3, 5));
    c.child<QDateEdit>("DateTimePicker4")->setDate(QDate(2021, 3, 31));
    c.child<QDateEdit>("DateTimePicker5")->setDate(QDate(2024, 2, 29));
    c.child<QDateEdit>("DateTimePicker6")->setDate(QDate(2024, 2, 29));
    c.child<QSpinBox>("SpinEdit1")->setValue(5);
    c.child<QSpinBox>("SpinEdit2")->setValue(10);
    c.child<QSpinBox>("SpinEdit3")->setValue(7);
    c.child<QSpinBox>("SpinEdit4")->setValue(7);
    using P = reports::FiscalPanel;
    struct Case {
        const char* name;
        void (P::*click)();
        const char* line;
        std::string payload;
        QString log;
    };
    // 05.03.2021 packs to 7878, 31.03.2021 to 7904, 29.02.2024 to 8987.
    const Case cases[] = {
        {"701", &P::bt_701Click, "execute_report;701;71594;", head(0x0F), "Отчет 701;"},
        {"702", &P::Bt_702Click, "execute_report;702;71594;7878;7904;",
         head(0x10) + ecr::WordToBin(7878) + ecr::WordToBin(7904),
         "Отчет 702; 05.03.2021; 31.03.2021"},
        {"703, one day", &P::bt_703Click, "execute_report;703;71594;8987;8987;",
         head(0x11) + ecr::WordToBin(8987) + ecr::WordToBin(8987),
         "Отчет 703; 29.02.2024; 29.02.2024"},
        {"704", &P::bt_704Click, "execute_report;704;71594;5;10;",
         head(0x12) + ecr::IntToBin(5) + ecr::IntToBin(10), "Отчет 704; 5; 10"},
        {"705", &P::bt_705Click, "execute_report;705;71594;7;7;",
         head(0x13) + ecr::IntToBin(7) + ecr::IntToBin(7), "Отчет 705; 7; 7"},
    };
    for (const Case& k : cases) {
        const QString name = k.name;
        QCOMPARE(QByteArray::fromStdString(c.run(k.click)), QByteArray::fromStdString(k.payload));
        QCOMPARE(c.v.sent(), std::vector<std::string>{k.line});
        QVERIFY2(c.f.logLines().contains(k.log), qPrintable(name));
        QCOMPARE(c.f.statusText(1), codeText(0));
    }
    QVERIFY2(c.fx.desktop.messages.isEmpty(), qPrintable(c.fx.dialogTexts().join(" | ")));
    QCOMPARE(c.v.fiscal->rangeFrom(), QString("7"));
}

void FiscalPanelTest::datesUnderAYearFirstLocale() {
    // The PC writes its dates year first: the dates sent are still the pickers' dates.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    Connected c;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QCOMPARE(c.f.link().DateSep, '-');
    c.child<QDateEdit>("DateTimePicker2")->setDate(QDate(2021, 3, 5));
    c.child<QDateEdit>("DateTimePicker4")->setDate(QDate(2021, 3, 31));
    QCOMPARE(QByteArray::fromStdString(c.run(&reports::FiscalPanel::Bt_702Click)),
             QByteArray::fromStdString(head(0x10) + ecr::WordToBin(7878) + ecr::WordToBin(7904)));
    QCOMPARE(c.v.sent(), std::vector<std::string>{"execute_report;702;71594;7878;7904;"});
    QVERIFY(c.f.logLines().contains("Отчет 702; 05-03-2021; 31-03-2021"));
    QVERIFY(c.fx.desktop.messages.isEmpty());
}

void FiscalPanelTest::refusedBeforeAnythingIsSent() {
    Connected c;
    // 704 from 10 to 5: the error of code 302, nothing printed.
    c.child<QSpinBox>("SpinEdit1")->setValue(10);
    c.child<QSpinBox>("SpinEdit2")->setValue(5);
    QCOMPARE(c.run(&reports::FiscalPanel::bt_704Click), std::string());
    QVERIFY(c.v.sent().empty());
    QCOMPARE(c.fx.dialogTexts(), QStringList{codeText(302)});
    QVERIFY(c.f.logLines().contains("Отчет 704; 10; 5"));
    QCOMPARE(c.f.logLines().last(), W(texts::WMsg::RangeStartAfterEnd));
    // 703 from the 1st of April to the 31st of March: the same.
    c.child<QDateEdit>("DateTimePicker5")->setDate(QDate(2021, 4, 1));
    c.child<QDateEdit>("DateTimePicker6")->setDate(QDate(2021, 3, 31));
    QCOMPARE(c.run(&reports::FiscalPanel::bt_703Click), std::string());
    QCOMPARE(c.fx.dialogTexts(), (QStringList{codeText(302), codeText(302)}));

    // 701 with the port closed: the error of code 305.
    c.f.bt_DiscnctClick();
    QVERIFY(c.fx.idle());
    QCOMPARE(c.run(&reports::FiscalPanel::bt_701Click), std::string());
    QCOMPARE(c.fx.dialogTexts().last(), codeText(305));
}

void FiscalPanelTest::accessCodeSetting() {
    {
        // Five digits from the settings file go out with the reports.
        Connected c("12345");
        QCOMPARE(QByteArray::fromStdString(c.run(&reports::FiscalPanel::bt_701Click)),
                 QByteArray::fromStdString(head(0x0F, 12345)));
    }
    {
        // A stored value that is not five digits gives the default.
        Connected c("12a45");
        QCOMPARE(c.v.fiscal->accessCode(), std::string("71594"));
    }
    Connected c;
    // Nothing stored: the default 71594.
    auto* edit = c.child<QLineEdit>("FmAccessCode");
    QCOMPARE(edit->text(), QString("71594"));
    // Four digits are refused with a warning and the box shows the setting again.
    edit->setText("1234");
    c.v.fiscal->FmAccessCodeChange();
    QCOMPARE(c.fx.dialogTexts(), QStringList{W(texts::WMsg::FmAccessCodeBad)});
    QCOMPARE(edit->text(), QString("71594"));
    QCOMPARE(c.f.ReadIni("Options", "FmAccessCode"), std::string(app::kIniMissing));
    // Five digits are kept in the settings file and sent from then on.
    edit->setText("54321");
    c.v.fiscal->FmAccessCodeChange();
    QCOMPARE(c.f.ReadIni("Options", "FmAccessCode"), std::string("54321"));
    QCOMPARE(QByteArray::fromStdString(c.run(&reports::FiscalPanel::bt_705Click)).left(7),
             QByteArray::fromStdString(head(0x13, 54321)));
}

void FiscalPanelTest::dailyRecordsFetched() {
    Connected c;
    auto* number = c.child<QSpinBox>("fiscrepnum");
    QCOMPARE(number->maximum(), 2560);
    // A number above the count of records brings them all (the register keeps two).
    number->setValue(2560);
    c.v.fiscal->bt_f3Click();
    QVERIFY(c.fx.idle());
    QVERIFY2(c.fx.desktop.messages.isEmpty(), qPrintable(c.fx.dialogTexts().join(" | ")));
    QCOMPARE(c.v.sent(), std::vector<std::string>{"read_fm_table;3;2560;;"});
    const QString file = "fmtbl33_2560.bin";
    QCOMPARE(c.f.CurFileName, file);
    QVERIFY(
        c.f.logLines().contains(W(texts::WMsg::FmSavedIn) + " " + QDir::current().filePath(file)));
    const reports::ReportGrid& g = c.v.grid;
    QCOMPARE(g.colCount(), 35);
    const auto titles = reports::FmDailyTitles();
    for (int col = 0; col < 35; ++col) QCOMPARE(g.cell(col, 0), std::string_view(titles[col]));
    QCOMPARE(g.cell(3, 0), std::string_view("Оборот по ставке А, продажи"));
    QCOMPARE(c.v.column(0), (std::vector<std::string>{"1", "2"}));
    QCOMPARE(c.v.column(1), (std::vector<std::string>{"1", "2"}));
    QCOMPARE(c.v.column(2), (std::vector<std::string>{"20.03.2023", "21.03.2023"}));
    QVERIFY(c.v.fitted(3));
    // The CSV copy in the working folder: the record lines, no titles.
    const auto records = reports::ReadFmDailyFile(file.toStdString(), '.');
    QCOMPARE(records.lines.size(), size_t{2});
    QCOMPARE(readFile(c.fx.path("fmtbl33_2560.csv")),
             records.lines[0] + "\r\n" + records.lines[1] + "\r\n");

    // One record.
    number->setValue(2);
    c.v.fiscal->bt_f3Click();
    QVERIFY(c.fx.idle());
    QCOMPARE(c.v.column(1), std::vector<std::string>{"2"});
    QVERIFY(std::filesystem::exists(c.fx.path("fmtbl33_2.csv").toStdString()));

    // No daily records at all: a log line, and the grid stays empty.
    c.fx.simulator->reg().locked([](sim::Register& r) { r.state<sim::FmState>().daily.clear(); });
    c.v.fiscal->bt_f3Click();
    QVERIFY(c.fx.idle());
    QCOMPARE(c.f.logLines().last(), W(texts::WMsg::FmNoReports));
    QCOMPARE(c.v.grid.rowCount(), 2);
    QCOMPARE(c.v.grid.cell(1, 1), std::string_view());
    QVERIFY(c.fx.desktop.messages.isEmpty());
}

void FiscalPanelTest::dailyRecordsOpened_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("rows");  // -1: nothing shown
    QTest::newRow("empty file") << 0 << 0;
    QTest::newRow("two records") << 528 << 2;
    QTest::newRow("265 bytes") << 265 << -1;
}

void FiscalPanelTest::dailyRecordsOpened() {
    QFETCH(int, size);
    QFETCH(int, rows);
    Fixture fx(false);
    auto& f = fx.openWith(settings("/dev/x"));
    Views v(f);
    std::string bytes(static_cast<size_t>(size), '\0');
    for (size_t i = 0; i + 264 <= bytes.size(); i += 264) {
        bytes[i] = static_cast<char>(1 + i / 264);
        bytes[i + 4] = 5;
        bytes[i + 5] = 3;
        bytes.replace(i + 6, 2, ecr::WordToBin(2021));
    }
    writeFile(fx.path("fmtbl33_7.bin"), bytes);
    v.grid.setCell(1, 1, "before");
    fx.desktop.onModal = [&](QDialog& d) {
        auto* fd = qobject_cast<QFileDialog*>(&d);
        QVERIFY(fd);
        QCOMPARE(fd->windowTitle(), W(texts::WMsg::FmChooseFile) + " ");
        fd->selectFile(fx.path("fmtbl33_7.bin"));
        static_cast<QDialog*>(fd)->accept();
    };
    v.fiscal->bt_rdfmtbl3Click();
    QCOMPARE(f.CurFileName, fx.path("fmtbl33_7.bin"));
    QVERIFY(f.logLines().contains(W(texts::WMsg::FmFile) + ": " + fx.path("fmtbl33_7.bin")));
    if (rows < 0) {
        // Not a whole number of records: a real error code, and nothing shown.
        QCOMPARE(fx.dialogTexts(), QStringList{codeText(304)});
        QCOMPARE(f.logLines().last(), W(texts::WMsg::Error) + ": 304");
        QCOMPARE(v.grid.rowCount(), 2);
        QCOMPARE(v.grid.cell(1, 1), std::string_view());
    } else {
        QVERIFY(fx.desktop.messages.isEmpty());
        QCOMPARE(v.grid.colCount(), 35);
        QCOMPARE(v.grid.cell(1, 0), std::string_view("Запись номер"));
        QCOMPARE(static_cast<int>(v.column(1).size()), rows);
        if (rows > 0) QCOMPARE(v.grid.cell(2, 1), std::string_view("05.03.2021"));
    }
    // Opening writes no CSV copy.
    QVERIFY(!std::filesystem::exists(fx.path("fmtbl33_7.csv").toStdString()));
}

void FiscalPanelTest::rangeFile_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("log");
    QTest::addColumn<int>("csvLines");  // -1: no CSV file
    QTest::newRow("empty") << 0 << "0.0 Ошибка в данных" << -1;
    QTest::newRow("121 bytes") << 121 << "1.1 Ошибка в данных" << -1;
    QTest::newRow("two records") << 240 << "2 записей с данными из фискальной памяти" << 2;
}

void FiscalPanelTest::rangeFile() {
    QFETCH(int, size);
    QFETCH(QString, log);
    QFETCH(int, csvLines);
    Fixture fx(false);
    auto& f = fx.openWith(settings("/dev/x"));
    Views v(f);
    std::string bytes(static_cast<size_t>(size), '\0');
    for (size_t i = 0; i + 120 <= bytes.size(); i += 120) {
        bytes[i + 4] = 5;
        bytes[i + 5] = 3;
        bytes.replace(i + 6, 2, ecr::WordToBin(2021));
    }
    writeFile(fx.path("fmt.bin"), bytes);
    v.grid.setCell(1, 1, "kept");
    v.fiscal->fmItem()->trigger();
    QCOMPARE(f.logLines().last(), log);
    QVERIFY(fx.desktop.messages.isEmpty());
    QCOMPARE(v.grid.cell(1, 1), std::string_view("kept"));  // nothing in the grid
    const std::string csv = readFile(fx.path("fmT3Rng.csv"));
    if (csvLines < 0) {
        QVERIFY(!std::filesystem::exists(fx.path("fmT3Rng.csv").toStdString()));
    } else {
        QCOMPARE(static_cast<int>(std::count(csv.begin(), csv.end(), '\n')), csvLines);
        QVERIFY(csv.find(";5/3/2021;") != std::string::npos);
    }
}

QTEST_MAIN(FiscalPanelTest)
#include "test_fiscal_panel.moc"
