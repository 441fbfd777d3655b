/*
 * Defines which control stands on which line of each page file, and how its text is to be read.
 * The order of the entries is the file format itself, because lines carry no names: inserting,
 * removing or moving an entry changes the meaning of every later line in files already saved.
 * LayoutOf builds all the tables once and hands out references, LineOf finds a control's line, and
 * FlagTicks holds the reading rule of the two flag forms.
 */
#include "page_layouts.h"

namespace profiles {

namespace {

using F = ValueForm;

// Sixteen lines, all plain text, so nothing on this page is checked when it is read.
PageLayout pageA() {
    PageLayout l{Page::A, "PgA.prf", "Page A; Info about ECR;", {}};
    for (const char* name :
         {"Model", "SoftVersion", "SerNum", "ManufactDate", "Mbsernum", "FiscDate", "FiscNumber",
          "L9", "DevNum", "pg1_curdate", "pg1_curtime", "pg1_lastzdate", "Numofzrep",
          "NumTaxratechg", "NumResets", "srvDate1"})
        l.lines.push_back({name, F::Text});
    return l;
}

// The saver writes the status record's fields; the flags are "1" or "0" there already.
PageLayout pageC() {
    PageLayout l{Page::C, "PgC.prf", "Page C; Status info", {}};
    for (const char* name : {"Shift_opn", "ShiftNum", "strt_date", "strt_time", "shftinterval",
                             "rcpt_sts", "LastClRcpt", "CashrN"})
        l.lines.push_back({name, F::Text});
    // Flag1, so a blank or unexpected text leaves these boxes unticked. The flags sit between two
    // groups of texts and cannot be merged with either loop's list.
    for (const char* name : {"cb_X2", "cb_X3", "cb_X5", "cb_X6", "cb_shift23", "cb_shift24"})
        l.lines.push_back({name, F::Flag1});
    for (const char* name :
         {"Z1Date", "repLastzrepn", "repLastzrepdate", "Lstrcppreshift", "ZRepbalance"})
        l.lines.push_back({name, F::Text});
    return l;
}

// 167 lines in all. The blocks below follow one another without separators, so the length of each
// loop fixes where the next block begins.
PageLayout pageD() {
    PageLayout l{Page::D, "PgD.prf", "Page D; Setting;", {}};
    auto add = [&](std::string name, F form, int row = 0) {
        l.lines.push_back({std::move(name), form, row});
    };
    add("srvpwd", F::Password);
    add("admpwd", F::Password);
    add("DateTimePicker1", F::Date);
    add("DateTimePicker3", F::Time);
    add("SrvDate", F::Text);
    // Payment types 1 to 8: name; allowed for payment, refund, cash-in, cash-out; factor, divider.
    struct Pay {
        const char *name, *pay, *refund, *in, *out, *factor, *divider;
    };
    const Pay pays[] = {
        {"Paymnt1", "cb_payCash", "cb_refundcash", "cb_incash", "cb_outCash", "cashfactor",
         "cashdivider"},
        {"Paymnt2", "cb_paycheck", "cb_refundcheck", "cb_incheck", "cb_outCheck", "checkfactor",
         "checkdivider"},
        {"Paymnt3", "cb_payCredit", "cb_refundcredit", "cb_incredit", "cb_outCredit",
         "creditfactor", "creditdivider"},
        {"Paymnt4", "cb_payUs0", "cb_refundUs0", "cb_inUs0", "cb_outUs0", "Cardfactor",
         "Carddivider"},
        {"Paymnt5_us1", "cb_payUs1", "cb_refundUs1", "cb_inUs1", "cb_outUs1", "Us1factor",
         "Us1divider"},
        {"Paymnt6_us2", "cb_payUs2", "cb_refundUs2", "cb_inUs2", "cb_outUs2", "Us2factor",
         "Us2divider"},
        {"Paymnt7_us3", "cb_payUs3", "cb_refundUs3", "cb_inUs3", "cb_outUs3", "Us3factor",
         "Us3divider"},
        {"Paymnt8_us4", "cb_payUs4", "cb_refundUs4", "cb_inUs4", "cb_outUs4", "Us4factor",
         "Us4divider"},
    };
    for (const Pay& p : pays) {
        add(p.name, F::Text);
        for (const char* flag : {p.pay, p.refund, p.in, p.out}) add(flag, F::Flag1);
        add(p.factor, F::Text);
        add(p.divider, F::Text);
    }
    add("cb_combipay", F::Flag1);
    add("FixSurch", F::Integer);
    add("FixDiscnt", F::Integer);
    add("cb_Surch", F::Flag0);
    add("cb_dicnt", F::Flag0);
    for (int i = 1; i <= 8; ++i) add("Cash" + std::to_string(i), F::Text);
    for (int i = 1; i <= 8; ++i) add("pwd" + std::to_string(i), F::Password);
    add("SpinEdit8", F::Integer);
    for (int row = 1; row <= 64; ++row) add("StringGrid2", F::Text, row);
    // Name groups are interleaved: vat1, tax1, addtaxname1, then vat2. Three separate loops would
    // give another file order.
    for (int g = 1; g <= 5; ++g) {
        const std::string n = std::to_string(g);
        add("vat" + n, F::Text);
        add("tax" + n, F::Text);
        add("addtaxname" + n, F::Text);
    }
    add("cbvatincl", F::Flag0);
    add("cbaddtax", F::Flag0);
    add("cbalgaddtax", F::Flag0);
    add("daterecvat", F::Text);
    add("vatrecnum", F::Text);
    return l;
}

// 72 lines: twelve groups of three, ten pairs, ten list positions and six single entries.
PageLayout pageE() {
    PageLayout l{Page::E, "PgE.prf", "Page E;Receipt parameters;", {}};
    for (int i = 1; i <= 12; ++i) {
        const std::string n = std::to_string(i);
        l.lines.push_back({"HdMsg" + n, F::Text});
        // The first name has a small "h" in "hd", the others a capital one. LineOf compares
        // exactly, so the difference must be kept.
        l.lines.push_back({i == 1 ? std::string("ComboBoxhd1") : "ComboBoxHd" + n, F::ListPos});
        l.lines.push_back({"cb_hd" + n, F::Flag0});
    }
    for (int i = 1; i <= 10; ++i) {
        const std::string n = std::to_string(i);
        l.lines.push_back({"Endmsg" + n + "A", F::Text});
        l.lines.push_back({"Endmsg" + n + "B", F::Text});
    }
    for (int i = 1; i <= 10; ++i) l.lines.push_back({"cb_fnt" + std::to_string(i), F::ListPos});
    l.lines.push_back({"ComboBox4", F::ListPos});
    l.lines.push_back({"rcptinterval", F::Text});
    l.lines.push_back({"limitsumrcpt", F::Text});
    l.lines.push_back({"dsblcopy", F::Flag0});
    l.lines.push_back({"ECTsmfnt", F::Flag0});
    l.lines.push_back({"defcomment", F::Text});
    return l;
}

PageLayout pageG() {
    PageLayout l{Page::G, "PgG.prf", "Page G; Etc;", {}};
    l.lines.push_back({"dsbltone", F::Flag1});
    for (const char* name : {"parpower", "displcontrast", "krtcrd", "srvfreqprnt1", "srvfreqprnt2"})
        l.lines.push_back({name, F::Text});
    l.lines.push_back({"glbldsblrecnt1", F::Flag1});
    for (int i = 1; i <= 8; ++i) l.lines.push_back({"Template" + std::to_string(i), F::Text});
    return l;
}

}  // namespace

const PageLayout& LayoutOf(Page page) {
    // Built on the first call, and safely so if several threads arrive together. The references
    // returned stay valid while the program runs, so callers may keep them.
    static const PageLayout a = pageA(), c = pageC(), d = pageD(), e = pageE(), g = pageG();
    switch (page) {
        case Page::A:
            return a;
        case Page::C:
            return c;
        case Page::D:
            return d;
        case Page::E:
            return e;
        case Page::G:
            // Leaves the switch for the return below, which gives every path a result; a value
            // outside the enumeration would also get page G.
            break;
    }
    return g;
}

// Counts from 1, which is also the index in the decoded lines, where the header is 0; that leaves
// 0 free to mean not found. Both control and row must match, and the first match wins.
size_t LineOf(const PageLayout& layout, std::string_view control, int row) {
    for (size_t i = 0; i < layout.lines.size(); ++i)
        if (layout.lines[i].control == control && layout.lines[i].row == row) return i + 1;
    return 0;
}

// The forms differ on unexpected text: "" or "2" ticks a Flag0 line but not a Flag1 line. Any form
// other than Flag0 gets the Flag1 rule, so callers should pass flag forms only.
bool FlagTicks(ValueForm form, std::string_view text) {
    return form == ValueForm::Flag0 ? text != "0" : text == "1";
}

}  // namespace profiles
