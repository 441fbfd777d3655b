// The electronic journal on the reports page against the simulated register: the request
// through the journal dialog ("58" packets for the whole journal and for ranges), its display
// in the report grid, a stop in the middle of a long transfer, empty and failed transfers that
// never show an older "ej.bin", a fetch after every command that reads the register's status,
// and journal files opened from disk (damaged ones too, and a
// large one that is usable from its first screen on).
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>
#include <chrono>
#include <filesystem>

#include "ej_request.h"
#include "journal_grid_fill.h"
#include "journal_page_fixture.h"
#include "journal_render.h"
#include "result_codes.h"
#include "status_readers.h"
#include "window_messages.h"

using testing_app::fillJournal;
using testing_app::Fixture;
using testing_app::iniFor;
using testing_app::readFile;
using testing_app::writeFile;
using testing_reports::smallJournal;
using testing_reports::str;
using testing_reports::Views;

namespace {

QString W(texts::WMsg id) {
    return app::W(id);
}

QString codeText(int code) {
    return app::FromAnsi(ecr::ErrCodeToStr(code));
}

// How the user fills the journal dialog.
struct DialogInput {
    const char* range = "rbAll";  // rbAll, rbRcpts, rbRecords
    bool names = false;
    bool barcodes = false;
    bool receiptsOnly = false;
    int first = 0;
    int last = 0;
};

// Answers the journal dialog with input and "Виконати"; whether the dialog was still open
// afterwards (a refusal keeps it open) goes to *stayedOpen.
std::function<void(QDialog&)> answer(const DialogInput& in, bool* stayedOpen = nullptr) {
    return [in, stayedOpen](QDialog& d) {
        QVERIFY(d.objectName() == "EJ_flags");
        d.findChild<QRadioButton*>(in.range)->click();
        d.findChild<QCheckBox*>("cbName")->setChecked(in.names);
        d.findChild<QCheckBox*>("cbBarcode")->setChecked(in.barcodes);
        d.findChild<QCheckBox*>("cbRcptOnly")->setChecked(in.receiptsOnly);
        d.findChild<QSpinBox*>("SpinEdit1")->setValue(in.first);
        d.findChild<QSpinBox*>("SpinEdit2")->setValue(in.last);
        d.findChild<QPushButton*>("btExec")->click();
        if (stayedOpen) *stayedOpen = d.isVisible();
    };
}

// Picks file in the open dialog (or cancels it when file is empty).
std::function<void(QDialog&)> pick(const QString& file, QString* proposal = nullptr) {
    return [file, proposal](QDialog& d) {
        auto* fd = qobject_cast<QFileDialog*>(&d);
        QVERIFY(fd);
        if (proposal) *proposal = fd->selectedFiles().value(0);
        if (file.isEmpty()) return;
        fd->selectFile(file);
        static_cast<QDialog*>(fd)->accept();  // QFileDialog::accept, which checks the file
    };
}

// A journal of n sale records with names and barcodes (flags 60h), 38 bytes each.
std::string saleJournal(int n) {
    std::string out(1, '\x60');
    for (int i = 0; i < n; ++i) {
        out += std::string("\x00\xF0", 2);
        std::string p(36, '\0');
        p[0] = static_cast<char>(i & 0xFF);
        p[1] = static_cast<char>(i >> 8 & 0xFF);
        p.replace(24, 5, "Bread");
        out += p;
    }
    return out;
}

std::vector<std::string> rendered(const std::string& bytes) {
    reports::JournalLines lines;
    reports::RenderJournal(std::vector<uint8_t>(bytes.begin(), bytes.end()), {}, lines);
    std::vector<std::string> out;
    for (size_t i = 0; i < lines.size(); ++i) out.emplace_back(lines[i]);
    return out;
}

}  // namespace

class JournalViewTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }
    void init() { texts::SetActiveLang(texts::Lang::Ru); }
    void requestThroughTheDialog_data();
    void requestThroughTheDialog();
    void rangeOutOfOrderAndExitSendNothing();
    void stopInTheMiddleOfTheTransfer();
    void emptyOrFailedTransferNeverShowsTheOldFile_data();
    void emptyOrFailedTransferNeverShowsTheOldFile();
    void journalAfterAStatusRead_data();
    void journalAfterAStatusRead();
    void openingAFile();
    void damagedFiles_data();
    void damagedFiles();
    void largeJournalIsUsableFromTheFirstScreen();
    void gridLimitEndsTheFillWithAMessage();
    void anotherReportTakesTheGridFromARendering();
    void onTheReportsPage();
};

void JournalViewTest::requestThroughTheDialog_data() {
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("boxes");  // names 1, barcodes 2, receipts only 4
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QStringList>("lines");
    const QString sale = "F0;0;1;1.500;2;197121;4;12.50;3;";
    QTest::newRow("whole journal with names")
        << "rbAll" << 1 << 0 << 0 << QByteArray("58\x40", 3)
        << QStringList{"40; Flags(Hex)", "FA;0;5;", sale + "Bread;",
                       "F5;0;0;0; 01.01.2000;00:00:00;0;"};
    QTest::newRow("receipts 5 to 9")
        << "rbRcpts" << 0 << 5 << 9 << QByteArray("58\x01\x05\0\0\0\x09\0\0\0", 11)
        << QStringList{"1; Flags(Hex)", "FA;0;5;", sale};
    QTest::newRow("receipts only, receipts 5 to 9")
        << "rbRcpts" << 4 << 5 << 9 << QByteArray("58\x81\x05\0\0\0\x09\0\0\0", 11)
        << QStringList{"81; Flags(Hex)", "FA;0;5;", sale};
    QTest::newRow("records 1 to 3, every box")
        << "rbRecords" << 7 << 1 << 3 << QByteArray("58\xE2\x01\0\0\0\x03\0\0\0", 11)
        << QStringList{"E2; Flags(Hex)", "FA;0;5;", sale + "7;Bread;"};
}

void JournalViewTest::requestThroughTheDialog() {
    QFETCH(QString, range);
    QFETCH(int, boxes);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, lines);
    Fixture fx;
    smallJournal(fx.simulator->reg());
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    Views v(f);
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    const size_t before = fx.simulator->frames().size();

    const QByteArray name = range.toLatin1();
    DialogInput in;
    in.range = name.constData();
    in.names = boxes & 1;
    in.barcodes = boxes & 2;
    in.receiptsOnly = boxes & 4;
    in.first = first;
    in.last = last;
    fx.desktop.onModal = answer(in);
    v.journal->GetEJ1Click();
    QVERIFY(v.journal->fetching());
    QVERIFY(fx.idle());
    QTRY_VERIFY(!v.journal->rendering());
    QVERIFY2(fx.desktop.messages.isEmpty(), qPrintable(fx.dialogTexts().join(" | ")));

    // The request goes out as the dialog built it, then the register's status is read.
    const auto frames = fx.simulator->frames();
    QCOMPARE(frames.size(), before + 2);
    QCOMPARE(QByteArray::fromStdString(str(frames[before])), payload);
    QVERIFY(str(frames[before + 1]) != str(frames[before]));
    // The journal's lines numbered from 1 under the two titles, and the file beside them.
    QCOMPARE(v.grid.cell(0, 0), std::string_view(" #"));
    QCOMPARE(QString::fromUtf8(v.grid.cell(1, 0)), W(texts::WMsg::EjGridTitle));
    std::vector<std::string> numbers;
    for (int i = 1; i <= lines.size(); ++i) numbers.push_back(std::to_string(i));
    QCOMPARE(v.column(0), numbers);
    QStringList shown;
    for (const auto& l : v.column(1)) shown << QString::fromStdString(l);
    QCOMPARE(shown, lines);
    QVERIFY(v.fitted(1));
    QCOMPARE(v.journal->request().rangeMode, std::to_string(static_cast<uint8_t>(payload[2])));
    QVERIFY(!readFile(fx.path("ej.bin")).empty());
    QVERIFY(f.statusText(0).startsWith(W(texts::WMsg::EjBytesReceived).arg("")));

    // The next "Відкрити  EJ" asks for a file again.
    const int modals = fx.desktop.modalCount;
    fx.desktop.onModal = pick({});
    v.journal->OpenEJ1Click();
    QCOMPARE(fx.desktop.modalCount, modals + 1);
}

