// What the window asks of the desktop: message boxes, the folder chooser, the open and save
// file dialogs, the print dialog, modal boxes, opening folders and web addresses, beeps. The window
// talks only to this interface; QtDesktop is the real one, ScriptedDesktop answers from a script
// for tests.
#pragma once

#include <QDialog>
#include <QList>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace platform {

// The five kinds of message dialogs, and the plain confirmation box (the question alone, with
// Yes and No buttons).
enum class DlgKind {
    Warning = 0,
    Error = 1,
    Information = 2,
    Confirmation = 3,
    Plain = 4,
    YesNo = 5
};

struct MessageRequest {
    DlgKind kind = DlgKind::Plain;
    QString caption;
    QString text;
    QString yes;  // confirmation buttons
    QString no;
};

// An open or save file dialog.
struct FileRequest {
    bool save = false;   // false: an existing file to open
    QString objectName;  // the dialog's name
    QString title;
    // "label|patterns|label|patterns" (patterns separated by ";"), or Qt's form
    // "label (patterns);;label (patterns)". Patterns match names in any case.
    QString filter;
    QString folder;            // where the dialog starts; empty: the current folder
    QString proposed;          // the file name it proposes
    bool askOverwrite = true;  // a save dialog asks before it names an existing file
};

// The dialog's name filters in Qt's form ("label (patterns)"), from either form of filter.
QStringList QtNameFilters(const QString& filter);

class Desktop {
  public:
    virtual ~Desktop() = default;
    // True for OK, and for the yes button of a confirmation; false when the box is closed.
    virtual bool message(QWidget* parent, const MessageRequest& request) = 0;
    // The folder chooser; nothing when cancelled.
    virtual std::optional<QString> chooseFolder(QWidget* parent, QDialog& chooser) = 0;
    // The print dialog on printer; false when cancelled.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer) = 0;
    // The file dialog; the chosen file, nothing when cancelled. By default a Qt file dialog
    // shown through runModal.
    virtual std::optional<QString> chooseFile(QWidget* parent, const FileRequest& request);
    // Shows a box modally until it closes.
    virtual void runModal(QDialog& box) = 0;
    // False when nothing on the desktop could open it (no file manager, no browser).
    virtual bool openUrl(const QUrl& url) = 0;
    virtual void beep(int freq_hz, int ms) = 0;
};

class QtDesktop : public Desktop {
  public:
    bool message(QWidget* parent, const MessageRequest& request) override;
    std::optional<QString> chooseFolder(QWidget* parent, QDialog& chooser) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer) override;
    void runModal(QDialog& box) override;
    bool openUrl(const QUrl& url) override;
    void beep(int freq_hz, int ms) override;
};

// Answers in the order queued; with nothing queued a message box answers defaultAnswer, the
// folder chooser and the print dialog cancel. Every request is recorded.
class ScriptedDesktop : public Desktop {
  public:
    bool message(QWidget* parent, const MessageRequest& request) override;
    std::optional<QString> chooseFolder(QWidget* parent, QDialog& chooser) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer) override;
    // Answers from files; with nothing queued the dialog is cancelled.
    std::optional<QString> chooseFile(QWidget* parent, const FileRequest& request) override;
    void runModal(QDialog& box) override;
    bool openUrl(const QUrl& url) override;
    void beep(int freq_hz, int ms) override;

    QList<bool> answers;
    bool defaultAnswer = true;
    QList<std::optional<QString>> folders;
    QStringList folderStarts;  // the folder each chooser showed when it was asked
    // File dialog answers: a file name (an empty one as the user leaves the name empty), or
    // cancel (nullopt).
    QList<std::optional<QString>> files;
    QList<FileRequest> fileRequests;
    bool canOpenUrls = true;
    // A print dialog answer: the PDF file to print to and the copies, or cancel (nullopt).
    struct PrintAnswer {
        QString pdfFile;
        int copies = 1;
    };
    QList<std::optional<PrintAnswer>> printers;
    // Called with every modal box while it is shown; the box closes afterwards.
    std::function<void(QDialog&)> onModal;

    QList<MessageRequest> messages;
    QList<QUrl> urls;
    QList<std::pair<int, int>> beeps;
    int modalCount = 0;
};

}  // namespace platform
