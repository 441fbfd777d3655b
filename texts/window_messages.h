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

    // --- Journal and fiscal memory ---
    EjGridTitle,         // title of the journal's line column
    EjJournal,           // "Электронный журнал"
    EjUnknownRecord,     // after "-?- " in the line of a record type the renderer does not know
    EjReceipts,          // the journal dialog's range label: receipt numbers
    EjRecords,           // the journal dialog's range label: record numbers
    EjEmptyFile,         // rendering stopped: the file holds not even the flags byte
    EjTruncated,         // "%1": offset of the record cut short
    EjUnknownRun,        // "%1": number of unknown records in a row, "%2": offset of the first
    RangeStartAfterEnd,  // a range whose start lies after its end
    FmWrongParam,        // followed by ": " and the text
    FmNoReports,
    FmSavedIn,
    FmChooseFile,
    FmFile,
    FmRangeRecords,  // after the number of records and a blank
    FmAccessCodeBad,
    FmRecordNo,
    FmDate,
    FmTurnover,
    FmVat,
    FmLevy,
    FmSales,
    FmReturns,
    FmReceiptCount,
    FmGroup1,  // the tax-group letters, the same in both builds
    FmGroup2,
    FmGroup3,
    FmGroup4,
    FmGroup5,

    kCount  // not a message: the number of identifiers
};

// The text of a window message in the active table; "" when the table has none.
std::string_view WText(WMsg id);

}  // namespace texts
