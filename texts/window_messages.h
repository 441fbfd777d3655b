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
    Send,
    SendHint,
    Select,  // joined with "/" and Deselect
    Deselect,
    SelectHint,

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

    // --- Receipt page and additional settings ---
    HeadSizeNotChosen,  // a header line's size box; "%1" the line

    // --- Start-up texts: additional settings and receipt pages ---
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
    PrfNoControl,          // "%1": member, "%2": the control names the window lacks
    PrfArchiveTooLarge,    // "%1": archive, "%2": the cap in MiB
    PrfNoMemory,           // "%1": archive
    PrfKeyOpen,            // "%1": key file, "%2": its permissions in octal
    PrfKeyDamaged,         // "%1": key file
    PrfKeyUnreadable,      // "%1": key file, "%2": the system's reason
    OutOfMemory,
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
    EjUnknownShare,      // "%1" unknown records among the last "%2", "%3": offset of the last
    EjGridFull,          // "%1" lines shown, "%2" records, "%3" of "%4" bytes, "%5" MiB limit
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
    // --- Goods transfers (read, write, quantities, deletion) ---
    GtWrongParam,
    GtGetFromEcr,
    GtCodeRange,
    GtNoData,
    GtClearBase,
    GtBaseCleared,
    GtAppended,
    GtRecord,
    GtDone,
    GtOpen,
    GtFile,
    GtGoodsCount,
    GtGoodsCode,
    GtGoodsCodeLower,
    GtCode,
    GtField,
    GtPacketsSent,
    GtAdd,
    GtUpdate,
    GtWrite,
    GtQtyChange,
    GtSendActive,
    GtChooseFile,
    GtWrongFile,
    GtForEcr,
    GtErrorFound,
    GtDate,
    GtSavedIn,
    GtMaxRecords,
    GtTooMuchData,
    GtOnly5120,
    GtPrepared,
    GtBarcode,
    GtDeleted,
    GtDeletion,
    GtPacketsFailed,
    GtPacketsNotSent,
    GtIncomplete,
    GtQtyTooLarge,
    GtDeleteAllAsk,
    // --- Journal request and fiscal-memory panel of the reports page ---
    EjBytesReceived,  // progress of the journal transfer; "%1": bytes received so far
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
    GdsFileDamaged,  // %1 file, %2 one of the reasons below
    GdsFileNotXml,
    GdsFileBadXml,
    GdsFileNoField,
    GdsFileFieldType,
    GdsFileTruncated,
    GdsFileBadValue,  // %1 row from 1, %2 the refusal
    GdsFileChangeLog,
    GdsFileEncoding,
    GdsFileBadHeader,
    GdsFileTooManyFields,  // %1 declared, %2 the most taken
    GdsFileFieldDamaged,   // %1 field
    GdsFileValueTooLong,   // %1 field
    GdsFileRecordValue,    // %1 file, %2 record from 1, %3 field, %4 the refusal

    GdsFileReadError,

    // --- Goods files ---
    GfNotANumber,      // "%1": field, "%2": the text
    GfNotAnInteger,    // "%1": field, "%2": the text
    GfNotBoolean,      // "%1": field, "%2": the text
    GfOutOfRange,      // "%1": field, "%2": the value, "%3".."%4": the range
    GfNameTooLong,     // "%1": field, "%2": the limit
    GfNotUtf8,         // "%1": field
    GfCsvLine,         // "%1": file, "%2": line from 1, "%3": the refusal
    GfReadError,       // "%1": file, "%2": the system's reason
    GfNotSpreadsheet,  // "%1": file
    GfDamaged,         // "%1": file, "%2": one of the reasons below
    GfZipUnreadable,   // "%1": the archive library's reason
    GfPartMissing,     // "%1": member of the archive
    GfBadMarkup,       // "%1": member, "%2": byte offset
    GfPartTooLarge,    // "%1": member
    GfNoSharedString,  // "%1": its index
    GfXlsError,        // "%1": the reader's code
    GfTooManyCells,    // "%1": the bound
    GfTooManyTexts,    // "%1": the bound
    GfTooManyBytes,    // "%1": the bound
    GfMoreRefused,     // "%1": how many more refusals the report leaves out
    GfRowWord,         // the spreadsheet import's report: "<kind>, Строка : <row> <text> "
    GfConvertError,    // the report's dialog: this, a line break, GfSeeMessages
    GfSeeMessages,
    GfCannotConnect,  // followed by ": " and the file
    GfQueryFailed,    // followed by the query and "!"
    // --- Goods files: the goods page's save and load menus, the reports page's goods panel ---
    GfuNoActiveData,   // the save menu on a closed table (log)
    GfuWillBeDeleted,  // after the file name and a blank
    GfuCancelled,
    GfuDeleteError,
    GfuWillBeReplaced,  // after the file name and a blank
    GfuWorking,
    GfuFinished,
    GfuCannotSave,  // followed by ": " and the file
    GfuSelected,    // after the count and a blank
    GfuClipboardSaved,
    GfuChooseFile,  // the import's title, followed by " (Excel)"
    GfuConnectTo,   // followed by a blank and the file
    GfuChooseXml,
    GfuOpen,  // the output-record viewer's title: this, a blank, GfuFile
    GfuFile,
    // --- Settings pages D, E and G ---
    // Status texts of the batches, one per block step.
    SetDateTime,
    SetSurcharge,  // joined with "/" and SetDiscount
    SetDiscount,
    SetPayments,
    SetCashiers,
    SetCashiersAllowed,
    SetDepartments,
    SetVat,
    SetPasswords,
    SetHeader,
    SetBottom,
    SetReceiptProps,
    SetComment,
    SetNoBlock,  // a batch with no ticked block
    // Start-up texts of page D.
    SetVatReadOnly,
    SetClear,
    SetSeniorPwd,
    SetAdminPwd,
    // Values that cannot be sent, after the text of code 302 and ": ".
    SetCashierPwd,  // followed by a blank and the cashier's number
    SetFactor,      // followed by a blank and the payment type's number
    SetDivider,
    // The confirmation of a tax-rate write; one line per group follows.
    SetVatConfirm,
    SetLevy,
    // Register fields that do not convert.
    SetNotADate,  // "%1": the text
    SetNotATime,  // "%1": the text
    SetRangeError,

    // --- Start-up texts: reports page, report block ---
    RpXReports,
    RpFiscReports,
    RpGoodsReports,
    // --- Goods page (DBsheet): connect, grid, filter panel, deletion modes ---
    GdsNotConnected,   // also the error dialog of actions on a closed table
    GdsClearQuestion,  // the confirmation adds the line break and the question
    GdsDeleteRecord,   // the navigator's delete confirmation
    GdsFilter,
    GdsFilterOff,
    GdsFilterPlace,
    GdsFieldListHint,
    GdsFieldListPlace,
    GdsFuncListHint,
    GdsFuncListPlace,
    GdsFilterSwitch,
    GdsFilterDlgCaption,
    GdsFilterDlgPrompt,
    GdsFilterDlgExample,  // second line of the prompt (empty in the Ukrainian build)
    GdsQtyCaption,
    GdsEnterValue,
    GdsModeCode,  // captions of the goods-deletion modes
    GdsModeTotal,
    GdsModeBarcode,
    GdsModeRange,
    GdsConnectHint,  // tool bar hints
    GdsDisconnectHint,
    GdsLoadFromHint,
    GdsPutQtyHint,
    GdsCombGetHint,
    GdsCombPutHint,
    GdsBinDataHint,  // joined to GdsBinDataHint2 with a line feed and a carriage return
    GdsBinDataHint2,

    kCount  // not a message: the number of identifiers
};

// The text of a window message in the active table; "" when the table has none.
std::string_view WText(WMsg id);

}  // namespace texts
