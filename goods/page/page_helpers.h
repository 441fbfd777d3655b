// Small helpers the goods page's files share.
#pragma once

#include <QFile>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <initializer_list>
#include <vector>

namespace goods {

// A file name of the window as a path of this system.
inline std::filesystem::path ToPath(const QString& name) {
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

// Hides the widgets until the command in between ends, however it ends.
class HiddenWhile {
  public:
    explicit HiddenWhile(std::initializer_list<QWidget*> widgets) : widgets_(widgets) {
        for (QWidget* w : widgets_) w->hide();
    }
    ~HiddenWhile() {
        for (QWidget* w : widgets_) w->show();
    }
    HiddenWhile(const HiddenWhile&) = delete;
    HiddenWhile& operator=(const HiddenWhile&) = delete;

  private:
    std::vector<QWidget*> widgets_;
};

}  // namespace goods
