// Lookups shared by every texts library; the active table comes from the selector.
#include <iterator>

#include "text_table.h"

namespace texts {
namespace {

// Codes have gaps but Msg values are consecutive, so one cannot be cast to the other: code 11
// belongs to Rc11, whose value is 9.
struct CodeText {
    int code;
    Msg id;
};

constexpr CodeText kCodes[] = {
    {0, Msg::Rc0},     {1, Msg::Rc1},     {2, Msg::Rc2},     {3, Msg::Rc3},     {4, Msg::Rc4},
    {5, Msg::Rc5},     {6, Msg::Rc6},     {7, Msg::Rc7},     {8, Msg::Rc8},     {11, Msg::Rc11},
    {12, Msg::Rc12},   {13, Msg::Rc13},   {14, Msg::Rc14},   {15, Msg::Rc15},   {16, Msg::Rc16},
    {17, Msg::Rc17},   {18, Msg::Rc18},   {19, Msg::Rc19},   {20, Msg::Rc20},   {21, Msg::Rc21},
    {22, Msg::Rc22},   {23, Msg::Rc23},   {24, Msg::Rc24},   {27, Msg::Rc27},   {28, Msg::Rc28},
    {29, Msg::Rc29},   {30, Msg::Rc30},   {31, Msg::Rc31},   {32, Msg::Rc32},   {33, Msg::Rc33},
    {34, Msg::Rc34},   {35, Msg::Rc35},   {36, Msg::Rc36},   {37, Msg::Rc37},   {38, Msg::Rc38},
    {39, Msg::Rc39},   {40, Msg::Rc40},   {41, Msg::Rc41},   {42, Msg::Rc42},   {43, Msg::Rc43},
    {44, Msg::Rc44},   {49, Msg::Rc49},   {50, Msg::Rc50},   {51, Msg::Rc51},   {52, Msg::Rc52},
    {54, Msg::Rc54},   {55, Msg::Rc55},   {57, Msg::Rc57},   {70, Msg::Rc70},   {71, Msg::Rc71},
    {72, Msg::Rc72},   {73, Msg::Rc73},   {74, Msg::Rc74},   {75, Msg::Rc75},   {79, Msg::Rc79},
    {80, Msg::Rc80},   {81, Msg::Rc81},   {82, Msg::Rc82},   {91, Msg::Rc91},   {92, Msg::Rc92},
    {93, Msg::Rc93},   {94, Msg::Rc94},   {95, Msg::Rc95},   {96, Msg::Rc96},   {97, Msg::Rc97},
    {200, Msg::Rc200}, {201, Msg::Rc201}, {205, Msg::Rc205}, {206, Msg::Rc206}, {240, Msg::Rc240},
    {241, Msg::Rc241}, {254, Msg::Rc254}, {255, Msg::Rc255}, {300, Msg::Rc300}, {301, Msg::Rc301},
    {302, Msg::Rc302}, {303, Msg::Rc303}, {304, Msg::Rc304}, {305, Msg::Rc305}, {306, Msg::Rc306},
    {307, Msg::Rc307}, {308, Msg::Rc308}, {310, Msg::Rc310}, {311, Msg::Rc311}, {312, Msg::Rc312},
    {313, Msg::Rc313}, {314, Msg::Rc314},
};

// Stops the build when a row is added or lost without this count being changed too. It does not
// notice a code listed twice.
static_assert(std::size(kCodes) == 87, "the result-code table has 87 codes");

}  // namespace

std::string_view Text(Msg id) {
    // The conversion to an unsigned type turns a negative identifier into a huge number, so the
    // single comparison below refuses both ends: -1 as well as kCount itself.
    const auto i = static_cast<size_t>(id);
    if (i >= detail::kMsgCount) return {};
    // The table is fetched on every call, so a switch of language takes effect at the next lookup.
    return detail::ActiveTable()[i];
}

std::string_view ErrText(int code) {
    // A linear search, so the order of the rows does not matter; if a code were listed twice, the
    // first row would win.
    for (const CodeText& c : kCodes) {
        if (c.code == code) return Text(c.id);
    }
    // Code 9, for example, matches no row and ends here, and the fallback follows the active
    // language like other texts.
    return Text(Msg::RcUnknown);
}

}  // namespace texts
