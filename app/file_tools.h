// Two service tools of the window that no control or menu item reaches: the byte comparison of
// two files chosen in dialogs, with its gauge in the status bar, and the conversion of a
// monochrome bitmap into the register's logo text files (with its header display). They are
// here so that a control can be bound to them later.
#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string_view>

class QProgressBar;
class QTimer;

namespace app {

class TForm1;

class FileTools : public QObject {
    Q_OBJECT

  public:
    explicit FileTools(TForm1& form);

    // The message page comes to the front, the status bar is cleared, then Compare2Files.
    void Comparewith1Click();
    // Asks for two files and logs whether they are identical. The gauge shows the result for
    // half a second after the comparison (a timer hides it; nothing waits).
    void Compare2Files();
    // Converts a chosen bitmap: its ".ecr" file beside it, its ".dat" file in the working
    // folder.
    void SelectMonoBMP1Click();
    // Logs the header of a chosen bitmap.
    void S011Click();

    QProgressBar* gauge() const { return gauge_; }

  signals:
    void comparisonEnded();  // the gauge is hidden again

  private:
    std::optional<QString> chooseFile(const char* name, const QString& title,
                                      std::string_view filter);
    void showGauge();
    void endComparison();

    TForm1& form_;
    QProgressBar* gauge_ = nullptr;
    QTimer* hide_ = nullptr;  // ends a comparison half a second after its result
};

}  // namespace app
