// The main window's own messages, one identifier each, the same in both builds; the
// program links one table (Russian or Ukrainian) through texts_ru or texts_ua. UTF-8.
#pragma once

#include <string_view>

namespace texts {

enum class WMsg : int {
    // --- Start, exit and dialogs ---
    Title,
    AlreadyRunning,
    ExitQuestion,
    AreYouSure,
    CapWarning,
    CapError,
    CapInformation,
    CapConfirmation,
    Yes,
    No,
    NotAnInteger,  // the number-conversion error; "%1" is the text that failed

    // --- Status bar, message log, settings file, working folder ---
    PortBusy,
    PortNotOpen,
    FileSaved,
    SavedAs,
    Cleared,
    FileNotFound,
    CurrentDir,
    FileWriteError,  // "%1": file, "%2": the system's reason
    FolderNotFound,

    // --- Connection ---
    PortListUpdated,
    PortSettingsSaved,
    PortAlreadyOpen,
    PortClosed,
    PortOpenFailed,
    Connected,
    ModelNotSupported,
    TestModeOn,
    TestModeOff,  // joined to TestModeOn with a blank
    EcrNotChosen,
    NoPortSelected,

    // --- Device information and status ---
    Error,
    DataError,
    ShiftOpen,
    ShiftClosed,
    RcptClosed,
    RcptSale,
    RcptPayment,
    RcptReturn,
    RcptStateHint,
    Blocked,
    Hours72,
    Hours72Hint,
    Personalization,
    PersonalizationHint,

    // --- About box ---
    WebHint,
    MakerNotice,
    MakerWebAddress,

    // --- Start-up texts: pages ---
    PageConnection,
    PageGoods,
    PageReports,
    PageSettings,
    PageReceipt,
    PageMessages,
    PageAdditional,

    // --- Start-up texts: connection group ---
    SaveSettings,
    SaveSettingsHint,
    Connect,
    Disconnect,
    ConnectionGroup,
    Details,
    EcrModelLabel,
    InterfaceLabel,

    // --- Start-up texts: device information ---
    LbModel,
    LbSoftVersion,
    LbSerNum,
    LbManufDate,
    LbBoardSerNum,
    LbFiscDate,
    LbFiscNumber,
    LbDevNum,
    LbCurDate,
    LbCurTime,
    LbLastZDate,
    LbNumZRep,
    LbNumTaxChanges,
    LbNumResets,
    LbServiceDate,
    EcrInfoGroup,

    // --- Start-up texts: status block of the reports page ---
    Report,
    IfTicked,
    HasData,
    Shift23,
    Shift24,

    // --- Start-up texts: block toolbars ---
    Get,
    GetHint,
    SaveProfile,
    SaveProfileHint,
    LoadProfile,
    LoadProfileHint,

    // --- Start-up texts: main menu ---
    MnPort,
    MnOpen,
    MnClose,
    MnWorkingDir,
    MnView,
    MnChange,
    MnOpenInFileManager,
    MnAddUnicodeFont,
    MnAbout,
    MnHelp,
    MnExit,

    // --- Goods page ---
    GdsColOrdnum,  // grid column titles
    GdsColX,
    GdsColCode,
    GdsColName,
    GdsColPrice,
    GdsColDep,
    GdsColTax,
    GdsColQty,
    GdsColDiv,
    GdsColBarcode,
    GdsColRecntdsbl,
    GdsColSldsbl,
    GdsColSnglsl,
    GdsColChQty,
    GdsRecords,     // after a record count and a blank
    GdsRangeStart,  // range dialog
    GdsRangeEnd,
    GdsWrongParams,  // filter
    GdsFilterEmpty,
    GdsFltUnknownField,
    GdsFltSyntax,
    GdsFltParen,
    GdsFltString,
    GdsFltTypes,
    GdsFltNoCondition,
    GdsOutOfRange,  // %1 field, %2 value, %3..%4 range
    GdsNotANumber,
    GdsNotBoolean,
    GdsNameTooLong,
    GdsReadOnly,
    GdsWrongValue,
    GdsFileBinary,   // %1 file
    GdsFileDamaged,  // %1 file, %2 one of the reasons below
    GdsFileNotXml,
    GdsFileBadXml,
    GdsFileNoField,
    GdsFileFieldType,
    GdsFileTruncated,
    GdsFileBadValue,  // %1 row from 1, %2 the refusal
    GdsFileChangeLog,
    GdsFileEncoding,
    GdsFileReadError,

    kCount  // not a message: the number of identifiers
};

// The text of a window message in the active table; "" when the table has none.
std::string_view WText(WMsg id);

}  // namespace texts
