// The goods page on the light host: the page, its register transfers and its file menus built
// as the window builds them, the simulated register on COM1 (connected on request), scripted
// dialogs, and no main window.
#pragma once

#include <QtTest>
#include <string>
#include <vector>

#include "goods_files_ui.h"
#include "goods_page.h"
#include "goods_record.h"
#include "goods_transfers.h"
#include "light_host.h"
#include "messages.h"

namespace testing_goods {

class PageHostFixture : public testing_host::LightHost {
  public:
    explicit PageHostFixture(bool with_register = true, int baud = 0)
        : LightHost(with_register, baud) {
        page = show(new goods::GoodsPage(*this));
        transfers = new goods::GoodsTransfers(*this, *page);
        files = new goods::GoodsFilesUi(*this, *page);
    }

    // Connected to the register (when asked), the goods table open with `local` records, the
    // dialogs so far forgotten.
    void open(const std::vector<goods::GoodsRecord>& local = {}, bool connectLink = true) {
        if (connectLink && !connect()) QTest::qFail("no connection", __FILE__, __LINE__);
        page->bt_dataonClick();
        page->table().AppendRecords(local);
        desktop.messages.clear();
    }

    goods::GoodsPage* goodsPage() const { return page; }
    goods::GoodsTransfers* goodsTransfers() const { return transfers; }
    goods::GoodsFilesUi* goodsFiles() const { return files; }

    platform::ScriptedDesktop& desktop = scripted();
    goods::GoodsPage* page = nullptr;
    goods::GoodsTransfers* transfers = nullptr;
    goods::GoodsFilesUi* files = nullptr;
};

}  // namespace testing_goods
