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
    {WMsg::NoFileManager, "Не найден файловый менеджер, чтобы открыть каталог"},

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
    {WMsg::DeviceNotFound, "устройство не найдено"},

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
    {WMsg::ParityLabel, "Четность"},
    {WMsg::DataBitsLabel, "Биты данных"},
    {WMsg::StopBitsLabel, "Стоповые биты"},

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
};

}  // namespace

constinit const WTable kWTableRu = MakeWTable(kEntries);

}  // namespace texts::detail