void JournalViewTest::rangeOutOfOrderAndExitSendNothing() {
    Fixture fx;
    smallJournal(fx.simulator->reg());
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    Views v(f);
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    const size_t before = fx.simulator->frames().size();

    // Receipts 9 to 5: refused in the dialog, which stays open; left as it is, it is cancelled.
    bool stayedOpen = false;
    DialogInput in;
    in.range = "rbRcpts";
    in.first = 9;
    in.last = 5;
    fx.desktop.onModal = answer(in, &stayedOpen);
    v.journal->GetEJ1Click();
    QVERIFY(stayedOpen);
    QCOMPARE(fx.dialogTexts(), QStringList{W(texts::WMsg::RangeStartAfterEnd)});
    QVERIFY(!v.journal->request().ok);
    QVERIFY(!f.jobRunning());

    // "Вихід": nothing is sent, and the status is not read.
    fx.desktop.onModal = [](QDialog& d) {
        d.findChild<QRadioButton*>("rbRecords")->click();
        d.findChild<QPushButton*>("btExit")->click();
    };
    v.journal->GetEJ1Click();
    QVERIFY(!v.journal->request().ok);
    QVERIFY(!f.jobRunning());
    QCOMPARE(fx.simulator->frames().size(), before);
}

void JournalViewTest::stopInTheMiddleOfTheTransfer() {
    Fixture fx(true, 115200);
    fillJournal(fx.simulator->reg(), 64 * 1024);  // about 6 s of line time
    writeFile(fx.path("ej.bin"), std::string("\x60\x00\xF4", 3));
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    Views v(f);
    f.bt_ConncktClick();
    QVERIFY(fx.idle());

    fx.desktop.onModal = answer({"rbAll", true, true});
    v.journal->GetEJ1Click();
    QVERIFY(v.journal->stopButton()->isEnabled());
    QVERIFY(fx.simulator->waitAcks(3, std::chrono::seconds(5)));
    // The bytes received so far are shown while the transfer runs.
    QTRY_VERIFY(f.statusText(0).startsWith(W(texts::WMsg::EjBytesReceived).arg("")) &&
                f.statusText(0) != W(texts::WMsg::EjBytesReceived).arg(0));
    QVERIFY(f.jobRunning());
    const auto t0 = std::chrono::steady_clock::now();
    v.journal->stopButton()->click();
    QVERIFY2(fx.idle(1500), "the transfer did not end between packets");
    QVERIFY(std::chrono::steady_clock::now() - t0 < std::chrono::milliseconds(1500));
    // Stopped, not failed: a log line, no dialog, no status read, nothing shown.
    QVERIFY(fx.desktop.messages.isEmpty());
    QCOMPARE(f.logLines().last(), codeText(314));
    QVERIFY(!v.journal->rendering());
    QVERIFY(!v.journal->stopButton()->isEnabled());
    QCOMPARE(v.grid.rowCount(), 2);
    QCOMPARE(v.grid.cell(1, 1), std::string_view());
    // The older file is left as it was and is not taken for the answer.
    QCOMPARE(readFile(fx.path("ej.bin")), std::string("\x60\x00\xF4", 3));
}

void JournalViewTest::emptyOrFailedTransferNeverShowsTheOldFile_data() {
    QTest::addColumn<bool>("refused");
    QTest::newRow("no records") << false;
    QTest::newRow("refused by the register") << true;
}

