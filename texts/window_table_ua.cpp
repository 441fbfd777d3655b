// The window's messages, Ukrainian build.
#include "window_table.h"

namespace texts::detail {
namespace {

constexpr WEntry kEntries[] = {
    // Start, exit and dialogs
    {WMsg::Title, "Talvexio"},
    {WMsg::AlreadyRunning, "Вже запущена"},
    {WMsg::ExitQuestion, "Вихід з програми"},
    {WMsg::AreYouSure, "Ви впевнені?"},
    {WMsg::CapWarning, "Попередження"},
    {WMsg::CapError, "Помилка"},
    {WMsg::CapInformation, "Інформація"},
    {WMsg::CapConfirmation, "Підтвердження"},
    {WMsg::Yes, "Так"},
    {WMsg::No, "Ні"},
    {WMsg::NotAnInteger, "'%1' не є цілим числом"},

    // Status bar, message log, settings file, working folder
    {WMsg::PortBusy, "зайнятий"},
    {WMsg::PortNotOpen, "не відкрито"},
    {WMsg::FileSaved, "Файл збережений"},
    {WMsg::SavedAs, "Збережено"},
    {WMsg::Cleared, "Очищено"},
    {WMsg::FileNotFound, "Файл не знайдено"},
    {WMsg::CurrentDir, "Поточний каталог"},
    {WMsg::FileWriteError, "Не вдається записати файл %1: %2"},
    {WMsg::FolderNotFound, "Каталог не знайдено"},
    {WMsg::NoFileManager, "Не знайдено файловий менеджер, щоб відкрити каталог"},

    // Connection
    {WMsg::PortListUpdated, "Список COM-портів оновлено"},
    {WMsg::PortSettingsSaved, "параметри порту збережені"},
    {WMsg::PortAlreadyOpen, "Вже відкритий"},
    {WMsg::PortClosed, "закритий"},
    {WMsg::PortOpenFailed, "не вдалося відкрити"},
    {WMsg::Connected, "Підключено"},
    {WMsg::ModelNotSupported, "Дана модель не підтримується"},
    {WMsg::TestModeOn, "Тестовий режим"},
    {WMsg::TestModeOff, "вимкнений"},
    {WMsg::EcrNotChosen, "ЕККА не вибрано"},
    {WMsg::NoPortSelected, "Порт не вибрано"},
    {WMsg::DeviceNotFound, "пристрій не знайдено"},

    // Device information and status
    {WMsg::Error, "Помилка"},
    {WMsg::DataError, "Помилка в даних"},
    {WMsg::ShiftOpen, "Відкрита"},
    {WMsg::ShiftClosed, "Закрита"},
    {WMsg::RcptClosed, "Закритий"},
    {WMsg::RcptSale, "Продаж"},
    {WMsg::RcptPayment, "Оплата"},
    {WMsg::RcptReturn, "Повернення"},
    {WMsg::RcptStateHint,
     "0-закритий;1- відкритий для продажу;2-тільки для оплати;3- чек для повернення"},
    {WMsg::Blocked, "Заблоковано"},
    {WMsg::Hours72, "72 години"},
    {WMsg::Hours72Hint,
     "ЕККА заблоковано: минуло 72 години з моменту виконання Z-звіту , не переданого на "
     "сервер"},
    {WMsg::Personalization, "Персоналізація"},
    {WMsg::PersonalizationHint, "ЕККА заблоковано: відсутня персоналізація "},

    // About box
    {WMsg::WebHint, "Веб -ресурс компанії"},
    {WMsg::MakerNotice, "© KOVA-R. Усі права захищені"},
    {WMsg::MakerWebAddress, "https://kova-r.example/"},

    // Start-up texts: pages
    {WMsg::PageConnection, "Зв'язок і дані про ЕККА"},
    {WMsg::PageGoods, "Дані про товари"},
    {WMsg::PageReports, "Звіти"},
    {WMsg::PageSettings, "Налаштування"},
    {WMsg::PageReceipt, "Параметри друку і чека"},
    {WMsg::PageMessages, "Повідомлення програми"},
    {WMsg::PageAdditional, "Додаткові налаштування"},

    // Start-up texts: connection group
    {WMsg::SaveSettings, "Зберегти"},
    {WMsg::SaveSettingsHint, "Зберегти установки"},
    {WMsg::Connect, "Підключити"},
    {WMsg::Disconnect, "Відключити"},
    {WMsg::ConnectionGroup, "Параметри з'єднання"},
    {WMsg::Details, "Деталі"},
    {WMsg::EcrModelLabel, "Модель ЕККА"},
    {WMsg::InterfaceLabel, "Інтерфейс"},
    {WMsg::ParityLabel, "Парність"},
    {WMsg::DataBitsLabel, "Біти даних"},
    {WMsg::StopBitsLabel, "Стопові біти"},

    // Start-up texts: device information
    {WMsg::LbModel, "Модель"},
    {WMsg::LbSoftVersion, "Версія  ПЗ"},
    {WMsg::LbSerNum, "Серійний номер"},
    {WMsg::LbManufDate, "Дата виготовлення"},
    {WMsg::LbBoardSerNum, "Серійний номер плати"},
    {WMsg::LbFiscDate, "Дата фіскалізації"},
    {WMsg::LbFiscNumber, "Фіскальний номер"},
    {WMsg::LbDevNum, "Номер пристрою"},
    {WMsg::LbCurDate, "Поточна дата"},
    {WMsg::LbCurTime, "Поточний час"},
    {WMsg::LbLastZDate, "Дата останнього Z-звіту"},
    {WMsg::LbNumZRep, "Кількість Z-звітів"},
    {WMsg::LbNumTaxChanges, "Зміни ставок ПДВ"},
    {WMsg::LbNumResets, "Аварійні скидання ОЗП"},
    {WMsg::LbServiceDate, "Дата сервісного обслуговування"},
    {WMsg::EcrInfoGroup, "Інформація по ЕККА"},

    // Start-up texts: status block of the reports page
    {WMsg::Report, "Звіт"},
    {WMsg::IfTicked, "якщо прапорець встановлено"},
    {WMsg::HasData, "є дані"},
    {WMsg::Shift23, "Зміна > 23 годин"},
    {WMsg::Shift24, "Зміна > 24 годин"},

    // Start-up texts: block toolbars
    {WMsg::Get, "Отримати"},
    {WMsg::GetHint, "Отримати дані з ЕККА"},
    {WMsg::SaveProfile, "Зберегти"},
    {WMsg::SaveProfileHint, "Зберегти профіль"},
    {WMsg::LoadProfile, "Завантажити"},
    {WMsg::LoadProfileHint, "Завантажити профіль"},

    // Start-up texts: main menu
    {WMsg::MnPort, "Порт"},
    {WMsg::MnOpen, "Відкрити"},
    {WMsg::MnClose, "Закрити"},
    {WMsg::MnWorkingDir, "Робочий каталог"},
    {WMsg::MnView, "Показати"},
    {WMsg::MnChange, "Змінити"},
    {WMsg::MnOpenInFileManager, "Відкрити в провіднику Windows"},
    {WMsg::MnAddUnicodeFont, "Активувати шрифт (Arial Unicode)"},
    {WMsg::MnAbout, "Про програму"},
    {WMsg::MnHelp, "Допомога"},
    {WMsg::MnExit, "Вихід"},
};

}  // namespace

constinit const WTable kWTableUa = MakeWTable(kEntries);

}  // namespace texts::detail
