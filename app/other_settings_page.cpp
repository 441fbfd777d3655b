#include "other_settings_page.h"

#include <QGroupBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "console_group.h"
#include "page_host.h"
#include "othersett_block.h"

namespace app {

OtherSettingsPage::OtherSettingsPage(PageHost& form, QWidget* parent) : BlockPage(form, parent) {
    setObjectName("othersettsheet");
    auto* v = new QVBoxLayout(this);
    v->addWidget(makeToolbar("OtherToolbar", "bt_getp7", "bt_putp7", "Button16", "bt_svPrf7",
                             "bt_ldPrf7", "Вибрати/Скасувати"));
    connect(child<QPushButton>("bt_getp7"), &QPushButton::clicked, this,
            &OtherSettingsPage::bt_getp7Click);
    connect(child<QPushButton>("bt_putp7"), &QPushButton::clicked, this,
            &OtherSettingsPage::bt_putp7Click);
    connect(child<QPushButton>("Button16"), &QPushButton::clicked, this,
            &OtherSettingsPage::Button16Click);
    // The block's body keeps its colours; its panel, the templates group and the console
    // take the window colour or the page colour, and the console follows the block.
    v->addWidget(makeBlock({"cb_othersetting", "gr_othersett", "gre_othersett",
                            "     Додаткові налаштування", "", false, false}),
                 1);
    QGroupBox* body = this->body("cb_othersetting");
    auto* bv = new QVBoxLayout(body);
    auto* block = new OtherSettBlock(*this, body);
    bv->addWidget(block);
    bv->addWidget(new ConsoleGroup(&form, body), 1);
    setOp("bt_rdslctdETCClick", [block] { return block->prepareRead(); });
    setOp("bt_wrslctdETCClick", [block] { return block->prepareWrite(); });
    setExtras("cb_othersetting", [this](bool on) {
        const QColor fill = PageLook::Fill(this, on);
        for (const char* name : {"pan_othersett", "BarcTemplates", "gr_interactmode"})
            if (auto* w = child<QWidget>(name)) PageLook::PaintFill(w, fill);
        if (auto* w = child<QWidget>("gr_interactmode")) w->setEnabled(on);
    });
    initialState();
    // The page exists with its behaviour but no operation shows it.
    setEnabled(false);
}

void OtherSettingsPage::cb_othersettingClick() {
    blockClicked("cb_othersetting");
}

void OtherSettingsPage::Button16Click() {
    toggleAll(false);
}

void OtherSettingsPage::bt_getp7Click() {
    // The read and write batches differ in the operation name alone; both address the block by its
    // check box name.
    BatchDef d;
    d.needPort = false;
    d.report = false;
    d.steps = {{"cb_othersetting", QString(), "bt_rdslctdETCClick"}};
    runBatch(d);
}

void OtherSettingsPage::bt_putp7Click() {
    BatchDef d;
    d.needPort = false;
    d.report = false;
    d.steps = {{"cb_othersetting", QString(), "bt_wrslctdETCClick"}};
    runBatch(d);
}

}  // namespace app
