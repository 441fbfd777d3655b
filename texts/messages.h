// The user messages of the program. Each message has one identifier, the same in both
// builds; the program links exactly one message table (texts_ru or texts_ua), and the
// lookups below answer from it. Texts are UTF-8.
#pragma once

#include <string_view>

namespace texts {

// Keep the identifiers grouped by the area that uses them; a new message goes at the
// end of its group. Both tables refer to the identifiers by name, so the numbering may
// change freely.
enum class Msg : int {
    // --- Result codes: the register's codes (1..255) ---
    Rc0,
    Rc1,
    Rc2,
    Rc3,
    Rc4,
    Rc5,
    Rc6,
    Rc7,
    Rc8,
    Rc11,
    Rc12,
    Rc13,
    Rc14,
    Rc15,
    Rc16,
    Rc17,
    Rc18,
    Rc19,
    Rc20,
    Rc21,
    Rc22,
    Rc23,
    Rc24,
    Rc27,
    Rc28,
    Rc29,
    Rc30,
    Rc31,
    Rc32,
    Rc33,
    Rc34,
    Rc35,
    Rc36,
    Rc37,
    Rc38,
    Rc39,
    Rc40,
    Rc41,
    Rc42,
    Rc43,
    Rc44,
    Rc49,
    Rc50,
    Rc51,
    Rc52,
    Rc54,
    Rc55,
    Rc57,
    Rc70,
    Rc71,
    Rc72,
    Rc73,
    Rc74,
    Rc75,
    Rc79,
    Rc80,
    Rc81,
    Rc82,
    Rc91,
    Rc92,
    Rc93,
    Rc94,
    Rc95,
    Rc96,
    Rc97,
    Rc200,
    Rc201,
    Rc205,
    Rc206,
    Rc240,
    Rc241,
    Rc254,
    Rc255,

    // --- Result codes: the link's own codes (300..314) ---
    Rc300,
    Rc301,
    Rc302,
    Rc303,
    Rc304,
    Rc305,
    Rc306,
    Rc307,
    Rc308,
    Rc310,
    Rc311,
    Rc312,
    Rc313,
    Rc314,
    RcUnknown,  // every code without a text of its own

    // --- Register texts kept in the table but never shown ---
    TaxInspectorPassword,
    CallTRoV2,
    CallTRoV3,

    // --- Link: command parameters and packets ---
    WrongParameters,      // followed by a blank and the parameter
    IncorrectParamCount,  // followed by a blank
    UnknownError,         // after a packet type or a code without text

    kCount  // not a message: the number of identifiers
};

enum class Lang { Ru, Ua };

// The text of a message in the active table; "" when the table has no entry for it.
std::string_view Text(Msg id);

// The text of a result code; a code without a text of its own (negative ones included)
// gets the text of Msg::RcUnknown.
std::string_view ErrText(int code);

// The language of the active table.
Lang ActiveLang();

// Test-only: switches the active table. Exists only in texts_any, the library for tests
// that show both builds' texts in one process; the programs cannot call it.
void SetActiveLang(Lang lang);

}  // namespace texts
