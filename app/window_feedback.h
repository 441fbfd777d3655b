// The profile operations' feedback in the window: log lines through msg_put, error dialogs
// through DlgVM kind 1 alone.
#pragma once

#include <QString>

#include "page_host.h"
#include "profile_feedback.h"

namespace app {

class WindowFeedback : public profiles::Feedback {
  public:
    explicit WindowFeedback(PageHost& form) : form_(form) {}
    void Log(const std::string& line) override { form_.msg_put(QString::fromStdString(line)); }
    void ErrorDialog(const std::string& text) override {
        form_.DlgVM(1, QString::fromStdString(text));
    }

  private:
    PageHost& form_;
};

}  // namespace app