void JournalViewTest::emptyOrFailedTransferNeverShowsTheOldFile() {
    QFETCH(bool, refused);
    Fixture fx;
    if (refused) smallJournal(fx.simulator->reg());
    const std::string old("\x60\x00\xF4", 3);
    writeFile(fx.path("ej.bin"), old);
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    Views v(f);
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    v.grid.setCell(1, 1, "shown before");
    if (refused) fx.simulator->setFault(sim::Fault::nak(55));

    fx.desktop.onModal = answer({});
    v.journal->GetEJ1Click();
    QVERIFY(fx.idle());
    QVERIFY(!v.journal->rendering());
    for (int r = 0; r < v.grid.rowCount(); ++r)
        QVERIFY(v.grid.cell(1, r).find("Flags") == std::string_view::npos);
    if (refused) {
        // The error; the file on disk stays what it was, the grid too.
        QCOMPARE(fx.dialogTexts(), QStringList{codeText(55)});
        QCOMPARE(readFile(fx.path("ej.bin")), old);
        QCOMPARE(v.grid.cell(1, 1), std::string_view("shown before"));
    } else {
        // Nothing to show: the grid is emptied and the older file goes.
        QVERIFY(fx.desktop.messages.isEmpty());
        QVERIFY(f.logLines().contains(W(texts::WMsg::EjJournal) + " ej.bin - " +
                                      W(texts::WMsg::RpNoData)));
        QCOMPARE(v.grid.cell(1, 1), std::string_view());
        QVERIFY(!std::filesystem::exists(fx.path("ej.bin").toStdString()));
    }
}

void JournalViewTest::journalAfterAStatusRead_data() {
    QTest::addColumn<int>("reader");
    const auto readers = testing_app::statusReaders();
    for (size_t i = 0; i < readers.size(); ++i)
        QTest::newRow(readers[i].name) << static_cast<int>(i);
}

// The status commands leave the link's keep-data switch set otherwise; the fetch that follows
// still shows the journal and keeps the file it wrote.
void JournalViewTest::journalAfterAStatusRead() {
    QFETCH(int, reader);
    Fixture fx;
    smallJournal(fx.simulator->reg());
    auto& f = fx.openWith(iniFor(fx.device(), ""));
    Views v(f);
    f.bt_ConncktClick();
    QVERIFY(fx.idle());
    testing_app::readStatus(fx, testing_app::statusReaders()[static_cast<size_t>(reader)]);
    if (QTest::currentTestFailed()) return;
    v.grid.clear();
    const int logged = static_cast<int>(f.logLines().size());

    fx.desktop.onModal = answer({"rbAll", true});
    fx.child<QAction>("GetEJ1")->trigger();
    QVERIFY(fx.idle());
    QTRY_VERIFY(!v.journal->rendering());
    QVERIFY2(fx.desktop.messages.isEmpty(), qPrintable(fx.dialogTexts().join(" | ")));
    const std::vector<std::string> journal{"40; Flags(Hex)", "FA;0;5;",
                                           "F0;0;1;1.500;2;197121;4;12.50;3;Bread;",
                                           "F5;0;0;0; 01.01.2000;00:00:00;0;"};
    QCOMPARE(v.column(1), journal);
    QCOMPARE(rendered(readFile(fx.path("ej.bin"))), journal);
    const QString noData = W(texts::WMsg::EjJournal) + " ej.bin - " + W(texts::WMsg::RpNoData);
    QVERIFY(!f.logLines().mid(logged).contains(noData));
}

