// The window's messages, Russian build.
#include "window_table.h"

namespace texts::detail {
namespace {

// Holds the Russian wording of the window's messages and turns it into kWTableRu, an array indexed
// by the numeric value of WMsg. The list pairs an identifier with its text, and MakeWTable puts
// each text into the slot of its identifier during compilation, so rows may be reordered or
// regrouped freely. Only identifiers must be unique: CapError and Error both carry "Ошибка" and
// fill two separate slots. An identifier added to WMsg needs its row added here by hand, because a
// forgotten one still compiles. Markers such as %1 and %2 match those of the same identifier in
// the Ukrainian list.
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

    // Goods page
    {WMsg::GdsColOrdnum, "№"},
    {WMsg::GdsColX, "X"},
    {WMsg::GdsColCode, "Код товара"},
    {WMsg::GdsColName, "Наименование"},
    {WMsg::GdsColPrice, "Цена"},
    {WMsg::GdsColDep, "Отдел"},
    {WMsg::GdsColTax, "НДС"},
    {WMsg::GdsColQty, "Количество"},
    {WMsg::GdsColDiv, "Весовой"},
    {WMsg::GdsColBarcode, "Штрих-код"},
    {WMsg::GdsColRecntdsbl, "Пересчет запр."},
    {WMsg::GdsColSldsbl, "Продажа запр."},
    {WMsg::GdsColSnglsl, "Одиночн.продажа"},
    {WMsg::GdsColChQty, "Изменение количества"},
    {WMsg::GdsRecords, "записей"},
    {WMsg::GdsRangeStart, "Начало"},
    {WMsg::GdsRangeEnd, "Конец"},
    {WMsg::GdsWrongParams, "Неправильные параметры"},
    {WMsg::GdsFilterEmpty, "Фильтр не может быть пустой строкой"},
    {WMsg::GdsFltUnknownField, "неизвестное поле %1"},
    {WMsg::GdsFltSyntax, "ошибка в позиции %1"},
    {WMsg::GdsFltParen, "непарная скобка в позиции %1"},
    {WMsg::GdsFltString, "незакрытая строка в позиции %1"},
    {WMsg::GdsFltTypes, "несовместимые типы в позиции %1"},
    {WMsg::GdsFltNoCondition, "выражение не является условием"},
    {WMsg::GdsOutOfRange, "%1: значение %2 вне диапазона %3..%4"},
    {WMsg::GdsNotANumber, "'%1' не является числом"},
    {WMsg::GdsNotBoolean, "'%1' не является логическим значением"},
    {WMsg::GdsNameTooLong, "%1: длиннее %2 символов"},
    {WMsg::GdsReadOnly, "%1: поле только для чтения"},
    {WMsg::GdsWrongValue, "%1: неподходящее значение"},
    {WMsg::GdsFileBinary, "%1: двоичный пакет данных не поддерживается, нужен пакет XML (UTF-8)"},
    {WMsg::GdsFileDamaged, "%1: файл поврежден (%2)"},
    {WMsg::GdsFileNotXml, "не пакет данных XML"},
    {WMsg::GdsFileBadXml, "ошибка разметки в строке %1"},
    {WMsg::GdsFileNoField, "нет поля %1"},
    {WMsg::GdsFileFieldType, "поле %1 неверного типа"},
    {WMsg::GdsFileTruncated, "файл обрывается"},
    {WMsg::GdsFileBadValue, "запись %1: %2"},
    {WMsg::GdsFileChangeLog, "файл содержит журнал изменений"},
    {WMsg::GdsFileEncoding, "кодировка не UTF-8"},
    {WMsg::GdsFileReadError, "Не удается прочитать файл %1: %2"},
};

}  // namespace

// The extern declaration in window_table.h gives this const object external linkage; without it
// the name would be local to this file and other files could not link to it. MakeWTable is
// consteval, so a throw it reaches becomes a compile error, not a run-time exception. constinit
// requires static initialization, so start-up code in other files can read the table whatever
// order they are initialized in. For the Yes row, i is the value of WMsg::Yes, seen[i] turns true
// and table[i] becomes a view of "Да". The views point at string literals, which live as long as
// the program.
constinit const WTable kWTableRu = MakeWTable(kEntries);

}  // namespace texts::detail
