// The goods page's file menus driven by name, over either host (the light one or the window):
// the host's fixture makes the page, this picks items and answers their file dialogs.
#pragma once

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QtTest>

#include <optional>

#include "goods_files_ui.h"
#include "goods_page.h"

namespace goods_test {

template <class Fx>
class FilesWindow {
  public:
    FilesWindow() : fx(false) {}

    // Picks the item by name with the file dialog answered by name (a path in the folder, or
    // an empty name, or nullopt to cancel), then waits for the file work.
    bool run(const char* item, std::optional<QString> answer) {
        if (answer && !answer->isEmpty()) answer = fx.path(*answer);
        fx.desktop.files << answer;
        QAction* a = fx.template child<QAction>(item);
        if (!a) {
            qWarning() << "no item" << item;
            return false;
        }
        a->trigger();
        return QTest::qWaitFor([this] { return !files->fileJobRunning(); }, 20000);
    }

    std::vector<goods::GoodsRecord> records() const { return page->table().Records(); }
    QStringList dialogs() const { return fx.dialogTexts(); }
    QString lastDialog() const { return dialogs().isEmpty() ? QString() : dialogs().last(); }
    void showAllColumns() {
        for (int c = 0; c < page->model().columnCount(); ++c)
            page->DBGrid1->setColumnHidden(c, false);
    }

    Fx fx;
    goods::GoodsPage* page = nullptr;
    goods::GoodsFilesUi* files = nullptr;
    QStringList popups;

  protected:
    // The page the host made, with its table connected and its menus' popups recorded.
    void attach(goods::GoodsPage* p, goods::GoodsFilesUi* f) {
        page = p;
        files = f;
        page->bt_dataonClick();
        files->hooks().popup = [this](QMenu& m) { popups << m.objectName(); };
    }
};

}  // namespace goods_test
