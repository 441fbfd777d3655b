#include "desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

namespace platform {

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
            box.setIcon(QMessageBox::Question);
            break;
        case DlgKind::Plain:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    if (r.kind == DlgKind::Confirmation) {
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
    const std::optional<PrintAnswer> a = printers.isEmpty() ? std::nullopt : printers.takeFirst();
    if (!a) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(a->pdfFile);
    printer.setCopyCount(a->copies);
    return true;
}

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