void JournalViewTest::openingAFile() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", ""));
    Views v(f);

    // No "ej.bin" in the working folder: a message, and no file dialog.
    v.journal->OpenEJ1Click();
    QCOMPARE(fx.desktop.modalCount, 0);
    QCOMPARE(f.logLines().last(),
             W(texts::WMsg::EjJournal) + " ej.bin - " + W(texts::WMsg::FileNotFound));

    const std::string bytes = std::string("\x00", 1) + std::string("\x7F\xF9\x05\x00", 4);
    writeFile(fx.path("ej.bin"), std::string("\x60", 1));
    writeFile(fx.path("ej_day.bin"), bytes);
    v.grid.setCell(1, 1, "kept");

    // Cancelled: the error of code 314, the grid as it was; the dialog proposes "ej.bin".
    QString proposal;
    fx.desktop.onModal = pick({}, &proposal);
    v.journal->OpenEJ1Click();
    QCOMPARE(QFileInfo(proposal).fileName(), QString("ej.bin"));
    QCOMPARE(fx.dialogTexts(), QStringList{codeText(314)});
    QCOMPARE(v.grid.cell(1, 1), std::string_view("kept"));

    // A file chosen: its lines under the titles; the next dialog proposes that file.
    fx.desktop.onModal = pick(fx.path("ej_day.bin"));
    v.journal->OpenEJ1Click();
    QTRY_VERIFY(!v.journal->rendering());
    QCOMPARE(v.column(1), (std::vector<std::string>{"0; Flags(Hex)", "F9;7F;5;"}));
    QCOMPARE(v.grid.cell(0, 0), std::string_view(" #"));
    QCOMPARE(v.journal->lastFile(), QFileInfo(fx.path("ej_day.bin")).absoluteFilePath());

    // "Ел.Журнал" from the report-files menu: the same lines without titles.
    v.grid.clear();
    fx.desktop.onModal = pick(fx.path("ej_day.bin"), &proposal);
    v.journal->viewItem()->trigger();
    QTRY_VERIFY(!v.journal->rendering());
    QCOMPARE(QFileInfo(proposal).fileName(), QString("ej_day.bin"));
    QCOMPARE(v.column(1), (std::vector<std::string>{"0; Flags(Hex)", "F9;7F;5;"}));
    QCOMPARE(v.grid.cell(0, 0), std::string_view());
    QCOMPARE(v.grid.cell(1, 0), std::string_view());
    QCOMPARE(fx.desktop.messages.size(), 1);
}

void JournalViewTest::damagedFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("beeps");
    const QByteArray sale(
        "\x00\xF0"
        "0123456789abcdef",
        18);
    QTest::newRow("empty") << QByteArray() << 0 << 0;
    QTest::newRow("last record cut short")
        << QByteArray("\x00", 1) + sale + sale.left(10) << 2 << 0;
    QByteArray unknown("\x00", 1);
    unknown += sale;
    for (int i = 0; i < 40; ++i) unknown += QByteArray("\x7E\xFA", 2);
    QTest::newRow("a run of unknown records") << unknown << 2 + 16 << 1;
}

void JournalViewTest::damagedFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, rows);
    QFETCH(int, beeps);
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", ""));
    Views v(f);
    writeFile(fx.path("ej.bin"), bytes.toStdString());
    fx.desktop.onModal = pick(fx.path("ej.bin"));
    v.journal->OpenEJ1Click();
    QTRY_VERIFY(!v.journal->rendering());
    // What was whole is shown, and a dialog says why the rest is not.
    QCOMPARE(static_cast<int>(v.column(1).size()), rows);
    const std::vector<std::string> whole = rendered(bytes.toStdString());
    QCOMPARE(v.column(1), whole);
    reports::JournalLines lines;
    const auto status =
        reports::RenderJournal(std::vector<uint8_t>(bytes.begin(), bytes.end()), {}, lines);
    QVERIFY(status.end != reports::JournalEnd::Complete);
    QCOMPARE(fx.dialogTexts(), QStringList{QString::fromStdString(status.message)});
    QCOMPARE(static_cast<int>(fx.desktop.beeps.size()), beeps);
}

void JournalViewTest::largeJournalIsUsableFromTheFirstScreen() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", ""));
    Views v(f);
    const int records = 150000;  // about 5.7 MB
    const std::string bytes = saleJournal(records);
    writeFile(fx.path("ej.bin"), bytes);
    fx.desktop.onModal = pick(fx.path("ej.bin"));
    v.journal->OpenEJ1Click();
    // The first screen is in the grid and the view was told; the rest is still to come.
    QVERIFY(v.journal->rendering());
    QVERIFY(v.grid.rowCount() >= static_cast<int>(reports::JournalGridFill::kFirstLines));
    QVERIFY(v.grid.rowCount() < records);
    QCOMPARE(v.resets, 1);
    QCOMPARE(v.grid.cell(1, 1), std::string_view("60; Flags(Hex)"));
    QVERIFY(v.journal->stopButton()->isEnabled());
    // The window keeps working between slices; the grid grows until the journal is whole.
    int timerRuns = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++timerRuns; });
    ticker.start(1);
    QTRY_VERIFY_WITH_TIMEOUT(!v.journal->rendering(), 30000);
    QVERIFY(timerRuns > 1);
    QCOMPARE(v.grid.rowCount(), records + 3);  // titles, the flags line, records, empty row
    QCOMPARE(v.grid.cell(0, records + 1), std::string_view(std::to_string(records + 1)));
    QVERIFY(v.resets > 2);
    QVERIFY(v.fitted(1));
    QVERIFY(fx.desktop.messages.isEmpty());
}

