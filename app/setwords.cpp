// The start-up texts: captions, hints and placeholders that the build's message table gives
// to the window's controls. Controls not named here keep their design captions in both builds;
// a row whose control does not exist (yet) is skipped.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <initializer_list>
#include <variant>

#include "setwords.h"

#include "main_form.h"

namespace app {

using texts::WMsg;

namespace {

using Prop = StartupProp;

// A text: table texts and literals joined in order.
using Piece = std::variant<WMsg, const char*>;

// One text for one property of one control. A control that gets both a caption and a hint takes
// two rows, as lb_72hours does. Rows are applied in table order, so if a name and property stood
// twice the later row would win.
struct Row {
    const char* name;
    Prop prop;
    // An initializer_list only points at its elements. For kRows the arrays behind the lists live
    // as long as the table, because its rows are initialised directly from braces. Copying a Row
    // copies the pointer alone, so a Row built in a function and returned would point at an array
    // that is gone.
    std::initializer_list<Piece> text;
};

// Joins the pieces with nothing between them, so spaces and punctuation have to come from the
// literals. The hint of cb_X2, for example, becomes W(Report) + " X2, " + W(IfTicked) + ", " +
// W(HasData).
QString compose(std::initializer_list<Piece> pieces) {
    QString out;
    for (const Piece& p : pieces) {
        // get_if gives null when the piece holds a literal, and with two alternatives the std::get
        // of the other branch then matches. W is called here, on each compose, and not while kRows
        // is initialised: the static table holds just the ids.
        if (const WMsg* id = std::get_if<WMsg>(&p))
            out += W(*id);
        else
            out += QString::fromUtf8(std::get<const char*>(p));
    }
    return out;
}

// In the order the texts are applied. Later pages add the rows of their controls here.
const Row kRows[] = {
    // Status block of the reports page; the VAT group of the settings page.
    {"lb_ecrblckd", Prop::Caption, {WMsg::Blocked, ":"}},
    {"lb_72hours", Prop::Caption, {WMsg::Hours72, " !"}},
    {"lb_72hours", Prop::Hint, {WMsg::Hours72Hint}},
    {"lb_personalization", Prop::Caption, {WMsg::Personalization, " !"}},
    {"lb_personalization", Prop::Hint, {WMsg::PersonalizationHint}},
    {"gr_tax", Prop::Hint, {WMsg::SetVatReadOnly}},
    // Goods page (the grid's column titles come from the table through the grid's model).
    {"bt_mkorputbindata", Prop::Hint, {WMsg::GdsBinDataHint, "\n\r", WMsg::GdsBinDataHint2}},
    {"pan_filter", Prop::Hint, {WMsg::GdsFilter}},
    {"filterstr", Prop::Placeholder, {WMsg::GdsFilterPlace}},
    {"cboxFunclist", Prop::Placeholder, {WMsg::GdsFuncListPlace}},
    {"cboxFunclist", Prop::Hint, {WMsg::GdsFuncListHint}},
    {"cboxFieldList", Prop::Placeholder, {WMsg::GdsFieldListPlace}},
    {"cboxFieldList", Prop::Hint, {WMsg::GdsFieldListHint}},
    {"cbfltronoff", Prop::Hint, {WMsg::GdsFilterSwitch}},
    {"lbFltronoff", Prop::Caption, {WMsg::GdsFilterSwitch}},
    {"rb_codeNum", Prop::Caption, {WMsg::GdsModeCode}},
    {"rb_total", Prop::Caption, {WMsg::GdsModeTotal}},
    {"rb_barcode", Prop::Caption, {WMsg::GdsModeBarcode}},
    {"rb_coderange", Prop::Caption, {WMsg::GdsModeRange}},
    {"bt_filter", Prop::Caption, {WMsg::GdsFilter}},
    {"bt_dataon", Prop::Hint, {WMsg::GdsConnectHint}},
    {"bt_DataOff", Prop::Hint, {WMsg::GdsDisconnectHint}},
    {"bt_loadtodbfrom", Prop::Hint, {WMsg::GdsLoadFromHint}},
    {"bt_putqty", Prop::Hint, {WMsg::GdsPutQtyHint}},
    {"bt_combGet", Prop::Hint, {WMsg::GdsCombGetHint}},
    {"bt_combPut", Prop::Hint, {WMsg::GdsCombPutHint}},
    // Departments.
    {"bt_departmclr", Prop::Caption, {WMsg::SetClear}},
    // Pages.
    {"ConnctECRInfSheet", Prop::Caption, {WMsg::PageConnection}},
    {"SettSheet", Prop::Caption, {WMsg::PageSettings}},
    {"DBsheet", Prop::Caption, {WMsg::PageGoods}},
    {"rcptsheet", Prop::Caption, {WMsg::PageReceipt}},
    {"Repssheet", Prop::Caption, {WMsg::PageReports}},
    {"ViewSheet", Prop::Caption, {WMsg::PageMessages}},
    {"othersettsheet", Prop::Caption, {WMsg::PageAdditional}},
    // Connection group.
    {"CfgOK", Prop::Caption, {WMsg::SaveSettings}},
    {"CfgOK", Prop::Hint, {WMsg::SaveSettingsHint}},
    {"bt_Connckt", Prop::Caption, {WMsg::Connect}},
    {"bt_Discnct", Prop::Caption, {WMsg::Disconnect}},
    {"ConnSet", Prop::Caption, {WMsg::ConnectionGroup}},
    {"bt_detailset", Prop::Caption, {WMsg::Details}},
    {"lbSelEcrmod", Prop::Caption, {WMsg::EcrModelLabel}},
    {"Lbinterfconn", Prop::Caption, {WMsg::InterfaceLabel}},
    {"lbParity", Prop::Caption, {WMsg::ParityLabel}},
    {"lbByteSize", Prop::Caption, {WMsg::DataBitsLabel}},
    {"lbStopBits", Prop::Caption, {WMsg::StopBitsLabel}},
    // Reports page: the report block.
    {"GroupBox15", Prop::Caption, {""}},
    {"lb_xrep", Prop::Caption, {WMsg::RpXReports}},
    {"lb_fiscrep", Prop::Caption, {WMsg::RpFiscReports}},
    {"lb_goodsrep", Prop::Caption, {WMsg::RpGoodsReports}},
    // Status block: the report and shift boxes.
    {"cb_X2", Prop::Hint, {WMsg::Report, " X2, ", WMsg::IfTicked, ", ", WMsg::HasData}},
    {"cb_X3", Prop::Hint, {WMsg::Report, " X3, ", WMsg::IfTicked, ", ", WMsg::HasData}},
    {"cb_X5", Prop::Hint, {WMsg::Report, " X5, ", WMsg::IfTicked, ", ", WMsg::HasData}},
    {"cb_X6", Prop::Hint, {WMsg::Report, " X6, ", WMsg::IfTicked, ", ", WMsg::HasData}},
    {"cb_shift23", Prop::Hint, {WMsg::Shift23, ", ", WMsg::IfTicked}},
    {"cb_shift24", Prop::Hint, {WMsg::Shift24, ", ", WMsg::IfTicked}},
    // Device information.
    {"lbModel", Prop::Caption, {WMsg::LbModel}},
    {"lbSoftVers", Prop::Caption, {WMsg::LbSoftVersion}},
    {"lbSerNum", Prop::Caption, {WMsg::LbSerNum}},
    {"lbManufDate", Prop::Caption, {WMsg::LbManufDate}},
    {"lbMbSerNum", Prop::Caption, {WMsg::LbBoardSerNum}},
    {"lbRegDat", Prop::Caption, {WMsg::LbFiscDate}},
    {"lbRegFNum", Prop::Caption, {WMsg::LbFiscNumber}},
    {"lbObjNumber", Prop::Caption, {""}},
    {"lbDevNum", Prop::Caption, {WMsg::LbDevNum}},
    {"lbCurDat", Prop::Caption, {WMsg::LbCurDate}},
    {"lbCurTim", Prop::Caption, {WMsg::LbCurTime}},
    {"lbLastZRepDate", Prop::Caption, {WMsg::LbLastZDate}},
    {"lbNumZRep", Prop::Caption, {WMsg::LbNumZRep}},
    {"lbNumTaxRateCh", Prop::Caption, {WMsg::LbNumTaxChanges}},
    {"lbNumResets", Prop::Caption, {WMsg::LbNumResets}},
    {"lb_L16", Prop::Caption, {""}},
    {"lb_L17", Prop::Caption, {""}},
    {"lb_L18", Prop::Caption, {""}},
    {"lbServDate", Prop::Caption, {WMsg::LbServiceDate}},
    {"grECRinf", Prop::Caption, {WMsg::EcrInfoGroup}},
    // Settings pages: the settings page, the additional settings, the receipt page.
    {"cb_cashrs", Prop::Caption, {WMsg::SetCashiers}},
    {"cb_dattim", Prop::Caption, {WMsg::SetDateTime}},
    {"lbsrvdat", Prop::Caption, {WMsg::LbServiceDate}},
    {"lbOthSrvpwd", Prop::Caption, {WMsg::SetSeniorPwd}},
    {"lbOthadmpwd", Prop::Caption, {WMsg::SetAdminPwd}},
    {"lbothdsbltone", Prop::Caption, {WMsg::LbNoKeyTones}},
    {"lbOthpowerpar", Prop::Caption, {WMsg::LbPowerPar}},
    {"lbOthdisplcontr", Prop::Caption, {WMsg::LbContrast}},
    {"lbOthbutkrtkrd", Prop::Caption, {WMsg::LbKeyFunc}},
    {"lbOthfreqsrvmsgprn", Prop::Caption, {WMsg::LbSrvMsgFreq}},
    {"BarcTemplates", Prop::Caption, {WMsg::GrBarcTemplates}},
    {"gr_interactmode", Prop::Caption, {WMsg::GrConsole}},
    {"gr_interactmode", Prop::Hint, {WMsg::GrConsoleHint}},
    {"btDoIt", Prop::Hint, {WMsg::BtDoItHint}},
    {"gre_prhead", Prop::Caption, {"     ", WMsg::SetHeader}},
    {"gre_prbottom", Prop::Caption, {"     ", WMsg::SetBottom}},
    {"lbRcptsinterv", Prop::Caption, {WMsg::LbRcptInterval}},
    {"lbLimitamountrcpt", Prop::Caption, {WMsg::LbRcptLimit}},
    {"lbDsblrcptcopy", Prop::Caption, {WMsg::LbRcptNoCopy}},
    {"lbprnECTsmfnt1", Prop::Caption, {WMsg::LbRcptEjSmallFont}},
    {"ldDefcomment", Prop::Caption, {WMsg::LbDefComment}},
    {"lbActmsgrcpt", Prop::Caption, {WMsg::LbActMsg}},
    {"lbFnt", Prop::Caption, {WMsg::LbFont}},
    {"lbFnt1", Prop::Caption, {WMsg::LbFont}},
    // Main menu.
    {"Po1", Prop::Caption, {WMsg::MnPort}},
    {"Open1", Prop::Caption, {WMsg::MnOpen}},
    {"Close1", Prop::Caption, {WMsg::MnClose}},
    {"WorkingDirectory1", Prop::Caption, {WMsg::MnWorkingDir}},
    {"View1", Prop::Caption, {WMsg::MnView}},
    {"ChangeWD1", Prop::Caption, {WMsg::MnChange}},
    {"Opendirinfileexplorer1", Prop::Caption, {WMsg::MnOpenInFileManager}},
    {"AddUnicodeFont1", Prop::Caption, {WMsg::MnAddUnicodeFont}},
    {"About1", Prop::Caption, {WMsg::MnAbout}},
    {"Help2", Prop::Caption, {WMsg::MnHelp}},
    {"E1", Prop::Caption, {WMsg::MnExit}},
    // Block toolbars of pages A, D, E, C and G.
    {"bt_getp1", Prop::Caption, {WMsg::Get}},
    {"bt_getp1", Prop::Hint, {WMsg::GetHint}},
    {"bt_getp2", Prop::Caption, {WMsg::Get}},
    {"bt_getp2", Prop::Hint, {WMsg::GetHint}},
    {"bt_getp3", Prop::Caption, {WMsg::Get}},
    {"bt_getp3", Prop::Hint, {WMsg::GetHint}},
    {"bt_getp5", Prop::Caption, {WMsg::Get}},
    {"bt_getp5", Prop::Hint, {WMsg::GetHint}},
    {"bt_getp7", Prop::Caption, {WMsg::Get}},
    {"bt_getp7", Prop::Hint, {WMsg::GetHint}},
    {"bt_putp2", Prop::Caption, {WMsg::Send}},
    {"bt_putp2", Prop::Hint, {WMsg::SendHint}},
    {"bt_putp3", Prop::Caption, {WMsg::Send}},
    {"bt_putp3", Prop::Hint, {WMsg::SendHint}},
    {"bt_putp7", Prop::Caption, {WMsg::Send}},
    {"bt_putp7", Prop::Hint, {WMsg::SendHint}},
    {"bt_svPrfA", Prop::Caption, {WMsg::SaveProfile}},
    {"bt_svPrfA", Prop::Hint, {WMsg::SaveProfileHint}},
    {"bt_svPrfD", Prop::Caption, {WMsg::SaveProfile}},
    {"bt_svPrfD", Prop::Hint, {WMsg::SaveProfileHint}},
    {"bt_svPrfE", Prop::Caption, {WMsg::SaveProfile}},
    {"bt_svPrfE", Prop::Hint, {WMsg::SaveProfileHint}},
    {"bt_svPrfC", Prop::Caption, {WMsg::SaveProfile}},
    {"bt_svPrfC", Prop::Hint, {WMsg::SaveProfileHint}},
    {"bt_svPrf7", Prop::Caption, {WMsg::SaveProfile}},
    {"bt_svPrf7", Prop::Hint, {WMsg::SaveProfileHint}},
    {"bt_ldPrfA", Prop::Caption, {WMsg::LoadProfile}},
    {"bt_ldPrfA", Prop::Hint, {WMsg::LoadProfileHint}},
    {"bt_ldPrfD", Prop::Caption, {WMsg::LoadProfile}},
    {"bt_ldPrfD", Prop::Hint, {WMsg::LoadProfileHint}},
    {"bt_ldPrfE", Prop::Caption, {WMsg::LoadProfile}},
    {"bt_ldPrfE", Prop::Hint, {WMsg::LoadProfileHint}},
    {"bt_ldPrfc", Prop::Caption, {WMsg::LoadProfile}},
    {"bt_ldPrfc", Prop::Hint, {WMsg::LoadProfileHint}},
    {"bt_ldPrf7", Prop::Caption, {WMsg::LoadProfile}},
    {"bt_ldPrf7", Prop::Hint, {WMsg::LoadProfileHint}},
    {"bt_seldeselallp2", Prop::Caption, {WMsg::Select, "/", WMsg::Deselect}},
    {"bt_seldeselallp2", Prop::Hint, {WMsg::SelectHint}},
    {"bt_seldeselallp3", Prop::Caption, {WMsg::Select, "/", WMsg::Deselect}},
    {"bt_seldeselallp3", Prop::Hint, {WMsg::SelectHint}},
};

}  // namespace

// Resolves the same table as setwords but touches no window: it needs no form and returns a row
// even when its control does not exist. Both walk kRows and call compose, so a new row reaches the
// list and the window without a change here. A control with two rows appears twice.
std::vector<StartupTarget> StartupTextTargets() {
    std::vector<StartupTarget> out;
    for (const Row& row : kRows)
        out.push_back({QString::fromLatin1(row.name), row.prop, compose(row.text)});
    return out;
}

// Walks the table once, finds the action or widget of each row and picks the setter by property
// and class. DataExchange, S1 and cb_ecrtyp are used without a null test, so they must exist
// before the call, and cb_ecrtyp should already show the chosen model because S1 takes its current
// text at the end.
void TForm1::setwords() {
    for (const Row& row : kRows) {
        // findChild compares names exactly, with case, so a row must spell the name just as the
        // control does.
        const QString name = QString::fromLatin1(row.name);
        const QString text = compose(row.text);
        // Menu items are actions; everything else is a widget.
        if (QAction* a = findChild<QAction*>(name)) {
            // An action has no placeholder: whatever is not a caption is set as its tips, so a
            // Placeholder row naming an action would act like a Hint row.
            if (row.prop == Prop::Caption) {
                a->setText(text);
                // An item that opens a submenu hands its text on to the menu's title as well; for
                // a plain item menu() is null.
                if (QMenu* m = a->menu()) m->setTitle(text);
            } else {
                a->setStatusTip(text);
                a->setToolTip(text);
            }
            // The action settles the name. Without this the widget lookup would run too and could
            // change a widget that has the same name.
            continue;
        }
        // The search covers the whole tree below the form, so controls nested in pages and group
        // boxes are found by name alone; of several with the same name just one gets the text.
        QWidget* w = findChild<QWidget*>(name);
        if (!w) continue;
        // There is no default branch: a value added to StartupProp would change nothing here until
        // it gets its own case, while StartupTextTargets would already list its rows.
        switch (row.prop) {
            case Prop::Caption: {
                // A page's caption belongs to its tab, not to the page widget, so the tab widget
                // is asked before the class tests. indexOf gives -1 for a widget that is not one
                // of its pages, and 0 is a valid first page. The index is looked up anew for the
                // row, so the order of the tabs does not matter.
                const int page = DataExchange->indexOf(w);
                if (page >= 0) {
                    DataExchange->setTabText(page, text);
                    DataExchange->setTabToolTip(page, text);  // the tab's hint is its caption
                } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                    // Push buttons, tool buttons, check boxes and radio buttons come here through
                    // their common base class.
                    b->setText(text);
                } else if (auto* l = qobject_cast<QLabel*>(w)) {
                    l->setText(text);
                } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
                    // The last class tested: a widget of another class, such as a line edit, keeps
                    // what it has although its row was found. The three classes do not derive from
                    // one another, so the order of these tests does not affect the result.
                    g->setTitle(text);
                }
                break;
            }
            case Prop::Hint:
                // Set on the widget itself even when it is a tab page: the tab's own tooltip comes
                // from the Caption branch alone.
                w->setToolTip(text);
                w->setStatusTip(text);
                break;
            case Prop::Placeholder:
                if (auto* e = qobject_cast<QLineEdit*>(w)) {
                    // Shown while the edit is empty; it does not become part of the edit's value.
                    e->setPlaceholderText(text);
                } else if (auto* c = qobject_cast<QComboBox*>(w)) {
                    // The combo shows this while no item is current; once an item is chosen, its
                    // text is displayed instead.
                    c->setPlaceholderText(text);
                    // An editable combo shows its edit's placeholder instead.
                    if (QLineEdit* edit = c->lineEdit()) edit->setPlaceholderText(text);
                }
                break;
        }
    }
    // The top item of the menu shows the model list's text.
    S1->setTitle(cb_ecrtyp->currentText());
}

}  // namespace app
