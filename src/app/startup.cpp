#include "app/startup.h"

#include "api/database/pellixdescription/pellixdescription.h"

#include "app/arguments.h"
#include "app/messagehandler.h"
#include "config/config.h"
#include "controls/clipboard.h"
#include "controls/project.h"
#include "controls/selection.h"
#include "mainwindow/mainwindow.h"
#include "plotkit/plotkit.h"
#include "tabs/registry.h"
#include "tabs/tabscontrol.h"
#include "utils/identity.h"
#include "utils/instance.h"
#include "utils/log.h"
#include "utils/thememanager.h"
#include "widgets/exposed.h"
#include "widgets/prompts.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <QTranslator>

#include <clocale>

namespace tervalis {
namespace {

const QString russian = QStringLiteral("ru_RU");
const QString english = QStringLiteral("en_US");

// Texts of Qt's file dialog that no Russian catalogue of Qt holds; the program's own catalogue
// translates them.
[[maybe_unused]] constexpr struct {
    const char* source;
    const char* comment;
} qt_file_dialog_texts[] = {
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Folder", "All other platforms"),
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Drive", ""),
    QT_TRANSLATE_NOOP3("QAbstractFileIconProvider", "Unknown", ""),
};

void set_identity()
{
    QCoreApplication::setApplicationName(application_name);
    QCoreApplication::setApplicationVersion(application_version);
    QCoreApplication::setOrganizationName(organization_name);
    QCoreApplication::setOrganizationDomain(organization_domain);
}

void open_log()
{
    const QString dir = user_config_dir();
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(QStringLiteral("log.txt"));
    if (!log::open(path))  // records go on to the standard error
        log::error(QCoreApplication::translate("Logging", "The log file %1 cannot be opened")
                       .arg(QDir::toNativeSeparators(path)));
}

void register_resources()
{
    const QDir images(program_file(QStringLiteral("images")));
    QDir::addSearchPath(QStringLiteral("icon"), images.filePath(QStringLiteral("theme")));
    QDir::addSearchPath(QStringLiteral("icon"), images.filePath(QStringLiteral("icons")));
    QDir::addSearchPath(QStringLiteral("reportImage"), images.filePath(QStringLiteral("reports")));
    QDir::addSearchPath(QStringLiteral("i18n"), program_file(QStringLiteral("lang")));
    QDir::addSearchPath(QStringLiteral("image"), images.path());

    const QDir fonts(program_file(QStringLiteral("fonts")));
    for (const QFileInfo& entry : fonts.entryInfoList(QDir::Files))
        QFontDatabase::addApplicationFont(entry.absoluteFilePath());
    // Diagram labels and report pictures are written in Arial; Liberation Sans has its metrics.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

int run_application(QApplication& app, const CommandLine& line)
{
    set_identity();
    open_log();
    plotkit::set_config_options({Qt::white, Qt::black, true});

    // Single instances, destroyed in reverse order before the application object.
    ScopedInstance<Config> config_instance(std::make_unique<Config>());
    ScopedInstance<ThemeManager> theme_manager_instance(std::make_unique<ThemeManager>());

    const QString language = config().language();
    set_locale(language);
    register_resources();
    install_translations(app, language, program_file(QStringLiteral("lang")));
    show_behind_closing_windows(app);
    // Built after the translator, so its table texts come translated.
    ScopedInstance<PellixDescription> description_instance(std::make_unique<PellixDescription>());
    ScopedInstance<ProjectControl> project_control_instance(std::make_unique<ProjectControl>());
    ScopedInstance<ClipboardControl> clipboard_control_instance(std::make_unique<ClipboardControl>());
    ScopedInstance<SelectionControl> selection_control_instance(std::make_unique<SelectionControl>());
    ScopedInstance<Prompts> prompts_instance(std::make_unique<QtPrompts>());
    ScopedInstance<DefaultTabs> default_tabs_instance(make_default_tabs());
    ScopedInstance<TabsControl> tabs_control_instance(std::make_unique<TabsControl>());

    log::info(format_arguments(line.given));
    MainWindow window(line.project);
    if (line.refused)
        window.set_refused_argument(*line.refused);
    restore_window_state(window, config().get_window_state());
    window.show();
    return app.exec();
}

}  // namespace

bool set_locale(const QString& language)
{
    // Qt takes the environment's locale; numbers keep the C library's decimal point.
    std::setlocale(LC_NUMERIC, "C");
    // Qt's dates and numbers, in its dialogs too, are those of the interface's language, whatever
    // the system's: English only where English is chosen, as with the translations.
    QLocale::setDefault(QLocale(language == english ? english : russian));
    if (language != russian)
        return true;
    const QByteArray name = language.toLatin1() + ".UTF-8";
    const bool time = std::setlocale(LC_TIME, name.constData()) != nullptr;
    const bool collate = std::setlocale(LC_COLLATE, name.constData()) != nullptr;
    if (!time || !collate) {
        log::error(QCoreApplication::translate("Logging", "Locale setting error: %1 is not available")
                       .arg(QString::fromLatin1(name)));
        return false;
    }
    return true;
}

std::vector<QTranslator*> install_translations(QCoreApplication& app, const QString& language, const QString& lang_dir)
{
    const QDir dir(lang_dir);
    // The source texts are English: English's own catalogue holds only the forms of the texts that
    // count ("%n unit(s)": "1 unit", "2 units").
    auto* program = new QTranslator(&app);
    if (!program->load(dir.filePath((language == english ? english : russian) + QStringLiteral(".qm"))) ||
        !app.installTranslator(program)) {
        delete program;
        log::error(QCoreApplication::translate("Logging", "Translation loading error"));
        return {};
    }
    std::vector<QTranslator*> installed = {program};
    if (language == english)
        return installed;
    // Qt's own texts, so that standard buttons are Russian too.
    auto* qt = new QTranslator(&app);
    if (qt->load(dir.filePath(QStringLiteral("qtbase_ru.qm"))) && app.installTranslator(qt))
        installed.push_back(qt);
    else
        delete qt;
    return installed;
}

void restore_window_state(QWidget& window, const WindowState& state)
{
    // Geometry first: setting it on a maximised window would drop the maximised state, and
    // the normal geometry is taken from it when the state changes.
    window.setGeometry(state.geometry.x, state.geometry.y, state.geometry.width, state.geometry.height);
    window.setWindowState(MainWindow::kept_window_state(Qt::WindowStates::fromInt(state.state)));
}

int run(int argc, char* argv[])
{
    return run(argc, argv, run_application);
}

int run(int argc, char* argv[], const std::function<int(QApplication&, const CommandLine&)>& body)
{
    qInstallMessageHandler(qt_message_handler);
    CommandLine line;
    for (int i = 0; i < argc; ++i)
        line.given.append(QString::fromLocal8Bit(argv[i]));

    int code = 1;
    try {
        QApplication app(argc, argv);
        // Qt's own options are out of its arguments now: "-display :1 plant.tvp" names plant.tvp.
        const QStringList left = QCoreApplication::arguments();
        line.project = project_argument(left, QDir::current());
        if (!line.project)
            line.refused = named_project(left, QDir::current());
        code = body(app, line);
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "Start-up error"));
    }
    log::close();
    return code;
}

}  // namespace tervalis
