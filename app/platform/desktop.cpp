#include "desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

namespace platform {

// A filter with no bar is taken as Qt's form and only split at ";;". Otherwise labels and patterns
// alternate: "Text|*.txt;*.log|All|*" gives "Text (*.txt *.log)" and "All (*)".
QStringList QtNameFilters(const QString& filter) {
    if (!filter.contains(QLatin1Char('|')))
        return filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Steps over whole pairs, so a last label with no patterns after it is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString label = parts[i].trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!p.trimmed().isEmpty()) patterns << p.trimmed();
        // Qt reads the patterns from the label's last parentheses.
        const QString tail =
            QStringLiteral("(") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
        // A label that already ends in its patterns stays as it is: "Text (*.txt)" with "*.txt"
        // does not become "Text (*.txt) (*.txt)".
        out << (label.endsWith(tail, Qt::CaseInsensitive) ? label
                                                          : label + QLatin1Char(' ') + tail);
    }
    return out;
}

std::optional<QString> Desktop::chooseFile(QWidget* parent, const FileRequest& r) {
    QFileDialog dialog(parent, r.title, r.folder.isEmpty() ? QDir::currentPath() : r.folder);
    dialog.setObjectName(r.objectName);
    // Qt's own dialog: its name filters follow the QDir filter below, without regard to case.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // AllDirs exempts folders from the name filters, so the user can still walk into a folder
    // whose name matches no pattern.
    dialog.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs);
    dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets a save name a file that does not exist yet; an open must pick one that does.
    dialog.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!r.askOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = QtNameFilters(r.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!r.proposed.isEmpty()) dialog.selectFile(r.proposed);
    runModal(dialog);
    // runModal returns nothing, so the outcome is read from the dialog, which must still exist
    // here.
    if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

bool QtDesktop::message(QWidget* parent, const MessageRequest& r) {
    QMessageBox box(parent);
    box.setWindowTitle(r.caption);
    box.setText(r.text);
    switch (r.kind) {
        case DlgKind::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case DlgKind::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case DlgKind::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case DlgKind::Confirmation:
        case DlgKind::YesNo:
            box.setIcon(QMessageBox::Question);
            break;
        case DlgKind::Plain:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    if (r.kind == DlgKind::Confirmation || r.kind == DlgKind::YesNo) {
        QPushButton* yes = box.addButton(r.yes, QMessageBox::YesRole);
        QPushButton* no = box.addButton(r.no, QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes;
    }
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == ok;
}

// The chooser hands over its choice in its dynamic property "chosenFolder". An accepted chooser
// without that property gives an empty string, not nullopt.
std::optional<QString> QtDesktop::chooseFolder(QWidget*, QDialog& chooser) {
    if (chooser.exec() != QDialog::Accepted) return std::nullopt;
    return chooser.property("chosenFolder").toString();
}

bool QtDesktop::choosePrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void QtDesktop::runModal(QDialog& box) {
    box.exec();
}

bool QtDesktop::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

void QtDesktop::beep(int, int) {
    // The desktop has one bell sound; pitch and length are the sound card's business.
    QApplication::beep();
}

bool ScriptedDesktop::message(QWidget*, const MessageRequest& request) {
    messages.append(request);
    return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
}

std::optional<QString> ScriptedDesktop::chooseFolder(QWidget*, QDialog& chooser) {
    folderStarts.append(chooser.property("chosenFolder").toString());
    return folders.isEmpty() ? std::nullopt : folders.takeFirst();
}

bool ScriptedDesktop::choosePrinter(QWidget*, QPrinter& printer) {
    // An empty queue and a queued nullopt both cancel, leaving the printer untouched.
    const std::optional<PrintAnswer> a = printers.isEmpty() ? std::nullopt : printers.takeFirst();
    if (!a) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(a->pdfFile);
    printer.setCopyCount(a->copies);
    return true;
}

std::optional<QString> ScriptedDesktop::chooseFile(QWidget*, const FileRequest& request) {
    fileRequests.append(request);
    return files.isEmpty() ? std::nullopt : files.takeFirst();
}

// Uses show instead of exec, so nothing waits for a user. onModal plays the user while the box is
// visible; a box it has accepted is already hidden, and the close then keeps that result.
void ScriptedDesktop::runModal(QDialog& box) {
    ++modalCount;
    box.show();
    if (onModal) onModal(box);
    box.close();
}

bool ScriptedDesktop::openUrl(const QUrl& url) {
    urls.append(url);
    return canOpenUrls;
}

void ScriptedDesktop::beep(int freq_hz, int ms) {
    beeps.append({freq_hz, ms});
}

}  // namespace platform
