// Small helpers the goods page's files share.
#pragma once

#include <QString>
#include <QWidget>
#include <filesystem>
#include <initializer_list>
#include <vector>

#include "qt_text.h"

namespace goods {

using app::ToPath;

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
