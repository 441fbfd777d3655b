// The window's messages, Russian build.
#include "window_table.h"

namespace texts::detail {
namespace {

constexpr WEntry kEntries[] = {
    // Start, exit and dialogs
    {WMsg::Title, "Talvexio"},
    {WMsg::AlreadyRunning, "Уже запущена"},
    {WMsg::ExitQuestion, "Выход из программы"},
    {WMsg::AreYouSure, "Вы уверены ?"},
    {WMsg::CapWarning, "Предупреждение"},
    {WMsg::CapError, "Ошибка"},
    {WMsg::CapInformation, "Информация"},
    {WMsg::CapConfirmation, "Подтверждение"},
    {WMsg::Yes, "Да"},
    {WMsg::No, "Нет"},
    {WMsg::NotAnInteger, "'%1' не является целым числом"},

    // Status bar, message log, settings file, working folder
    {WMsg::PortBusy, "занят"},
    {WMsg::PortNotOpen, "не открыт"},
    {WMsg::FileSaved, "Файл сохранен"},
    {WMsg::SavedAs, "Сохранено"},
    {WMsg::Cleared, "Очищено"},
    {WMsg::FileNotFound, "Файл не найден"},
    {WMsg::CurrentDir, "Текущий каталог"},
    {WMsg::FileWriteError, "Не удается записать файл %1: %2"},
    {WMsg::FolderNotFound, "Каталог не найден"},

    // Connection
    {WMsg::PortListUpdated, "Список COM-портов обновлен"},
    {WMsg::PortSettingsSaved, "параметры порта сохранены"},
    {WMsg::PortAlreadyOpen, "уже открыт"},
    {WMsg::PortClosed, "закрыт"},
    {WMsg::PortOpenFailed, "не удалось открыть"},
    {WMsg::Connected, "Подключено"},
    {WMsg::ModelNotSupported, "Данная модель не поддерживается"},
    {WMsg::TestModeOn, "Тестовый режим"},
    {WMsg::TestModeOff, "отключен"},
    {WMsg::EcrNotChosen, "ЭККА не выбран"},
    {WMsg::NoPortSelected, "Порт не выбран"},

    // Device information and status
    {WMsg::Error, "Ошибка"},
    {WMsg::DataError, "Ошибка в данных"},
    {WMsg::ShiftOpen, "Открыта"},
    {WMsg::ShiftClosed, "Закрыта"},
    {WMsg::RcptClosed, "Закрыт"},
    {WMsg::RcptSale, "Продажа"},
    {WMsg::RcptPayment, "Оплата"},
    {WMsg::RcptReturn, "Возврат"},
    {WMsg::RcptStateHint, "0-закрыт;1- открыт для продажи;2-только для оплаты;3- чек для возврата"},
    {WMsg::Blocked, "Заблокировано"},
    {WMsg::Hours72, "72 часа"},
    {WMsg::Hours72Hint,
     "ЭККА заблокирован: прошло 72 часа с момента выполнения Z-отчета , не переданного на "
     "сервер"},
    {WMsg::Personalization, "Персонализация"},
    {WMsg::PersonalizationHint, "ЭККА заблокирован: отсутствует персонализация "},

    // About box
    {WMsg::WebHint, "Веб-ресурс компании "},
    {WMsg::MakerNotice, "© KOVA-R. Все права защищены"},
    {WMsg::MakerWebAddress, "https://kova-r.example/"},

    // Start-up texts: pages
    {WMsg::PageConnection, "Связь и данные"},
    {WMsg::PageGoods, "Данные о товарах"},
    {WMsg::PageReports, "Отчеты"},
    {WMsg::PageSettings, "Настройки"},
    {WMsg::PageReceipt, "Параметры печати и чека"},
    {WMsg::PageMessages, "Сообщения программы"},
    {WMsg::PageAdditional, "Дополнительные настройки"},

    // Start-up texts: connection group
    {WMsg::SaveSettings, "Сохранить"},
    {WMsg::SaveSettingsHint, "Сохранить установки"},
    {WMsg::Connect, "Подключить"},
    {WMsg::Disconnect, "Отключить"},
    {WMsg::ConnectionGroup, "Параметры соединения"},
    {WMsg::Details, "Детали"},
    {WMsg::EcrModelLabel, "Модель ЭККА"},
    {WMsg::InterfaceLabel, "Интерфейс"},

    // Start-up texts: device information
    {WMsg::LbModel, "Модель"},
    {WMsg::LbSoftVersion, "Версия  ПО"},
    {WMsg::LbSerNum, "Серийный номер"},
    {WMsg::LbManufDate, "Дата производства"},
    {WMsg::LbBoardSerNum, "Серийный номер платы"},
    {WMsg::LbFiscDate, "Дата фискализации"},
    {WMsg::LbFiscNumber, "Фискальный номер"},
    {WMsg::LbDevNum, "Номер устройства"},
    {WMsg::LbCurDate, "Текущая дата"},
    {WMsg::LbCurTime, "Текущее время"},
    {WMsg::LbLastZDate, "Дата последнего Z-отчета"},
    {WMsg::LbNumZRep, "Количество Z-отчетов"},
    {WMsg::LbNumTaxChanges, "Изменения ставок НДС"},
    {WMsg::LbNumResets, "Аварийные сбросы ОЗУ"},
    {WMsg::LbServiceDate, "Дата сервисного обслуживания"},
    {WMsg::EcrInfoGroup, "Информация по ЭККА"},

    // Start-up texts: status block of the reports page
    {WMsg::Report, "Отчет"},
    {WMsg::IfTicked, "если флажок установлен"},
    {WMsg::HasData, "есть данные"},
    {WMsg::Shift23, "Смена > 23 часов"},
    {WMsg::Shift24, "Смена > 24 часов"},

    // Start-up texts: block toolbars
    {WMsg::Get, "Получить"},
    {WMsg::GetHint, "Получить данные из ЭККА"},
    {WMsg::SaveProfile, "Сохранить"},
    {WMsg::SaveProfileHint, "Сохранить профиль"},
    {WMsg::LoadProfile, "Загрузить"},
    {WMsg::LoadProfileHint, "Загрузить профиль"},

    // Start-up texts: main menu
    {WMsg::MnPort, "Порт"},
    {WMsg::MnOpen, "Открыть"},
    {WMsg::MnClose, "Закрыть"},
    {WMsg::MnWorkingDir, "Рабочий каталог"},
    {WMsg::MnView, "Показать"},
    {WMsg::MnChange, "Изменить"},
    {WMsg::MnOpenInFileManager, "Открыть в проводнике Windows"},
    {WMsg::MnAddUnicodeFont, "Активировать шрифт (Arial Unicode)"},
    {WMsg::MnAbout, "О программе"},
    {WMsg::MnHelp, "Помощь"},
    {WMsg::MnExit, "Выход"},

    // Reports page
    {WMsg::RpNoData, "Нет данных"},
    {WMsg::RpByCashiers, "по кассирам"},
    {WMsg::RpCashiers, "Кассиры"},
    {WMsg::RpHasData, "есть данные"},
    {WMsg::RpReadError, "Не удается прочитать файл %1: %2"},
    {WMsg::RpWrongSize, "Отчет %1 - неверный размер файла: %2 байт вместо %3"},
    {WMsg::RpShortFile, "Отчет %1 - файл неполный: %2 байт из %3, показаны только целые поля"},
    {WMsg::RpCutRecord,
     "Отчет %1 - последняя запись неполная: %2 байт из %3, показаны целые записи: %4"},
    {WMsg::RpParamName, "Название параметра"},
    {WMsg::RpParamValue, "Значение"},
    {WMsg::RpTaxRecNum, "Номер записи о налогах"},
    {WMsg::RpVatDate, "Дата записи ставок НДС"},
    {WMsg::RpVatFlags, "Флаги НДС"},
    {WMsg::RpVatRate, "Значение ставки НДС"},
    {WMsg::RpLevyRate, "Значение ставки дополнительного сбора"},
    {WMsg::RpLevyName, "Название дополнительного сбора"},
    {WMsg::RpCurZNum, "Номер текущего Z отчета"},
    {WMsg::RpTurnoverSales, "Оборот, продажи, ставка"},
    {WMsg::RpTaxSales, "Налог, продажи, ставка"},
    {WMsg::RpLevySales, "Сбор, продажи, ставка"},
    {WMsg::RpTurnoverReturns, "Оборот, возвраты, ставка"},
    {WMsg::RpTaxReturns, "Налог, возвраты, ставка"},
    {WMsg::RpLevyReturns, "Сбор, возвраты, ставка"},
    {WMsg::RpReceiptsSales, "Количество чеков, продажи"},
    {WMsg::RpReceiptsReturns, "Количество чеков, возвраты"},
    // the grid column titles are the same in both builds
    {WMsg::RpDepartment, "Отдел"},
    {WMsg::RpSum, "Сумма"},
    {WMsg::RpQuantity, "Количество"},
    {WMsg::RpSaleWord, "продажa"},  // the last letter is a Latin "a"
    {WMsg::RpReturnWord, "возврат"},
    {WMsg::RpCode, "Код"},
    {WMsg::RpPrice, "Цена"},
    {WMsg::RpGoodsName, "Наименование товара"},
    {WMsg::RpBarcode, "Штрих-код"},
    {WMsg::RpStock, "Остаток"},
    {WMsg::RpQtySales, "Количество(продажи)"},
    {WMsg::RpMarkupSales, "Наценка(продажи)"},
    {WMsg::RpDiscountSales, "Скидка(продажи)"},
    {WMsg::RpTurnoverSalesCol, "Оборот(продажи)"},
    {WMsg::RpQtyReturns, "Количество(возвраты)"},
    {WMsg::RpMarkupReturns, "Наценка(возвраты)"},
    {WMsg::RpDiscountReturns, "Скидка(возвраты)"},
    {WMsg::RpTurnoverReturnsCol, "Оборот(возвраты)"},
    {WMsg::RpPeriod, "Период(время)"},
    {WMsg::RpTurnover, "Оборот"},
    {WMsg::RpReceiptCount, "Количество чеков"},
    {WMsg::RpSavedIn, "Сохранен в"},
    {WMsg::RpBadParam, "Неправильный параметр"},
    {WMsg::RpExecute, "Выполнить"},
    {WMsg::RpZeroQuestion, "Вы действительно хотите обнулить данный отчет?"},
    {WMsg::RpReportsCaption, "Отчеты-получить;распечатать на ЭККА; выполнить; обнулить"},
    {WMsg::RpSavedToClipboard, "Сохранено в буфере обмена"},
};

}  // namespace

constinit const WTable kWTableRu = MakeWTable(kEntries);

}  // namespace texts::detail