void JournalViewTest::anotherReportTakesTheGridFromARendering() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", ""));
    Views v(f);
    writeFile(fx.path("ej.bin"), saleJournal(150000));
    writeFile(fx.path("fmtbl33_1.bin"), std::string(264, '\0'));
    fx.desktop.onModal = pick(fx.path("ej.bin"));
    v.journal->OpenEJ1Click();
    QVERIFY(v.journal->rendering());
    // The daily records take the grid: the journal stops where it stands and adds nothing.
    fx.desktop.onModal = pick(fx.path("fmtbl33_1.bin"));
    QMetaObject::invokeMethod(v.fiscal, [&] { v.fiscal->bt_rdfmtbl3Click(); });
    QTRY_COMPARE(v.grid.colCount(), 35);
    QVERIFY(!v.journal->rendering());
    QVERIFY(!v.journal->stopButton()->isEnabled());
    QTest::qWait(50);
    QCOMPARE(v.grid.rowCount(), 3);
    QCOMPARE(v.grid.cell(1, 0), std::string_view("Запись номер"));

    // A grid cleared behind its back (the grid tools): the rendering ends at its next slice.
    fx.desktop.onModal = pick(fx.path("ej.bin"));
    v.journal->OpenEJ1Click();
    QVERIFY(v.journal->rendering());
    v.grid.clear();
    QTRY_VERIFY(!v.journal->rendering());
    QCOMPARE(v.grid.rowCount(), 2);
    QVERIFY(!v.journal->stopButton()->isEnabled());
}

void JournalViewTest::gridLimitEndsTheFillWithAMessage() {
    QCOMPARE(reports::JournalGridFill::kMaxGridBytes, std::size_t{256} << 20);
    // Empty records, the smallest there are: each costs the grid a row of its own.
    const int records = 200000;
    std::string bytes(1, '\0');
    for (int i = 0; i < records; ++i) bytes += std::string("\x00\xF4", 2);
    reports::ReportGrid grid;
    reports::GridHost host;
    host.grid = &grid;
    reports::JournalGridFill fill;
    const std::size_t limit = std::size_t{1} << 20;
    fill.setMaxGridBytes(limit);
    bool finished = false;
    reports::JournalStatus status;
    fill.start(host, std::vector<uint8_t>(bytes.begin(), bytes.end()), {}, true, {},
               [&](const reports::JournalStatus& s) {
                   finished = true;
                   status = s;
               });
    QTRY_VERIFY_WITH_TIMEOUT(finished, 30000);
    QVERIFY(!fill.running());
    QCOMPARE(status.end, reports::JournalEnd::GridFull);
    QCOMPARE(status.code(), 304);
    // Past the limit by one batch of lines at most, far short of the file.
    QVERIFY(fill.gridBytes() >= limit);
    QVERIFY(fill.gridBytes() < limit + 1024 * 64);
    const int lines = grid.rowCount() - 2;  // the titles and the empty row
    QVERIFY(lines < records / 4);
    QCOMPARE(static_cast<int>(status.lines), lines);
    QCOMPARE(status.records + 1, status.lines);
    QCOMPARE(status.offset, 1 + 2 * status.records);
    QCOMPARE(grid.cell(1, lines), std::string_view("F4;0;"));
    const std::string expected =
        "Журнал показан не полностью: таблица заполнена (предел 1 МБ), показано строк: " +
        std::to_string(lines) + ", записей: " + std::to_string(status.records) +
        ", байт: " + std::to_string(status.offset) + " из " + std::to_string(bytes.size());
    QCOMPARE(status.message, expected);

    // The same file under the usual limit renders whole.
    reports::JournalGridFill plain;
    finished = false;
    plain.start(host, std::vector<uint8_t>(bytes.begin(), bytes.end()), {}, true, {},
                [&](const reports::JournalStatus& s) {
                    finished = true;
                    status = s;
                });
    QTRY_VERIFY_WITH_TIMEOUT(finished, 30000);
    QCOMPARE(status.end, reports::JournalEnd::Complete);
    QCOMPARE(grid.rowCount(), records + 3);
}

