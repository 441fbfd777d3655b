// The program: one copy at a time, the main window, the GUI loop. The build's language comes
// from the message table it links.
#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include "ini_file.h"
#include "main_form.h"
#include "messages.h"
#include "platform/desktop.h"
#include "platform/single_instance.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);

    // Qt's own dialogs (print, file, message box buttons) in the build's language.
    QTranslator qt_texts;
    const bool ua = texts::ActiveLang() == texts::Lang::Ua;
    if (qt_texts.load(ua ? "qtbase_uk" : "qtbase_ru",
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&qt_texts);

    platform::SingleInstance instance;
    if (instance.AlreadyRunning()) {
        platform::QtDesktop desktop;
        desktop.beep(800, 300);
        application.setApplicationDisplayName("Q735");
        platform::MessageRequest r;
        r.kind = platform::DlgKind::Warning;
        r.caption = "Q735";
        r.text = app::W(texts::WMsg::AlreadyRunning);
        desktop.message(nullptr, r);
        return 0;
    }
    application.setApplicationDisplayName(QString());
    application.setApplicationName("Talvexio");
    application.setProperty("helpFile", "Q735.chm");

    const QFileInfo program(QCoreApplication::applicationFilePath());
    app::FormOptions options;
    options.programDir = program.absolutePath().toStdString();
    options.iniPath =
        app::SettingsPath(options.programDir, program.completeBaseName().toStdString());
    app::TForm1 form(options);
    form.show();
    return application.exec();
}
