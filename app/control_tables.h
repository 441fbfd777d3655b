// The window's controls, one table a page: every control that a page file keeps, that gets a
// start-up text or that switches a block, with its objectName, its kind, the form of its page
// file line (or none), its start-up texts and the block check box that switches it. The profile
// page layouts take their lines from these tables and setwords applies their texts; the page
// builders are checked against them at start-up in debug builds and by the tests. Plain C++:
// the profile core reads it too.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "page_layouts.h"
#include "window_messages.h"

namespace app {

// Which property of a control a start-up text goes to.
enum class StartupProp { Caption, Hint, Placeholder };

namespace controls {

enum class Kind : uint8_t {
    Edit,        // line edit
    Check,       // check box
    Combo,       // combo box
    Spin,        // spin edit
    Date,        // date picker
    Time,        // time picker
    Grid,        // string grid
    Radio,       // radio button
    Button,      // push button
    ToolButton,  // tool button
    Label,
    Group,   // group box
    Frame,   // panel
    Sheet,   // a page of the window's page control
    Action,  // menu item
};

// One part of a start-up text: a text of the build's message table or a literal.
struct Piece {
    enum class Type : uint8_t { None, Msg, Literal };
    constexpr Piece() = default;
    constexpr Piece(texts::WMsg m) : type(Type::Msg), msg(m) {}          // NOLINT: rows read better
    constexpr Piece(const char* s) : type(Type::Literal), literal(s) {}  // NOLINT
    Type type = Type::None;
    texts::WMsg msg{};
    const char* literal = nullptr;
};

// A start-up text: its pieces joined in order. Unused when the first piece is none.
struct Text {
    StartupProp prop = StartupProp::Caption;
    std::array<Piece, 5> pieces{};
    constexpr bool used() const { return pieces[0].type != Piece::Type::None; }
};

// How a control is kept in its page's profile file.
struct Save {
    bool saved = false;
    profiles::ValueForm form = profiles::ValueForm::Text;
    int rows = 0;  // a grid: its cells 1..rows of column 1, one line each
};
inline constexpr Save kNone{};
constexpr Save Saved(profiles::ValueForm form, int rows = 0) {
    return {true, form, rows};
}

struct Control {
    const char* name;
    Kind kind;
    Save save = kNone;
    std::array<Text, 2> texts{};
    const char* onOff = nullptr;  // the block check box that switches it, or none
    const char* sheet = nullptr;  // the page that holds it when not the table's own
};

struct ControlTable {
    const char* title;  // for messages: "page A" ...
    const char* sheet;  // the page of the window that holds the table's controls, or none
    std::span<const Control> rows;
};

namespace rows {

constexpr Text Caption(std::array<Piece, 5> pieces) {
    return {StartupProp::Caption, pieces};
}
constexpr Text Hint(std::array<Piece, 5> pieces) {
    return {StartupProp::Hint, pieces};
}
constexpr Text Placeholder(std::array<Piece, 5> pieces) {
    return {StartupProp::Placeholder, pieces};
}

using K = Kind;
using F = profiles::ValueForm;
using texts::WMsg;

// Page A: connection and device information. The controls kept in the page file come first, in the
// order of its lines.
inline constexpr Control kPageA[] = {
    {"Model", K::Edit, Saved(F::Text)},
    {"SoftVersion", K::Edit, Saved(F::Text)},
    {"SerNum", K::Edit, Saved(F::Text)},
    {"ManufactDate", K::Edit, Saved(F::Text)},
    {"Mbsernum", K::Edit, Saved(F::Text)},
    {"FiscDate", K::Edit, Saved(F::Text)},
    {"FiscNumber", K::Edit, Saved(F::Text)},
    {"L9", K::Edit, Saved(F::Text)},
    {"DevNum", K::Edit, Saved(F::Text)},
    {"pg1_curdate", K::Edit, Saved(F::Text)},
    {"pg1_curtime", K::Edit, Saved(F::Text)},
    {"pg1_lastzdate", K::Edit, Saved(F::Text)},
    {"Numofzrep", K::Edit, Saved(F::Text)},
    {"NumTaxratechg", K::Edit, Saved(F::Text)},
    {"NumResets", K::Edit, Saved(F::Text)},
    {"srvDate1", K::Edit, Saved(F::Text)},
    {"CfgOK", K::Button, kNone, {Caption({WMsg::SaveSettings}), Hint({WMsg::SaveSettingsHint})}},
    {"bt_Connckt", K::Button, kNone, {Caption({WMsg::Connect})}},
    {"bt_Discnct", K::Button, kNone, {Caption({WMsg::Disconnect})}},
    {"ConnSet", K::Group, kNone, {Caption({WMsg::ConnectionGroup})}},
    {"bt_detailset", K::Button, kNone, {Caption({WMsg::Details})}},
    {"lbSelEcrmod", K::Label, kNone, {Caption({WMsg::EcrModelLabel})}},
    {"Lbinterfconn", K::Label, kNone, {Caption({WMsg::InterfaceLabel})}},
    {"lbParity", K::Label, kNone, {Caption({WMsg::ParityLabel})}},
    {"lbByteSize", K::Label, kNone, {Caption({WMsg::DataBitsLabel})}},
    {"lbStopBits", K::Label, kNone, {Caption({WMsg::StopBitsLabel})}},
    {"lbModel", K::Label, kNone, {Caption({WMsg::LbModel})}},
    {"lbSoftVers", K::Label, kNone, {Caption({WMsg::LbSoftVersion})}},
    {"lbSerNum", K::Label, kNone, {Caption({WMsg::LbSerNum})}},
    {"lbManufDate", K::Label, kNone, {Caption({WMsg::LbManufDate})}},
    {"lbMbSerNum", K::Label, kNone, {Caption({WMsg::LbBoardSerNum})}},
    {"lbRegDat", K::Label, kNone, {Caption({WMsg::LbFiscDate})}},
    {"lbRegFNum", K::Label, kNone, {Caption({WMsg::LbFiscNumber})}},
    {"lbObjNumber", K::Label, kNone, {Caption({""})}},
    {"lbDevNum", K::Label, kNone, {Caption({WMsg::LbDevNum})}},
    {"lbCurDat", K::Label, kNone, {Caption({WMsg::LbCurDate})}},
    {"lbCurTim", K::Label, kNone, {Caption({WMsg::LbCurTime})}},
    {"lbLastZRepDate", K::Label, kNone, {Caption({WMsg::LbLastZDate})}},
    {"lbNumZRep", K::Label, kNone, {Caption({WMsg::LbNumZRep})}},
    {"lbNumTaxRateCh", K::Label, kNone, {Caption({WMsg::LbNumTaxChanges})}},
    {"lbNumResets", K::Label, kNone, {Caption({WMsg::LbNumResets})}},
    {"lb_L16", K::Label, kNone, {Caption({""})}},
    {"lb_L17", K::Label, kNone, {Caption({""})}},
    {"lb_L18", K::Label, kNone, {Caption({""})}},
    {"lbServDate", K::Label, kNone, {Caption({WMsg::LbServiceDate})}},
    {"grECRinf", K::Group, kNone, {Caption({WMsg::EcrInfoGroup})}},
    {"bt_getp1", K::Button, kNone, {Caption({WMsg::Get}), Hint({WMsg::GetHint})}},
    {"bt_svPrfA", K::Button, kNone, {Caption({WMsg::SaveProfile}), Hint({WMsg::SaveProfileHint})}},
    {"bt_ldPrfA", K::Button, kNone, {Caption({WMsg::LoadProfile}), Hint({WMsg::LoadProfileHint})}},
};

// Page C: the status block of the reports page. The controls kept in the page file come first, in
// the order of its lines.
inline constexpr Control kPageC[] = {
    {"Shift_opn", K::Edit, Saved(F::Text), {}, "cb_status"},
    {"ShiftNum", K::Edit, Saved(F::Text), {}, "cb_status"},
    {"strt_date", K::Edit, Saved(F::Text), {}, "cb_status"},
    {"strt_time", K::Edit, Saved(F::Text), {}, "cb_status"},
    {"shftinterval", K::Edit, Saved(F::Text), {}, "cb_status"},
    {"rcpt_sts", K::Edit, Saved(F::Text), {}, "cb_status"},
    {"LastClRcpt", K::Edit, Saved(F::Text), {}, "cb_status"},
    {"CashrN", K::Edit, Saved(F::Text), {}, "cb_status"},
    {"cb_X2",
     K::Check,
     Saved(F::Flag1),
     {Hint({WMsg::Report, " X2, ", WMsg::IfTicked, ", ", WMsg::HasData})},
     "cb_status"},
    {"cb_X3",
     K::Check,
     Saved(F::Flag1),
     {Hint({WMsg::Report, " X3, ", WMsg::IfTicked, ", ", WMsg::HasData})},
     "cb_status"},
    {"cb_X5",
     K::Check,
     Saved(F::Flag1),
     {Hint({WMsg::Report, " X5, ", WMsg::IfTicked, ", ", WMsg::HasData})},
     "cb_status"},
    {"cb_X6",
     K::Check,
     Saved(F::Flag1),
     {Hint({WMsg::Report, " X6, ", WMsg::IfTicked, ", ", WMsg::HasData})},
     "cb_status"},
    {"cb_shift23",
     K::Check,
     Saved(F::Flag1),
     {Hint({WMsg::Shift23, ", ", WMsg::IfTicked})},
     "cb_status"},
    {"cb_shift24",
     K::Check,
     Saved(F::Flag1),
     {Hint({WMsg::Shift24, ", ", WMsg::IfTicked})},
     "cb_status"},
    {"Z1Date", K::Edit, Saved(F::Text), {}, "cb_status"},
    {"repLastzrepn", K::Edit, Saved(F::Text), {}, "cb_status"},
    {"repLastzrepdate", K::Edit, Saved(F::Text), {}, "cb_status"},
    {"Lstrcppreshift", K::Edit, Saved(F::Text), {}, "cb_status"},
    {"ZRepbalance", K::Edit, Saved(F::Text), {}, "cb_status"},
    {"lb_ecrblckd", K::Label, kNone, {Caption({WMsg::Blocked, ":"})}},
    {"lb_72hours", K::Label, kNone, {Caption({WMsg::Hours72, " !"}), Hint({WMsg::Hours72Hint})}},
    {"lb_personalization",
     K::Label,
     kNone,
     {Caption({WMsg::Personalization, " !"}), Hint({WMsg::PersonalizationHint})}},
    {"bt_getp5", K::Button, kNone, {Caption({WMsg::Get}), Hint({WMsg::GetHint})}},
    {"bt_svPrfC", K::Button, kNone, {Caption({WMsg::SaveProfile}), Hint({WMsg::SaveProfileHint})}},
    {"bt_ldPrfc", K::Button, kNone, {Caption({WMsg::LoadProfile}), Hint({WMsg::LoadProfileHint})}},
    // The block check box.
    {"cb_status", K::Check},
};

// Page D: settings. The controls kept in the page file come first, in the order of its lines.
inline constexpr Control kPageD[] = {
    {"srvpwd", K::Edit, Saved(F::Password), {}, "cb_pwd"},
    {"admpwd", K::Edit, Saved(F::Password), {}, "cb_pwd"},
    {"DateTimePicker1", K::Date, Saved(F::Date), {}, "cb_dattim"},
    {"DateTimePicker3", K::Time, Saved(F::Time), {}, "cb_dattim"},
    {"SrvDate", K::Edit, Saved(F::Text), {}, "cb_dattim"},
    {"Paymnt1", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"cb_payCash", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_refundcash", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_incash", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_outCash", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cashfactor", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"cashdivider", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"Paymnt2", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"cb_paycheck", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_refundcheck", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_incheck", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_outCheck", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"checkfactor", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"checkdivider", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"Paymnt3", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"cb_payCredit", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_refundcredit", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_incredit", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_outCredit", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"creditfactor", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"creditdivider", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"Paymnt4", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"cb_payUs0", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_refundUs0", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_inUs0", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_outUs0", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"Cardfactor", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"Carddivider", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"Paymnt5_us1", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"cb_payUs1", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_refundUs1", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_inUs1", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_outUs1", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"Us1factor", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"Us1divider", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"Paymnt6_us2", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"cb_payUs2", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_refundUs2", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_inUs2", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_outUs2", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"Us2factor", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"Us2divider", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"Paymnt7_us3", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"cb_payUs3", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_refundUs3", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_inUs3", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_outUs3", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"Us3factor", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"Us3divider", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"Paymnt8_us4", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"cb_payUs4", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_refundUs4", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_inUs4", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"cb_outUs4", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"Us4factor", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"Us4divider", K::Edit, Saved(F::Text), {}, "cb_payments"},
    {"cb_combipay", K::Check, Saved(F::Flag1), {}, "cb_payments"},
    {"FixSurch", K::Spin, Saved(F::Integer), {}, "cb_SurDisc"},
    {"FixDiscnt", K::Spin, Saved(F::Integer), {}, "cb_SurDisc"},
    {"cb_Surch", K::Check, Saved(F::Flag0), {}, "cb_SurDisc"},
    {"cb_dicnt", K::Check, Saved(F::Flag0), {}, "cb_SurDisc"},
    {"Cash1", K::Edit, Saved(F::Text), {}, "cb_cashrs"},
    {"Cash2", K::Edit, Saved(F::Text), {}, "cb_cashrs"},
    {"Cash3", K::Edit, Saved(F::Text), {}, "cb_cashrs"},
    {"Cash4", K::Edit, Saved(F::Text), {}, "cb_cashrs"},
    {"Cash5", K::Edit, Saved(F::Text), {}, "cb_cashrs"},
    {"Cash6", K::Edit, Saved(F::Text), {}, "cb_cashrs"},
    {"Cash7", K::Edit, Saved(F::Text), {}, "cb_cashrs"},
    {"Cash8", K::Edit, Saved(F::Text), {}, "cb_cashrs"},
    {"pwd1", K::Edit, Saved(F::Password), {}, "cb_cashrs"},
    {"pwd2", K::Edit, Saved(F::Password), {}, "cb_cashrs"},
    {"pwd3", K::Edit, Saved(F::Password), {}, "cb_cashrs"},
    {"pwd4", K::Edit, Saved(F::Password), {}, "cb_cashrs"},
    {"pwd5", K::Edit, Saved(F::Password), {}, "cb_cashrs"},
    {"pwd6", K::Edit, Saved(F::Password), {}, "cb_cashrs"},
    {"pwd7", K::Edit, Saved(F::Password), {}, "cb_cashrs"},
    {"pwd8", K::Edit, Saved(F::Password), {}, "cb_cashrs"},
    {"SpinEdit8", K::Spin, Saved(F::Integer), {}, "cb_cashrs"},
    {"StringGrid2", K::Grid, Saved(F::Text, 64), {}, "cb_departments"},
    {"vat1", K::Edit, Saved(F::Text), {}, "cb_tax"},
    {"tax1", K::Edit, Saved(F::Text), {}, "cb_tax"},
    {"addtaxname1", K::Edit, Saved(F::Text), {}, "cb_tax"},
    {"vat2", K::Edit, Saved(F::Text), {}, "cb_tax"},
    {"tax2", K::Edit, Saved(F::Text), {}, "cb_tax"},
    {"addtaxname2", K::Edit, Saved(F::Text), {}, "cb_tax"},
    {"vat3", K::Edit, Saved(F::Text), {}, "cb_tax"},
    {"tax3", K::Edit, Saved(F::Text), {}, "cb_tax"},
    {"addtaxname3", K::Edit, Saved(F::Text), {}, "cb_tax"},
    {"vat4", K::Edit, Saved(F::Text), {}, "cb_tax"},
    {"tax4", K::Edit, Saved(F::Text), {}, "cb_tax"},
    {"addtaxname4", K::Edit, Saved(F::Text), {}, "cb_tax"},
    {"vat5", K::Edit, Saved(F::Text), {}, "cb_tax"},
    {"tax5", K::Edit, Saved(F::Text), {}, "cb_tax"},
    {"addtaxname5", K::Edit, Saved(F::Text), {}, "cb_tax"},
    {"cbvatincl", K::Check, Saved(F::Flag0), {}, "cb_tax"},
    {"cbaddtax", K::Check, Saved(F::Flag0), {}, "cb_tax"},
    {"cbalgaddtax", K::Check, Saved(F::Flag0), {}, "cb_tax"},
    {"daterecvat", K::Edit, Saved(F::Text), {}, "cb_tax"},
    {"vatrecnum", K::Edit, Saved(F::Text), {}, "cb_tax"},
    {"gr_tax", K::Group, kNone, {Hint({WMsg::SetVatReadOnly})}, "cb_tax"},
    {"bt_departmclr", K::Button, kNone, {Caption({WMsg::SetClear})}, "cb_departments"},
    {"cb_cashrs", K::Check, kNone, {Caption({WMsg::SetCashiers})}},
    {"cb_dattim", K::Check, kNone, {Caption({WMsg::SetDateTime})}},
    {"lbsrvdat", K::Label, kNone, {Caption({WMsg::LbServiceDate})}, "cb_dattim"},
    {"lbOthSrvpwd", K::Label, kNone, {Caption({WMsg::SetSeniorPwd})}, "cb_pwd"},
    {"lbOthadmpwd", K::Label, kNone, {Caption({WMsg::SetAdminPwd})}, "cb_pwd"},
    {"bt_getp2", K::Button, kNone, {Caption({WMsg::Get}), Hint({WMsg::GetHint})}},
    {"bt_putp2", K::Button, kNone, {Caption({WMsg::Send}), Hint({WMsg::SendHint})}},
    {"bt_svPrfD", K::Button, kNone, {Caption({WMsg::SaveProfile}), Hint({WMsg::SaveProfileHint})}},
    {"bt_ldPrfD", K::Button, kNone, {Caption({WMsg::LoadProfile}), Hint({WMsg::LoadProfileHint})}},
    {"bt_seldeselallp2",
     K::Button,
     kNone,
     {Caption({WMsg::Select, "/", WMsg::Deselect}), Hint({WMsg::SelectHint})}},
    // The block check boxes without texts of their own.
    {"cb_pwd", K::Check},
    {"cb_payments", K::Check},
    {"cb_SurDisc", K::Check},
    {"cb_departments", K::Check},
    {"cb_tax", K::Check},
};

// Page E: receipt. The controls kept in the page file come first, in the order of its lines.
inline constexpr Control kPageE[] = {
    {"HdMsg1", K::Edit, Saved(F::Text), {}, "cb_prhead"},
    {"ComboBoxhd1", K::Combo, Saved(F::ListPos), {}, "cb_prhead"},
    {"cb_hd1", K::Check, Saved(F::Flag0), {}, "cb_prhead"},
    {"HdMsg2", K::Edit, Saved(F::Text), {}, "cb_prhead"},
    {"ComboBoxHd2", K::Combo, Saved(F::ListPos), {}, "cb_prhead"},
    {"cb_hd2", K::Check, Saved(F::Flag0), {}, "cb_prhead"},
    {"HdMsg3", K::Edit, Saved(F::Text), {}, "cb_prhead"},
    {"ComboBoxHd3", K::Combo, Saved(F::ListPos), {}, "cb_prhead"},
    {"cb_hd3", K::Check, Saved(F::Flag0), {}, "cb_prhead"},
    {"HdMsg4", K::Edit, Saved(F::Text), {}, "cb_prhead"},
    {"ComboBoxHd4", K::Combo, Saved(F::ListPos), {}, "cb_prhead"},
    {"cb_hd4", K::Check, Saved(F::Flag0), {}, "cb_prhead"},
    {"HdMsg5", K::Edit, Saved(F::Text), {}, "cb_prhead"},
    {"ComboBoxHd5", K::Combo, Saved(F::ListPos), {}, "cb_prhead"},
    {"cb_hd5", K::Check, Saved(F::Flag0), {}, "cb_prhead"},
    {"HdMsg6", K::Edit, Saved(F::Text), {}, "cb_prhead"},
    {"ComboBoxHd6", K::Combo, Saved(F::ListPos), {}, "cb_prhead"},
    {"cb_hd6", K::Check, Saved(F::Flag0), {}, "cb_prhead"},
    {"HdMsg7", K::Edit, Saved(F::Text), {}, "cb_prhead"},
    {"ComboBoxHd7", K::Combo, Saved(F::ListPos), {}, "cb_prhead"},
    {"cb_hd7", K::Check, Saved(F::Flag0), {}, "cb_prhead"},
    {"HdMsg8", K::Edit, Saved(F::Text), {}, "cb_prhead"},
    {"ComboBoxHd8", K::Combo, Saved(F::ListPos), {}, "cb_prhead"},
    {"cb_hd8", K::Check, Saved(F::Flag0), {}, "cb_prhead"},
    {"HdMsg9", K::Edit, Saved(F::Text), {}, "cb_prhead"},
    {"ComboBoxHd9", K::Combo, Saved(F::ListPos), {}, "cb_prhead"},
    {"cb_hd9", K::Check, Saved(F::Flag0), {}, "cb_prhead"},
    {"HdMsg10", K::Edit, Saved(F::Text), {}, "cb_prhead"},
    {"ComboBoxHd10", K::Combo, Saved(F::ListPos), {}, "cb_prhead"},
    {"cb_hd10", K::Check, Saved(F::Flag0), {}, "cb_prhead"},
    {"HdMsg11", K::Edit, Saved(F::Text), {}, "cb_prhead"},
    {"ComboBoxHd11", K::Combo, Saved(F::ListPos), {}, "cb_prhead"},
    {"cb_hd11", K::Check, Saved(F::Flag0), {}, "cb_prhead"},
    {"HdMsg12", K::Edit, Saved(F::Text), {}, "cb_prhead"},
    {"ComboBoxHd12", K::Combo, Saved(F::ListPos), {}, "cb_prhead"},
    {"cb_hd12", K::Check, Saved(F::Flag0), {}, "cb_prhead"},
    {"Endmsg1A", K::Edit, Saved(F::Text), {}, "cb_prbottom"},
    {"Endmsg1B", K::Edit, Saved(F::Text), {}, "cb_prbottom"},
    {"Endmsg2A", K::Edit, Saved(F::Text), {}, "cb_prbottom"},
    {"Endmsg2B", K::Edit, Saved(F::Text), {}, "cb_prbottom"},
    {"Endmsg3A", K::Edit, Saved(F::Text), {}, "cb_prbottom"},
    {"Endmsg3B", K::Edit, Saved(F::Text), {}, "cb_prbottom"},
    {"Endmsg4A", K::Edit, Saved(F::Text), {}, "cb_prbottom"},
    {"Endmsg4B", K::Edit, Saved(F::Text), {}, "cb_prbottom"},
    {"Endmsg5A", K::Edit, Saved(F::Text), {}, "cb_prbottom"},
    {"Endmsg5B", K::Edit, Saved(F::Text), {}, "cb_prbottom"},
    {"Endmsg6A", K::Edit, Saved(F::Text), {}, "cb_prbottom"},
    {"Endmsg6B", K::Edit, Saved(F::Text), {}, "cb_prbottom"},
    {"Endmsg7A", K::Edit, Saved(F::Text), {}, "cb_prbottom"},
    {"Endmsg7B", K::Edit, Saved(F::Text), {}, "cb_prbottom"},
    {"Endmsg8A", K::Edit, Saved(F::Text), {}, "cb_prbottom"},
    {"Endmsg8B", K::Edit, Saved(F::Text), {}, "cb_prbottom"},
    {"Endmsg9A", K::Edit, Saved(F::Text), {}, "cb_prbottom"},
    {"Endmsg9B", K::Edit, Saved(F::Text), {}, "cb_prbottom"},
    {"Endmsg10A", K::Edit, Saved(F::Text), {}, "cb_prbottom"},
    {"Endmsg10B", K::Edit, Saved(F::Text), {}, "cb_prbottom"},
    {"cb_fnt1", K::Combo, Saved(F::ListPos), {}, "cb_prbottom"},
    {"cb_fnt2", K::Combo, Saved(F::ListPos), {}, "cb_prbottom"},
    {"cb_fnt3", K::Combo, Saved(F::ListPos), {}, "cb_prbottom"},
    {"cb_fnt4", K::Combo, Saved(F::ListPos), {}, "cb_prbottom"},
    {"cb_fnt5", K::Combo, Saved(F::ListPos), {}, "cb_prbottom"},
    {"cb_fnt6", K::Combo, Saved(F::ListPos), {}, "cb_prbottom"},
    {"cb_fnt7", K::Combo, Saved(F::ListPos), {}, "cb_prbottom"},
    {"cb_fnt8", K::Combo, Saved(F::ListPos), {}, "cb_prbottom"},
    {"cb_fnt9", K::Combo, Saved(F::ListPos), {}, "cb_prbottom"},
    {"cb_fnt10", K::Combo, Saved(F::ListPos), {}, "cb_prbottom"},
    {"ComboBox4", K::Combo, Saved(F::ListPos), {}, "cb_prbottom"},
    {"rcptinterval", K::Edit, Saved(F::Text), {}, "cb_rcptother"},
    {"limitsumrcpt", K::Edit, Saved(F::Text), {}, "cb_rcptother"},
    {"dsblcopy", K::Check, Saved(F::Flag0), {}, "cb_rcptother"},
    {"ECTsmfnt", K::Check, Saved(F::Flag0), {}, "cb_rcptother"},
    {"defcomment", K::Edit, Saved(F::Text), {}, "cb_comment"},
    {"gre_prhead", K::Group, kNone, {Caption({"     ", WMsg::SetHeader})}},
    {"gre_prbottom", K::Group, kNone, {Caption({"     ", WMsg::SetBottom})}},
    {"lbRcptsinterv", K::Label, kNone, {Caption({WMsg::LbRcptInterval})}, "cb_rcptother"},
    {"lbLimitamountrcpt", K::Label, kNone, {Caption({WMsg::LbRcptLimit})}, "cb_rcptother"},
    {"lbDsblrcptcopy", K::Label, kNone, {Caption({WMsg::LbRcptNoCopy})}, "cb_rcptother"},
    {"lbprnECTsmfnt1", K::Label, kNone, {Caption({WMsg::LbRcptEjSmallFont})}, "cb_rcptother"},
    {"ldDefcomment", K::Label, kNone, {Caption({WMsg::LbDefComment})}, "cb_comment"},
    {"lbActmsgrcpt", K::Label, kNone, {Caption({WMsg::LbActMsg})}, "cb_prbottom"},
    {"lbFnt", K::Label, kNone, {Caption({WMsg::LbFont})}, "cb_prhead"},
    {"lbFnt1", K::Label, kNone, {Caption({WMsg::LbFont})}, "cb_prbottom"},
    {"bt_getp3", K::Button, kNone, {Caption({WMsg::Get}), Hint({WMsg::GetHint})}},
    {"bt_putp3", K::Button, kNone, {Caption({WMsg::Send}), Hint({WMsg::SendHint})}},
    {"bt_svPrfE", K::Button, kNone, {Caption({WMsg::SaveProfile}), Hint({WMsg::SaveProfileHint})}},
    {"bt_ldPrfE", K::Button, kNone, {Caption({WMsg::LoadProfile}), Hint({WMsg::LoadProfileHint})}},
    {"bt_seldeselallp3",
     K::Button,
     kNone,
     {Caption({WMsg::Select, "/", WMsg::Deselect}), Hint({WMsg::SelectHint})}},
    // The block check boxes without texts of their own.
    {"cb_prhead", K::Check},
    {"cb_prbottom", K::Check},
    {"cb_comment", K::Check},
    {"cb_rcptother", K::Check},
};

// Page G: additional settings. The controls kept in the page file come first, in the order of its
// lines.
inline constexpr Control kPageG[] = {
    {"dsbltone", K::Check, Saved(F::Flag1), {}, "cb_othersetting"},
    {"parpower", K::Edit, Saved(F::Text), {}, "cb_othersetting"},
    {"displcontrast", K::Edit, Saved(F::Text), {}, "cb_othersetting"},
    {"krtcrd", K::Edit, Saved(F::Text), {}, "cb_othersetting"},
    {"srvfreqprnt1", K::Edit, Saved(F::Text), {}, "cb_othersetting"},
    {"srvfreqprnt2", K::Edit, Saved(F::Text), {}, "cb_othersetting"},
    // Quantity accounting: a page G line whose check box lies on the goods page.
    {"glbldsblrecnt1", K::Check, Saved(F::Flag1), {}, nullptr, "DBsheet"},
    {"Template1", K::Edit, Saved(F::Text), {}, "cb_othersetting"},
    {"Template2", K::Edit, Saved(F::Text), {}, "cb_othersetting"},
    {"Template3", K::Edit, Saved(F::Text), {}, "cb_othersetting"},
    {"Template4", K::Edit, Saved(F::Text), {}, "cb_othersetting"},
    {"Template5", K::Edit, Saved(F::Text), {}, "cb_othersetting"},
    {"Template6", K::Edit, Saved(F::Text), {}, "cb_othersetting"},
    {"Template7", K::Edit, Saved(F::Text), {}, "cb_othersetting"},
    {"Template8", K::Edit, Saved(F::Text), {}, "cb_othersetting"},
    {"lbothdsbltone", K::Label, kNone, {Caption({WMsg::LbNoKeyTones})}, "cb_othersetting"},
    {"lbOthpowerpar", K::Label, kNone, {Caption({WMsg::LbPowerPar})}, "cb_othersetting"},
    {"lbOthdisplcontr", K::Label, kNone, {Caption({WMsg::LbContrast})}, "cb_othersetting"},
    {"lbOthbutkrtkrd", K::Label, kNone, {Caption({WMsg::LbKeyFunc})}, "cb_othersetting"},
    {"lbOthfreqsrvmsgprn", K::Label, kNone, {Caption({WMsg::LbSrvMsgFreq})}, "cb_othersetting"},
    {"BarcTemplates", K::Group, kNone, {Caption({WMsg::GrBarcTemplates})}, "cb_othersetting"},
    {"gr_interactmode",
     K::Group,
     kNone,
     {Caption({WMsg::GrConsole}), Hint({WMsg::GrConsoleHint})},
     "cb_othersetting"},
    {"btDoIt", K::Button, kNone, {Hint({WMsg::BtDoItHint})}, "cb_othersetting"},
    {"bt_getp7", K::Button, kNone, {Caption({WMsg::Get}), Hint({WMsg::GetHint})}},
    {"bt_putp7", K::Button, kNone, {Caption({WMsg::Send}), Hint({WMsg::SendHint})}},
    {"bt_svPrf7", K::Button, kNone, {Caption({WMsg::SaveProfile}), Hint({WMsg::SaveProfileHint})}},
    {"bt_ldPrf7", K::Button, kNone, {Caption({WMsg::LoadProfile}), Hint({WMsg::LoadProfileHint})}},
    // The block check boxes without texts of their own.
    {"cb_othersetting", K::Check},
};

// The goods page.
inline constexpr Control kGoodsPage[] = {
    {"bt_mkorputbindata",
     K::Button,
     kNone,
     {Hint({WMsg::GdsBinDataHint, "\n\r", WMsg::GdsBinDataHint2})}},
    {"pan_filter", K::Frame, kNone, {Hint({WMsg::GdsFilter})}},
    {"filterstr", K::Edit, kNone, {Placeholder({WMsg::GdsFilterPlace})}},
    {"cboxFunclist",
     K::Combo,
     kNone,
     {Placeholder({WMsg::GdsFuncListPlace}), Hint({WMsg::GdsFuncListHint})}},
    {"cboxFieldList",
     K::Combo,
     kNone,
     {Placeholder({WMsg::GdsFieldListPlace}), Hint({WMsg::GdsFieldListHint})}},
    {"cbfltronoff", K::Check, kNone, {Hint({WMsg::GdsFilterSwitch})}},
    {"lbFltronoff", K::Label, kNone, {Caption({WMsg::GdsFilterSwitch})}},
    {"rb_codeNum", K::Radio, kNone, {Caption({WMsg::GdsModeCode})}},
    {"rb_total", K::Radio, kNone, {Caption({WMsg::GdsModeTotal})}},
    {"rb_barcode", K::Radio, kNone, {Caption({WMsg::GdsModeBarcode})}},
    {"rb_coderange", K::Radio, kNone, {Caption({WMsg::GdsModeRange})}},
    {"bt_filter", K::Button, kNone, {Caption({WMsg::GdsFilter})}},
    {"bt_dataon", K::Button, kNone, {Hint({WMsg::GdsConnectHint})}},
    {"bt_DataOff", K::Button, kNone, {Hint({WMsg::GdsDisconnectHint})}},
    {"bt_loadtodbfrom", K::Button, kNone, {Hint({WMsg::GdsLoadFromHint})}},
    {"bt_putqty", K::ToolButton, kNone, {Hint({WMsg::GdsPutQtyHint})}},
    {"bt_combGet", K::ToolButton, kNone, {Hint({WMsg::GdsCombGetHint})}},
    {"bt_combPut", K::ToolButton, kNone, {Hint({WMsg::GdsCombPutHint})}},
};

// The reports page.
inline constexpr Control kReportsPage[] = {
    {"GroupBox15", K::Group, kNone, {Caption({""})}},
    {"lb_xrep", K::Label, kNone, {Caption({WMsg::RpXReports})}},
    {"lb_fiscrep", K::Label, kNone, {Caption({WMsg::RpFiscReports})}},
    {"lb_goodsrep", K::Label, kNone, {Caption({WMsg::RpGoodsReports})}},
};

// The window: its pages and the main menu.
inline constexpr Control kWindow[] = {
    {"ConnctECRInfSheet", K::Sheet, kNone, {Caption({WMsg::PageConnection})}},
    {"SettSheet", K::Sheet, kNone, {Caption({WMsg::PageSettings})}},
    {"DBsheet", K::Sheet, kNone, {Caption({WMsg::PageGoods})}},
    {"rcptsheet", K::Sheet, kNone, {Caption({WMsg::PageReceipt})}},
    {"Repssheet", K::Sheet, kNone, {Caption({WMsg::PageReports})}},
    {"ViewSheet", K::Sheet, kNone, {Caption({WMsg::PageMessages})}},
    {"othersettsheet", K::Sheet, kNone, {Caption({WMsg::PageAdditional})}},
    {"Po1", K::Action, kNone, {Caption({WMsg::MnPort})}},
    {"Open1", K::Action, kNone, {Caption({WMsg::MnOpen})}},
    {"Close1", K::Action, kNone, {Caption({WMsg::MnClose})}},
    {"WorkingDirectory1", K::Action, kNone, {Caption({WMsg::MnWorkingDir})}},
    {"View1", K::Action, kNone, {Caption({WMsg::MnView})}},
    {"ChangeWD1", K::Action, kNone, {Caption({WMsg::MnChange})}},
    {"Opendirinfileexplorer1", K::Action, kNone, {Caption({WMsg::MnOpenInFileManager})}},
    {"AddUnicodeFont1", K::Action, kNone, {Caption({WMsg::MnAddUnicodeFont})}},
    {"About1", K::Action, kNone, {Caption({WMsg::MnAbout})}},
    {"Help2", K::Action, kNone, {Caption({WMsg::MnHelp})}},
    {"E1", K::Action, kNone, {Caption({WMsg::MnExit})}},
};

}  // namespace rows

inline constexpr ControlTable kPageA{"page A", "ConnctECRInfSheet", rows::kPageA};
inline constexpr ControlTable kPageC{"page C", "Repssheet", rows::kPageC};
inline constexpr ControlTable kPageD{"page D", "SettSheet", rows::kPageD};
inline constexpr ControlTable kPageE{"page E", "rcptsheet", rows::kPageE};
inline constexpr ControlTable kPageG{"page G", "othersettsheet", rows::kPageG};
inline constexpr ControlTable kGoodsPage{"goods page", "DBsheet", rows::kGoodsPage};
inline constexpr ControlTable kReportsPage{"reports page", "Repssheet", rows::kReportsPage};
inline constexpr ControlTable kWindow{"window", nullptr, rows::kWindow};

// Every table, in the order setwords applies their texts.
inline constexpr std::array<ControlTable, 8> kAllTables{kWindow, kPageA, kPageC,     kPageD,
                                                        kPageE,  kPageG, kGoodsPage, kReportsPage};

constexpr const ControlTable& TableOf(profiles::Page page) {
    switch (page) {
        case profiles::Page::A:
            return kPageA;
        case profiles::Page::C:
            return kPageC;
        case profiles::Page::D:
            return kPageD;
        case profiles::Page::E:
            return kPageE;
        case profiles::Page::G:
            break;
    }
    return kPageG;
}

// --- what holds for every table, checked when it compiles ---

// Whether a control of that kind can hold a line of that form.
constexpr bool FormFits(Kind kind, profiles::ValueForm form) {
    using profiles::ValueForm;
    switch (form) {
        case ValueForm::Text:
            return kind == Kind::Edit || kind == Kind::Grid;
        case ValueForm::Password:
            return kind == Kind::Edit;
        case ValueForm::Flag1:
        case ValueForm::Flag0:
            return kind == Kind::Check;
        case ValueForm::ListPos:
            return kind == Kind::Combo;
        case ValueForm::Integer:
            return kind == Kind::Spin;
        case ValueForm::Date:
            return kind == Kind::Date;
        case ValueForm::Time:
            return kind == Kind::Time;
    }
    return false;
}

// The first problem of a table's rows, or empty: a saved form its kind cannot hold, grid rows
// on a control that is no grid, a placeholder on a control without one, a name twice, or a
// switch that is no check box of the same table.
constexpr std::string_view RowProblem(std::span<const Control> rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const Control& c = rows[i];
        if (c.save.saved && !FormFits(c.kind, c.save.form)) return c.name;
        if ((c.save.rows > 0) != (c.save.saved && c.kind == Kind::Grid)) return c.name;
        for (const Text& t : c.texts)
            if (t.used() && t.prop == StartupProp::Placeholder && c.kind != Kind::Edit &&
                c.kind != Kind::Combo)
                return c.name;
        bool switchFound = c.onOff == nullptr;
        for (size_t j = 0; j < rows.size(); ++j) {
            if (j < i && std::string_view(rows[j].name) == c.name) return c.name;
            if (c.onOff && rows[j].kind == Kind::Check && std::string_view(rows[j].name) == c.onOff)
                switchFound = true;
        }
        if (!switchFound) return c.name;
    }
    return {};
}

// A name in two tables: the window finds its controls by name, so each names one control.
constexpr std::string_view SharedName() {
    for (size_t a = 0; a < kAllTables.size(); ++a)
        for (size_t b = a + 1; b < kAllTables.size(); ++b)
            for (const Control& x : kAllTables[a].rows)
                for (const Control& y : kAllTables[b].rows)
                    if (std::string_view(x.name) == y.name) return x.name;
    return {};
}

static_assert(RowProblem(rows::kPageA).empty());
static_assert(RowProblem(rows::kPageC).empty());
static_assert(RowProblem(rows::kPageD).empty());
static_assert(RowProblem(rows::kPageE).empty());
static_assert(RowProblem(rows::kPageG).empty());
static_assert(RowProblem(rows::kGoodsPage).empty());
static_assert(RowProblem(rows::kReportsPage).empty());
static_assert(RowProblem(rows::kWindow).empty());
static_assert(SharedName().empty());

}  // namespace controls
}  // namespace app