void JournalViewTest::onTheReportsPage() {
    Fixture fx(false);
    auto& f = fx.openWith(iniFor("/dev/x", ""));
    Views v(f);
    auto* panReports = fx.child<QWidget>("pan_reports");
    auto* panFisc = fx.child<QWidget>("Pan_fiscreports");
    auto* group = fx.child<QGroupBox>("GroupBox15");
    // gtEJ in the report panel opens the journal popup; the block's box switches it.
    QPushButton* gtEJ = v.journal->gtEJ();
    QVERIFY(panReports->isAncestorOf(gtEJ));
    QCOMPARE(gtEJ->text(), QString("X10"));
    gtEJ->click();
    QCOMPARE(v.popups, QStringList{"mn_gtopnEJ"});
    QMenu* popup = v.journal->popup();
    QCOMPARE(popup->actions().size(), 2);
    QCOMPARE(popup->actions()[0]->objectName(), QString("GetEJ1"));
    QCOMPARE(popup->actions()[1]->objectName(), QString("OpenEJ1"));
    fx.child<QCheckBox>("cb_Reprt")->setChecked(false);
    QVERIFY(!gtEJ->isEnabled());
    QVERIFY(!fx.child<QPushButton>("bt_701")->isEnabled());
    fx.child<QCheckBox>("cb_Reprt")->setChecked(true);
    QVERIFY(gtEJ->isEnabled());
    // The journal's stop lies outside the report panel, which rests while a job runs.
    QVERIFY(!panReports->isAncestorOf(v.journal->stopButton()));
    QVERIFY(group->isAncestorOf(v.journal->stopButton()));

    // The fiscal-memory switch: its panel with the reports and the daily records, no caption.
    auto* rb = fx.child<QRadioButton>("rb_fisc_rep");
    QCOMPARE(rb->toolTip(), QString(" Fiscal  reports: read or  select and print on ECR"));
    rb->click();
    QVERIFY(!panFisc->isHidden());
    QVERIFY(panReports->isHidden());
    QCOMPARE(group->title(), QString());
    QVERIFY(panFisc->isAncestorOf(v.fiscal));
    for (const char* name :
         {"bt_701", "Bt_702", "bt_703", "bt_704", "bt_705", "DateTimePicker2", "DateTimePicker4",
          "DateTimePicker5", "DateTimePicker6", "SpinEdit1", "SpinEdit2", "SpinEdit3", "SpinEdit4",
          "fiscrepnum", "bt_f3", "bt_rdfmtbl3", "FmAccessCode"})
        QVERIFY2(panFisc->isAncestorOf(fx.child<QWidget>(name)), name);
    fx.child<QRadioButton>("rb_x_rep")->click();
    QVERIFY(panFisc->isHidden());

    // The grid tools take the grid from a journal still being rendered.
    writeFile(fx.path("ej.bin"), saleJournal(150000));
    fx.desktop.onModal = pick(fx.path("ej.bin"));
    v.journal->OpenEJ1Click();
    QVERIFY(v.journal->rendering());
    v.page.bt_clrRepClick();
    QVERIFY(!v.journal->rendering());
    QVERIFY(!v.journal->stopButton()->isEnabled());
    QTest::qWait(50);
    QCOMPARE(v.grid.rowCount(), 2);
}

QTEST_MAIN(JournalViewTest)
#include "test_journal_view.moc"
