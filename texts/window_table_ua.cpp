// The window's messages, Ukrainian build.
#include "window_table.h"

namespace texts::detail {
namespace {

// Supplies the Ukrainian wording of the window's messages and builds kWTableUa from it at compile
// time. The slot comes from the WMsg value, not from the row's position, so one index reaches the
// same message here and in kWTableRu. Nothing compares the two lists, so a message added, dropped
// or given other % markers has to be changed in both. Similar words keep separate identifiers
// because their form depends on the noun: ShiftClosed is "Закрита" while RcptClosed is "Закритий".
// A long text may be split into adjacent literals, which join into one string; in Hours72Hint the
// space after "на" keeps it apart from "сервер".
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

    // Goods page
    {WMsg::GdsColOrdnum, "№"},
    {WMsg::GdsColX, "X"},
    {WMsg::GdsColCode, "Код товару"},
    {WMsg::GdsColName, "Найменування"},
    {WMsg::GdsColPrice, "Ціна"},
    {WMsg::GdsColDep, "Відділ"},
    {WMsg::GdsColTax, "ПДВ"},
    {WMsg::GdsColQty, "Кількість"},
    {WMsg::GdsColDiv, "Ваговий"},
    {WMsg::GdsColBarcode, "Штрих-код"},
    {WMsg::GdsColRecntdsbl, "Підрахунок забор."},
    {WMsg::GdsColSldsbl, "Продаж забор."},
    {WMsg::GdsColSnglsl, "Одиночна продаж"},
    {WMsg::GdsColChQty, "Зміна кількості"},
    {WMsg::GdsRecords, "записів"},
    {WMsg::GdsRangeStart, "Початок"},
    {WMsg::GdsRangeEnd, "Кінець"},
    {WMsg::GdsWrongParams, "Неправильні параметри "},
    {WMsg::GdsFilterEmpty, "Фільтр не може бути порожнім рядком"},
    {WMsg::GdsFltUnknownField, "невідоме поле %1"},
    {WMsg::GdsFltSyntax, "помилка в позиції %1"},
    {WMsg::GdsFltParen, "непарна дужка в позиції %1"},
    {WMsg::GdsFltString, "незакритий рядок у позиції %1"},
    {WMsg::GdsFltTypes, "несумісні типи в позиції %1"},
    {WMsg::GdsFltNoCondition, "вираз не є умовою"},
    {WMsg::GdsOutOfRange, "%1: значення %2 поза діапазоном %3..%4"},
    {WMsg::GdsNotANumber, "'%1' не є числом"},
    {WMsg::GdsNotBoolean, "'%1' не є логічним значенням"},
    {WMsg::GdsNameTooLong, "%1: довше %2 символів"},
    {WMsg::GdsReadOnly, "%1: поле лише для читання"},
    {WMsg::GdsWrongValue, "%1: невідповідне значення"},
    {WMsg::GdsFileBinary, "%1: двійковий пакет даних не підтримується, потрібен пакет XML (UTF-8)"},
    {WMsg::GdsFileDamaged, "%1: файл пошкоджений (%2)"},
    {WMsg::GdsFileNotXml, "не пакет даних XML"},
    {WMsg::GdsFileBadXml, "помилка розмітки в рядку %1"},
    {WMsg::GdsFileNoField, "немає поля %1"},
    {WMsg::GdsFileFieldType, "поле %1 невірного типу"},
    {WMsg::GdsFileTruncated, "файл обривається"},
    {WMsg::GdsFileBadValue, "запис %1: %2"},
    {WMsg::GdsFileChangeLog, "файл містить журнал змін"},
    {WMsg::GdsFileEncoding, "кодування не UTF-8"},
    {WMsg::GdsFileReadError, "Не вдається прочитати файл %1: %2"},
};

}  // namespace

// The length of kEntries is deduced as N, but the result has kWMsgCount slots however many rows
// there are, so this table has the same type and size as kWTableRu. A row using WMsg::kCount would
// give i equal to kWMsgCount; the range test comes first in the || and stops the build before
// seen[i] is read. A slot without a row keeps the default string_view, whose size() is 0 and whose
// data() is null, so code that hands data() to a C function must allow for that. kEntries here has
// internal linkage and does not clash with the Russian list of that name.
constinit const WTable kWTableUa = MakeWTable(kEntries);

}  // namespace texts::detail
