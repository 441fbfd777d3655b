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
    NoFileManager,  // followed by ": " and the folder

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
    DeviceNotFound,  // a [Ports] device that is not on the machine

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
    ParityLabel,
    DataBitsLabel,
    StopBitsLabel,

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

    // --- Receipt page, additional settings and console ---
    ListIndexOutOfBounds,  // a result line shorter than expected; "%1" the item
    HeadSizeNotChosen,     // "%1" the header line
    ActMsgNotChosen,
    // Batch status texts of the receipt page
    RcHeadLines,
    RcBottomLines,
    RcRcptOther,
    RcComment,

    // --- Start-up texts: settings, receipt, goods and reports pages ---
    // Settings page
    GrTaxHint,
    CbCashiers,
    CbDateTime,
    DepClear,
    LbSeniorCashier,
    LbAdmin,
    // Additional settings
    LbNoKeyTones,
    LbPowerPar,
    LbContrast,
    LbKeyFunc,
    LbSrvMsgFreq,
    GrBarcTemplates,
    GrConsole,
    GrConsoleHint,
    BtDoItHint,
    // Receipt page
    LbRcptInterval,
    LbRcptLimit,
    LbRcptNoCopy,
    LbRcptEjSmallFont,
    LbDefComment,
    LbActMsg,
    LbFont,
    // Block toolbars
    Send,
    SendHint,
    Select,
    Deselect,
    SelectHint,
    // Goods page
    GdsMkBinHint,
    GdsMkBinSendHint,
    GdsFilter,
    GdsFilterPlace,
    GdsFuncPlace,
    GdsFuncHint,
    GdsFieldPlace,
    GdsFieldHint,
    GdsFilterOnOff,
    GdsDelCode,
    GdsDelAll,
    GdsDelBarcode,
    GdsDelRange,
    GdsDataOn,
    GdsDataOff,
    GdsLoadFrom,
    GdsPutQty,
    GdsCombGet,
    GdsCombPut,
    // Reports page
    RpReportsLabel,
    RpFiscalLabel,
    RpGoodsLabel,

    // --- Reports page ---
    // Report file readers: messages ("%1" the file, "%2" and "%3" byte counts, "%4" records).
    RpNoData,
    RpByCashiers,
    RpCashiers,
    RpHasData,
    RpReadError,  // "%1": file, "%2": the system's reason
    RpWrongSize,  // "%1": file, "%2": its size, "%3": the size of the format
    RpShortFile,  // "%1": file, "%2": its size, "%3": the size of the record
    RpCutRecord,  // "%1": file, "%2": bytes of the last record, "%3": record size, "%4": records
    // X1 grid: titles and parameter names.
    RpParamName,
    RpParamValue,
    RpTaxRecNum,
    RpVatDate,
    RpVatFlags,
    RpVatRate,
    RpLevyRate,
    RpLevyName,
    RpCurZNum,
    RpTurnoverSales,
    RpTaxSales,
    RpLevySales,
    RpTurnoverReturns,
    RpTaxReturns,
    RpLevyReturns,
    RpReceiptsSales,
    RpReceiptsReturns,
    // X2 grid titles: department, then sum and quantity each with the sale and return words.
    RpDepartment,
    RpSum,
    RpQuantity,
    RpSaleWord,
    RpReturnWord,
    // X3 grid titles.
    RpCode,
    RpPrice,
    RpGoodsName,
    RpBarcode,
    RpStock,
    RpQtySales,
    RpMarkupSales,
    RpDiscountSales,
    RpTurnoverSalesCol,
    RpQtyReturns,
    RpMarkupReturns,
    RpDiscountReturns,
    RpTurnoverReturnsCol,
    // X6 grid titles.
    RpPeriod,
    RpTurnover,
    RpReceiptCount,
    // Reading, printing and the grid tools.
    RpSavedIn,
    RpBadParam,
    RpExecute,
    RpZeroQuestion,
    RpReportsCaption,
    RpSavedToClipboard,
    // --- Profiles ---
    PrfBoardSerial,  // joined with PrfEmpty: the board serial is empty
    PrfEmpty,
    PrfBadSerial,  // "%1": the refused board serial
    PrfSaved,
    PrfForPage,
    PrfLoaded,
    PrfNoData,
    PrfRemoved,
    PrfFile,
    PrfExists,
    PrfCannotDelete,
    PrfChooseFile,
    PrfCopying,
    PrfRenamed,
    PrfArchiveUnreadable,  // "%1": archive, "%2": the reason
    PrfUnsafeMember,       // "%1": archive, "%2": member name
    PrfMemberTooLarge,     // "%1": archive, "%2": member name
    PrfReadError,          // "%1": file, "%2": the system's reason
    PrfShortFile,          // "%1": member, "%2": lines found, "%3": lines needed
    PrfBadValue,           // "%1": member, "%2": line number, "%3": the value
    PrfPwdOtherPc,         // "%1": member
    PrfPwdDamaged,         // "%1": member
    PrfKeyError,           // "%1": key file, "%2": the reason
    CmpForComparison,
    CmpFilesToCompare,
    CmpIdentical,
    CmpDifferent,
    CmpBoxCaption,
    CmpOpen,
    CmpCancelled,
    CmpNothingDone,
    LogoCancelled,
    LogoMustBeMono,
    LogoBadSize,  // "%1": the bitmap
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
