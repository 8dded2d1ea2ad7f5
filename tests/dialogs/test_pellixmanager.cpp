// The collector manager dialog over collector folders in temporary folders standing for mounted
// volumes.

#include "dialogs/pellixmanager.h"
#include "pellixmanager_testing.h"

#include "api/files/pellix/loader/loader.h"
#include "config/config.h"
#include "controls/project.h"
#include "fixtures/controller.h"
#include "fixtures/pellix/collector.h"
#include "fixtures/pellix/progress.h"
#include "fixtures/pellix/volume.h"
#include "support/scriptedprompts.h"
#include "support/testing.h"
#include "utils/error.h"
#include "widgets/workprogress.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QStyle>
#include <QFontMetrics>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <optional>

#include <sys/stat.h>

namespace tervalis::testing {
namespace {

using namespace pellix;

global_settings_struct settings_record(std::uint64_t glid, int device, int version = 2, int subversion = 600)
{
    global_settings_struct g;
    g.header = collector::header(glid, 1, {});
    g.device = std::uint8_t(device);
    g.version = std::uint16_t(version);
    g.subversion = std::uint16_t(subversion);
    return g;
}

class PellixManagerTest : public ControllerTest {
protected:
    PellixManagerSeams seams()
    {
        PellixManagerSeams s = PellixManagerSeams::system();
        s.volumes = [this] { return volumes; };
        s.clock = [] { return QTime(9, 5, 3); };
        s.progress = [this](PellixManagerDialog&, const QString& title) {
            titles.append(title);
            return std::make_unique<ForwardedProgress>(progress);
        };
        return s;
    }

    // A new temporary folder listed as a volume.
    QString volume()
    {
        folders.push_back(std::make_unique<QTemporaryDir>());
        volumes.append(folders.back()->path());
        return folders.back()->path();
    }

    std::unique_ptr<PellixManagerDialog> dialog(PellixManagerSeams s) { return shown_dialog(std::move(s)); }

    static QStringList log_of(const PellixManagerDialog& d) { return log_lines(d); }

    static QStringList box_of(const PellixManagerDialog& d)
    {
        QStringList entries;
        for (int i = 0; i < d.device_widget->device_combobox->count(); ++i)
            entries.append(d.device_widget->device_combobox->itemText(i));
        return entries;
    }

    static QStringList headers(const QTableWidget& table)
    {
        QStringList labels;
        for (int c = 0; c < table.columnCount(); ++c)
            labels.append(table.horizontalHeaderItem(c) ? table.horizontalHeaderItem(c)->text() : QStringLiteral("<none>"));
        return labels;
    }

    std::vector<std::unique_ptr<QTemporaryDir>> folders;
    QStringList volumes;
    ScriptedProgress progress;
    QStringList titles;
};

TEST_F(PellixManagerTest, LogLinesCarryTheTimeAndErrorsTheErrorColour)
{
    const auto d = dialog(seams());
    d->add_log_message(QStringLiteral("message"));
    d->add_log_message(QStringLiteral("problem"), true);
    ASSERT_EQ(d->log_list->count(), 2);
    EXPECT_EQ(d->log_list->item(0)->text(), QStringLiteral("09:05:03: message"));
    EXPECT_EQ(d->log_list->item(0)->foreground().style(), Qt::NoBrush);
    EXPECT_EQ(d->log_list->item(1)->text(), QStringLiteral("09:05:03: problem"));
    EXPECT_EQ(d->log_list->item(1)->foreground().color(), QColor(QStringLiteral("#b01c1c")));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Devices"));
    EXPECT_EQ(d->project_widget->label->text(), QStringLiteral("Project (project.tvp)"));
}

// The list once stayed at its first lines while new ones were added below.
TEST_F(PellixManagerTest, TheLogScrollsToItsNewestLine)
{
    const auto d = dialog(seams());
    d->resize(640, 480);
    for (int i = 0; i < 100; ++i)
        d->add_log_message(QStringLiteral("line %1").arg(i), i % 7 == 0);
    QCoreApplication::processEvents();
    const QListWidget& log = *d->log_list;
    EXPECT_TRUE(log.viewport()->rect().contains(log.visualItemRect(log.item(99))));
    EXPECT_FALSE(log.viewport()->rect().intersects(log.visualItemRect(log.item(0))));
}

// Once a long line was cut at the window's width: the end of what it said could not be read.
TEST_F(PellixManagerTest, LongLinesOfTheLogWrapAtTheWindowsWidth)
{
    const auto d = dialog(seams());
    QCoreApplication::processEvents();
    const QString line = QStringLiteral("Connect the collector to this computer again before using it: ") +
                         QString(QStringLiteral("every word of it must be seen ")).repeated(8);
    d->add_log_message(line, true);
    QCoreApplication::processEvents();
    const QListWidget& log = *d->log_list;
    const QRect shown = log.visualItemRect(log.item(0));
    EXPECT_LE(shown.width(), log.viewport()->width());
    EXPECT_GE(shown.height(), 3 * log.fontMetrics().height()) << "wrapped onto several lines";
    EXPECT_EQ(log.horizontalScrollBar()->maximum(), 0);
}

TEST_F(PellixManagerTest, ButtonsFollowTheSelectionsOnly)
{
    {
        // No database, no collector.
        const auto d = dialog(seams());
        EXPECT_FALSE(d->project_widget->upload_database_button->isEnabled());
        EXPECT_FALSE(d->device_widget->load_data_button->isEnabled());
        EXPECT_EQ(headers(*d->device_widget->table), (QStringList{"", "Name"}));
        EXPECT_FALSE(d->device_handler);
        EXPECT_TRUE(log_of(*d).isEmpty());
    }
    control().create_database({.name = QStringLiteral("Plant")});
    const QString root = volume();
    collector::write_settings(root);
    const auto d = dialog(seams());
    EXPECT_EQ(d->project_widget->list->currentRow(), 0);
    EXPECT_TRUE(d->device_handler);
    EXPECT_TRUE(d->project_widget->upload_database_button->isEnabled());
    EXPECT_TRUE(d->device_widget->load_data_button->isEnabled());
    EXPECT_EQ(log_of(*d), QStringList{"09:05:03: Device loaded Pellix2 (" + root + ")"});

    // A collector whose files cannot be read keeps its entry, and so the buttons.
    QFile::remove(QDir(root).filePath("GLOBALS.DAT"));
    d->reload_usb_list();
    EXPECT_EQ(d->device_widget->device_combobox->count(), 0);
    EXPECT_FALSE(d->device_handler);
    EXPECT_FALSE(d->project_widget->upload_database_button->isEnabled());
    EXPECT_FALSE(d->device_widget->load_data_button->isEnabled());
    EXPECT_EQ(headers(*d->device_widget->table), (QStringList{"", "Local Name"}));
}

// Without a collector the window was an empty list, greyed buttons and a Reload that changed
// nothing. It says over the table that none is connected and how one is found, and when it last
// looked; its log still tells only of collectors read.
TEST_F(PellixManagerTest, WithoutACollectorTheWindowSaysNoneIsConnectedAndHowOneIsFound)
{
    QTime now(9, 5, 3);
    PellixManagerSeams s = seams();
    s.clock = [&now] { return now; };
    const QString root = volume();
    volume();
    const auto d = dialog(s);
    QCoreApplication::processEvents();
    const auto* hint = d->findChild<QLabel*>(QStringLiteral("no_device_hint"));
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), "No collector is connected.\n\nA collector connected to the computer by USB shows as a "
                            "drive whose root folder holds GLOBALS.DAT. Connect it, wait until the system shows its "
                            "drive, then press Reload.\n\nDrives looked at: 2, at 09:05:03");
    EXPECT_EQ(hint->geometry(), d->device_widget->table->viewport()->rect()) << "over the whole table";
    const QComboBox& box = *d->device_widget->device_combobox;
    EXPECT_EQ(box.placeholderText(), "No collector connected");
    EXPECT_GE(box.minimumWidth(), box.fontMetrics().horizontalAdvance(box.placeholderText())) << "shown whole";
    EXPECT_TRUE(log_of(*d).isEmpty());

    now = QTime(9, 6, 10);
    d->device_widget->reload_button->click();
    EXPECT_TRUE(hint->text().endsWith("Drives looked at: 2, at 09:06:10")) << hint->text().toStdString();
    EXPECT_TRUE(log_of(*d).isEmpty());

    collector::write_settings(root);
    d->device_widget->reload_button->click();
    ASSERT_TRUE(d->device_handler) << "the first listed is read at once";
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(d->device_widget->device_combobox->currentIndex(), 0);
    EXPECT_TRUE(d->device_widget->device_combobox->placeholderText().isEmpty());

    QFile::remove(QDir(root).filePath("GLOBALS.DAT"));
    d->device_widget->reload_button->click();
    EXPECT_FALSE(d->device_handler);
    EXPECT_TRUE(hint->isVisible());
    QCoreApplication::processEvents();
    EXPECT_GE(box.minimumWidth(), box.fontMetrics().horizontalAdvance(box.placeholderText())) << "after a collector went";
}

TEST_F(PellixManagerTest, InRussianTheWindowWithoutACollectorSaysSoInRussian)
{
    qunsetenv("LANGUAGE");
    const RussianTranslation russian;
    ASSERT_TRUE(russian.loaded());
    const auto d = dialog(seams());
    const auto* hint = d->findChild<QLabel*>(QStringLiteral("no_device_hint"));
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text(), QStringLiteral("Прибор не подключён.\n\nПрибор, подключённый к компьютеру по USB, виден "
                                           "как диск, в корневой папке которого есть файл GLOBALS.DAT. Подключите "
                                           "прибор, дождитесь, пока система покажет его диск, и нажмите «Обновить»."
                                           "\n\nПросмотрено дисков: 0, в 09:05:03"));
    EXPECT_EQ(d->device_widget->device_combobox->placeholderText(), QStringLiteral("Прибор не подключён"));
}

TEST_F(PellixManagerTest, DiscoveryListsCollectorsByTheirFirstSettingsRecord)
{
    const QString upper = volume();
    collector::write_settings(upper);
    const QString lower = volume();
    collector::write_file(lower, "globals.dat", collector::file_of(std::vector{settings_record(1, 1, 1, 67)}));
    const QString short_file = volume();
    collector::write_file(short_file, "GLOBALS.DAT", build(settings_record(1, 0)).left(83));
    const QString model_2 = volume();
    collector::write_file(model_2, "GLOBALS.DAT", build(settings_record(1, 2)));
    const QString folder_named = volume();
    ASSERT_TRUE(QDir(folder_named).mkdir("GLOBALS.dat"));
    // Read, a pipe would hold the dialog until something writes into it.
    const QString pipe = volume();
    ASSERT_EQ(mkfifo(QFile::encodeName(QDir(pipe).filePath("GLOBALS.DAT")).constData(), 0600), 0);
    const QString several = volume();
    collector::write_file(several, "GLOBALS.DAT",
                          collector::file_of(std::vector{settings_record(1, 1, 1, 67), settings_record(2, 0)}));
    // Zeros are no record: the first record is the one after them, as its reading finds it.
    const QString after_zeros = volume();
    collector::write_file(after_zeros, "GLOBALS.DAT",
                          QByteArray(2 * 84, '\0') + collector::file_of(std::vector{settings_record(1, 1, 1, 67)}));
    volumes.append(QStringLiteral("/no/such/volume"));

    const auto d = dialog(seams());
    EXPECT_EQ(box_of(*d), (QStringList{"Pellix2 (" + upper + ")", "Morva2 (" + lower + ")", "Morva2 (" + several + ")",
                                       "Morva2 (" + after_zeros + ")"}));
    EXPECT_EQ(d->device_widget->device_combobox->itemData(1).toString(), lower);
    // Only the first is read, and at once.
    EXPECT_EQ(log_of(*d), QStringList{"09:05:03: Device loaded Pellix2 (" + upper + ")"});
    EXPECT_EQ(d->device_handler->folder_path(), upper);

    d->device_widget->device_combobox->setCurrentIndex(1);
    EXPECT_EQ(log_of(*d).last(), "09:05:03: Device loaded Morva2 (" + lower + ")");
    d->device_widget->device_combobox->setCurrentIndex(3);
    EXPECT_EQ(log_of(*d).last(), "09:05:03: Device loaded Morva2 (" + after_zeros + ")");
}

// The collector manager opens without a parent, and had no window icon.
TEST_F(PellixManagerTest, TheWindowCarriesTheProgramsIcon)
{
    const QIcon program(Config::icon_path());
    ASSERT_FALSE(program.isNull()) << "no " << Config::icon_path().toStdString();
    const auto d = dialog(seams());
    ASSERT_FALSE(d->windowIcon().isNull());
    EXPECT_EQ(d->windowIcon().pixmap(32).toImage(), program.pixmap(32).toImage());
}

TEST_F(PellixManagerTest, TheDeviceBoxShowsEachCollectorWhole)
{
    const QString folder = volume() + QStringLiteral("/media/an-engineer/COLLECTOR-WITH-A-LONG-LABEL");
    ASSERT_TRUE(QDir().mkpath(folder));
    volumes.last() = folder;
    collector::write_settings(folder);
    const auto d = dialog(seams());
    QCoreApplication::processEvents();
    const QComboBox& box = *d->device_widget->device_combobox;
    ASSERT_EQ(box.count(), 1);
    EXPECT_GE(box.width(), box.fontMetrics().horizontalAdvance(box.itemText(0)));
}

TEST_F(PellixManagerTest, VersionRequiredByModel)
{
    struct Case {
        int device, version, subversion;
        bool required;
    };
    const Case cases[] = {{0, 2, 599, true},  {0, 2, 600, false}, {0, 1, 999, true}, {0, 3, 0, false},
                          {1, 1, 66, true},   {1, 1, 67, false},  {1, 0, 100, true}, {1, 2, 0, false}};
    const auto d = dialog(seams());
    for (const Case& c : cases)
        EXPECT_EQ(d->check_update_required(c.version, c.subversion, c.device), c.required)
            << c.device << " " << c.version << "." << c.subversion;
    EXPECT_THROW(d->check_update_required(2, 600, 2), std::exception);

    // An outdated collector is loaded all the same, with the error line.
    const QString root = volume();
    collector::write_file(root, "GLOBALS.DAT", build(settings_record(1, 1, 1, 66)));
    d->reload_usb_list();
    EXPECT_TRUE(d->device_handler);
    const QString entry = "Morva2 (" + root + ")";
    EXPECT_EQ(log_of(*d), (QStringList{"09:05:03: Device loaded " + entry, "09:05:03: Device update required " + entry}));
    EXPECT_EQ(d->log_list->item(1)->foreground().color(), QColor(QStringLiteral("#b01c1c")));
}

TEST_F(PellixManagerTest, WhatAFailedUploadLeftIsRemovedWhenTheCollectorIsReadAndSaidSo)
{
    const QString root = volume();
    collector::write_settings(root);
    collector::write_file(root, QStringLiteral("TRAINS.TVS"), QByteArray(100, 'x'));
    const auto d = dialog(seams());
    EXPECT_EQ(log_of(*d), (QStringList{"09:05:03: Files left on " + root + " by a failed upload are removed",
                                       "09:05:03: Device loaded Pellix2 (" + root + ")"}));
    EXPECT_EQ(d->log_list->item(0)->foreground().style(), Qt::NoBrush);
    EXPECT_EQ(QDir(root).entryList(QDir::Files), QStringList{"GLOBALS.DAT"});
}

TEST_F(PellixManagerTest, TableShowsEachCollectorDatabaseByItsOrigin)
{
    const auto database = control().create_database({.name = QStringLiteral("Plant")});
    constexpr std::uint64_t last_project_glid = 9223372036854775807ull;
    constexpr std::uint64_t first_device_glid = 9223372036854775808ull;
    const QString root = volume();
    collector::write_file(root, "GLOBALS.DAT",
                          collector::file_of(std::vector{settings_record(database->glid(), 0),
                                                         settings_record(last_project_glid, 0),
                                                         settings_record(first_device_glid, 0)}));
    const auto d = dialog(seams());
    const QTableWidget& table = *d->device_widget->table;
    EXPECT_EQ(headers(table), (QStringList{"", "Local Name"}));
    ASSERT_EQ(table.rowCount(), 3);
    const auto row = [&](int r) {
        return QStringList{table.item(r, 0)->data(Qt::UserRole).toString(), table.item(r, 0)->text(),
                           table.item(r, 1)->text(), table.item(r, 1)->toolTip()};
    };
    EXPECT_EQ(row(0), (QStringList{"icon:database.svg", "", "Plant", "GLID: " + QString::number(database->glid())}));
    EXPECT_EQ(row(1), (QStringList{"icon:database.svg", "", "-", "GLID: 9223372036854775807"}));
    EXPECT_EQ(row(2), (QStringList{"icon:tablet.svg", "", "-", "GLID: 9223372036854775808"}));
}

// Fault: "Device loaded" was followed in the same second by "Error loading device".
TEST_F(PellixManagerTest, AFailedLoadKeepsTheTableAndSaysWhyInOneLine)
{
    const QString first = volume();
    collector::write_settings(first);
    const QString second = volume();
    collector::write_settings(second);
    const auto d = dialog(seams());
    ASSERT_EQ(d->device_widget->table->rowCount(), 1);
    QFile::remove(QDir(second).filePath("GLOBALS.DAT"));

    d->device_widget->device_combobox->setCurrentIndex(1);
    const QString entry = "Pellix2 (" + second + ")";
    EXPECT_EQ(log_of(*d).mid(1), QStringList{"09:05:03: Error loading device " + entry + ": it has no GLOBALS.DAT. " +
                                             settings_lost_text("GLOBALS.DAT")});
    EXPECT_FALSE(d->device_handler);
    EXPECT_EQ(d->device_widget->table->rowCount(), 1);
    // Nothing to upload to or download from: only the start line.
    d->project_widget->upload_database_button->setEnabled(true);
    d->upload_database();
    d->load_data();
    EXPECT_EQ(log_of(*d).last(), QStringLiteral("09:05:03: Start loading data"));
}

TEST_F(PellixManagerTest, NeedsAnOpenProject)
{
    control().close_project();
    EXPECT_THROW(PellixManagerDialog(nullptr, seams()), Error);
}

class PellixManagerTransferTest : public PellixManagerTest {
protected:
    void SetUp() override
    {
        PellixManagerTest::SetUp();
        spec = add_branch(QStringLiteral("Plant"));
        root = volume();
        collector::write_settings(root);
    }

    // At every step of the progress: nothing can be started and the dialog does not close.
    void watch_steps(PellixManagerDialog& d)
    {
        progress.on_step = [this, &d] {
            ++steps;
            EXPECT_TRUE(d.is_busy());
            EXPECT_FALSE(d.project_widget->upload_database_button->isEnabled());
            EXPECT_FALSE(d.device_widget->load_data_button->isEnabled());
            EXPECT_FALSE(d.device_widget->device_combobox->isEnabled());
            EXPECT_FALSE(d.device_widget->reload_button->isEnabled());
            EXPECT_FALSE(d.button_box->isEnabled());
            d.reject();
            EXPECT_TRUE(d.isVisible());
        };
    }

    // A dialog after an upload whose moves the system refused from its second on, so that its
    // reading could not end it.
    std::unique_ptr<PellixManagerDialog> dialog_after_an_upload_no_reading_ended()
    {
        PellixManagerSeams s = seams();
        auto moved = std::make_shared<int>(0);
        s.writes.move = [moved](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
            if (++*moved > 1)
                return SystemRefusal(EIO);
            return pellix::default_move_file()(from, to);
        };
        auto d = dialog(s);
        d->upload_database();
        EXPECT_EQ(d->progress_bar->text(), QStringLiteral("Upload stopped: not ended by the reading"));
        return d;
    }

    std::shared_ptr<BaseCaptureSpecification> spec;
    QString root;
    int steps = 0;
    int opened = 0;
};

TEST_F(PellixManagerTransferTest, UploadAndDownloadTakeNoCommandsAndReadTheCollectorAgain)
{
    const auto d = dialog(seams());
    watch_steps(*d);
    d->project_widget->upload_database_button->click();
    EXPECT_GT(steps, 0);
    EXPECT_TRUE(spec->is_locked());
    const QStringList lines = log_of(*d);
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"09:05:03: Database upload completed",
                                                        "09:05:03: Device loaded Pellix2 (" + root + ")"}));
    ASSERT_TRUE(d->device_handler);
    EXPECT_EQ(d->device_widget->table->rowCount(), 2);
    EXPECT_EQ(d->progress_bar->value(), 100);
    EXPECT_EQ(titles, QStringList{"Upload to the collector"}) << "the progress window has a title of its own";
    // Fault: the progress window stood with an empty bar while the collector was read again.
    EXPECT_EQ(progress.labels.mid(progress.labels.size() - 2),
              (QStringList{"Locking the uploaded capture specifications", "Reading the collector again"}));

    steps = 0;
    d->device_widget->load_data_button->click();
    EXPECT_GT(steps, 0);
    EXPECT_EQ(log_of(*d).last(),
              QStringLiteral("09:05:03: Stored: 0, already in the project: 0, duplicate on the collector: 0, corrupted: 0"));
    EXPECT_EQ(titles, (QStringList{"Upload to the collector", "Download from the collector"}));
    progress.on_step = nullptr;
    EXPECT_FALSE(d->is_busy());
    EXPECT_TRUE(d->project_widget->upload_database_button->isEnabled());
    EXPECT_TRUE(d->button_box->isEnabled());
    d->reject();
    EXPECT_FALSE(d->isVisible());
}

// A press aimed at the progress window's Cancel in the work's last stretch, which takes no input,
// waits in the queue until the work ends; the window is then gone, and the press falls on the
// button under it. It is taken while the buttons are still off, and starts nothing.
TEST_F(PellixManagerTransferTest, APressGivenInTheLastStretchStartsNoWorkOnceTheProgressWindowIsGoneClickThroughFault)
{
    const auto d = dialog(seams());
    const struct {
        const char* name;
        QPushButton* button;
        bool key;  // Space, else a click
    } cases[] = {
        {"a click on the download button", d->device_widget->load_data_button, false},
        {"Space on the upload button", d->project_widget->upload_database_button, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype lines = log_of(*d).size();
        progress.on_step = [&] {
            const QPointF at = QRectF(c.button->rect()).center();
            if (c.key) {
                QCoreApplication::postEvent(c.button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
                QCoreApplication::postEvent(c.button, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
                return;
            }
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(c.button, new QMouseEvent(type, at, c.button->mapToGlobal(at), Qt::LeftButton,
                                                                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                                      Qt::NoModifier));
        };
        d->device_widget->load_data_button->click();
        progress.on_step = nullptr;
        QCoreApplication::processEvents();
        const QStringList after = log_of(*d).mid(lines);
        EXPECT_EQ(after.filter(QStringLiteral("Start loading data")).size(), 1) << after.join('\n').toStdString();
        EXPECT_TRUE(after.filter(QStringLiteral("upload"), Qt::CaseInsensitive).isEmpty()) << after.join('\n').toStdString();
        EXPECT_FALSE(d->is_busy());
        EXPECT_TRUE(c.button->isEnabled());
    }
}

TEST_F(PellixManagerTransferTest, ACollectorUnpluggedSinceItWasReadIsSaidAtDownloadAndTheListReadAgain)
{
    // The fault: the table kept its rows, both buttons stayed enabled, and Download said only
    // that it started.
    const auto d = dialog(seams());
    ASSERT_TRUE(d->device_handler);
    ASSERT_EQ(d->device_widget->table->rowCount(), 1);
    volumes.clear();
    ASSERT_TRUE(QDir(root).removeRecursively());

    d->device_widget->load_data_button->click();
    const QStringList lines = log_of(*d);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"09:05:03: Start loading data",
                                                        "09:05:03: The collector is no longer connected (" + root + ")"}));
    EXPECT_EQ(d->log_list->item(d->log_list->count() - 1)->foreground().color(), QColor(QStringLiteral("#b01c1c")));
    EXPECT_EQ(d->device_widget->device_combobox->count(), 0);
    EXPECT_FALSE(d->device_handler);
    EXPECT_EQ(d->device_widget->table->rowCount(), 0);
    EXPECT_FALSE(d->device_widget->load_data_button->isEnabled());
    EXPECT_FALSE(d->project_widget->upload_database_button->isEnabled());
    EXPECT_EQ(progress.values, QList<int>{}) << "no download was started";
}

// Once the files written before the failure stayed, and the table showed the database as present.
TEST_F(PellixManagerTransferTest, FailedWriteLeavesTheCollectorAsItWasSaysWhyAndReadsItAgain)
{
    PellixManagerSeams s = seams();
    s.writes.open = [this](const QString& path) {
        // DIAGRAMM.DAT fails: staged after GLOBALS with its copy, TRAINS and POINTS, new, with their marks.
        ++opened;
        return std::make_unique<QFile>(opened == 7 ? root + QStringLiteral("/no/such/folder/file") : path);
    };
    const auto d = dialog(s);
    const QStringList before = log_of(*d);
    d->upload_database();
    EXPECT_FALSE(spec->is_locked());
    const QStringList lines = log_of(*d).mid(before.size());
    ASSERT_GE(lines.size(), 4);
    // The cause first, then what the collector holds and what was not written, then the
    // collector read again.
    EXPECT_EQ(lines.mid(lines.size() - 4),
              (QStringList{"09:05:03: DIAGRAMM.DAT cannot be written to the collector: No such file or directory",
                           "09:05:03: Database upload failed: the collector's files are as they were",
                           "09:05:03: Prepared and not written to the collector: 1 unit(s), 1 point(s), 1 capture "
                           "specification(s)",
                           "09:05:03: Device loaded Pellix2 (" + root + ")"}));
    for (const int back : {3, 4})
        EXPECT_EQ(d->log_list->item(d->log_list->count() - back)->foreground().color(), QColor(QStringLiteral("#b01c1c")));
    ASSERT_TRUE(d->device_handler);
    EXPECT_EQ(d->device_widget->table->rowCount(), 1);
    EXPECT_TRUE(d->device_handler->points.entries().isEmpty());
    EXPECT_TRUE(d->device_handler->capture_specs.entries().isEmpty());
    reopen();
    EXPECT_FALSE(project().databases_list()[0]->units_list()[0]->points_list()[0]->capture_specifications_list()[0]->is_locked());
}

using collector::UnreadableFile;

// Fault: a reading of the collector that finished a stopped upload and then failed on a record
// file said only that the collector could not be loaded: what it had done to the files was lost.
TEST_F(PellixManagerTransferTest, AReadingThatFailsAfterEndingAStoppedUploadSaysWhatItDidFirstRereadFault)
{
    const QString user = QDir(root).filePath(QStringLiteral("USER.DAT"));
    collector::write_file(root, QStringLiteral("USER.DAT"), QByteArray());
    auto unreadable = std::make_shared<bool>(false);
    PellixManagerSeams s = seams();
    s.writes.move = [this, unreadable](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
        if (++opened == 3) {
            *unreadable = true;
            return SystemRefusal(EIO);
        }
        return pellix::default_move_file()(from, to);
    };
    s.writes.read = [user, unreadable](const QString& path) -> std::unique_ptr<QFile> {
        if (*unreadable && path == user)
            return std::make_unique<UnreadableFile>(path);
        return std::make_unique<QFile>(path);
    };
    const auto d = dialog(s);
    const int before = d->log_list->count();
    d->upload_database();
    const QStringList lines = log_of(*d).mid(before);
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("09:05:03: The upload stopped on " + root + " was finished: its "))
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.last(), "09:05:03: Error loading device Pellix2 (" + root + ")");
    EXPECT_EQ(d->progress_bar->text(), QStringLiteral("100%"));
    EXPECT_FALSE(d->device_handler);
}

// Fault: a reading that finished a stopped upload left what it wrote unlocked. Moves that fail
// with the collector still there are finished by the reading that follows the upload, which
// locks them.
TEST_F(PellixManagerTransferTest, TheReadingThatFinishesAStoppedUploadLocksItAndSaysSo)
{
    PellixManagerSeams s = seams();
    s.writes.move = [this](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
        if (++opened == 3)
            return SystemRefusal(EIO);
        return default_move_file()(from, to);
    };
    const auto d = dialog(s);
    const int before = d->log_list->count();
    d->upload_database();
    const QStringList lines = log_of(*d).mid(before);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(lines.size() - 3),
              (QStringList{"09:05:03: The upload stopped on " + root + " was finished: its 8 files are in place",
                           "09:05:03: 1 capture specification(s) of the database Plant locked: the collector holds them",
                           "09:05:03: Device loaded Pellix2 (" + root + ")"}));
    EXPECT_TRUE(spec->is_locked());
    ASSERT_TRUE(d->device_handler);
    EXPECT_EQ(d->device_handler->capture_specs.entries().size(), 1);
    EXPECT_TRUE(d->device_handler->pending_locks().isEmpty());
    reopen();
    EXPECT_TRUE(project().databases_list()[0]->units_list()[0]->points_list()[0]->capture_specifications_list()[0]->is_locked());
}

// Fault: with the project's disk full, the locks refused at the end of an upload were refused again
// a moment later as the collector was read again: the red line twice. They are said once, and the
// collector keeps them for its next reading, which locks them once the disk has room.
TEST_F(PellixManagerTransferTest, LocksTheProjectsFullDiskRefusesAreSaidOnceAndTakenAtTheNextReading)
{
    const collector::ScratchVolume disk(4 * 1024 * 1024, collector::ScratchVolume::Kind::ANY);
    if (!disk.skip_reason().isEmpty())
        GTEST_SKIP() << disk.skip_reason().toStdString();
    control().close_project();
    const QString moved = QDir(disk.path()).filePath(QStringLiteral("p.tvp"));
    ASSERT_TRUE(QFile::copy(path(), moved));
    control().load_project(moved);
    ASSERT_TRUE(disk.fill_until(0));
    h5::JournaledFile::set_fault(collector::refused_for_room(moved));
    {
        const auto d = dialog(seams());
        const int before = d->log_list->count();
        d->upload_database();
        const QStringList lines = log_of(*d).mid(before);
        EXPECT_EQ(lines.filter(QStringLiteral("could not be locked")).size(), 1) << lines.join('\n').toStdString();
        EXPECT_EQ(lines.last(), "09:05:03: Device loaded Pellix2 (" + root + ")");
        ASSERT_TRUE(d->device_handler);
        EXPECT_EQ(d->device_handler->pending_locks().size(), 1);
    }
    ASSERT_TRUE(QFile::remove(QDir(disk.path()).filePath(QStringLiteral("filler"))));
    h5::JournaledFile::set_fault({});
    {
        const auto d = dialog(seams());
        EXPECT_TRUE(log_of(*d).contains(
            QStringLiteral("09:05:03: 1 capture specification(s) of the database Plant locked: the collector holds them")));
        ASSERT_TRUE(d->device_handler);
        EXPECT_TRUE(d->device_handler->pending_locks().isEmpty());
    }
    control().close_project();
    control().load_project(moved);
    EXPECT_TRUE(project().databases_list()[0]->units_list()[0]->points_list()[0]->capture_specifications_list()[0]->is_locked());
    control().close_project();
    control().load_project(path());
}

// Once the upload wrote on into the bare mount point, said it was completed and kept showing the
// collector's table.
TEST_F(PellixManagerTransferTest, ACollectorRemovedDuringTheUploadIsSaidSoAndTheCollectorsAreListedAgain)
{
    const QString away = root + QStringLiteral("-away");
    PellixManagerSeams s = seams();
    s.writes.open = [this, away](const QString& path) {
        if (++opened == 2) {
            EXPECT_TRUE(QDir().rename(root, away));
        }
        return std::make_unique<QFile>(path);
    };
    const auto d = dialog(s);
    ASSERT_EQ(d->device_widget->device_combobox->count(), 1);
    d->upload_database();
    const QStringList lines = log_of(*d);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(lines.size() - 3),
              (QStringList{"09:05:03: The collector was removed during the upload (" + root + ")",
                           "09:05:03: Database upload failed: the collector's files are as they were",
                           "09:05:03: Prepared and not written to the collector: 1 unit(s), 1 point(s), 1 capture "
                           "specification(s)"}));
    EXPECT_FALSE(lines.contains(QStringLiteral("09:05:03: Database upload completed")));
    EXPECT_FALSE(QFileInfo::exists(root)) << "nothing is written where the collector was";
    EXPECT_FALSE(spec->is_locked());
    EXPECT_EQ(d->device_widget->device_combobox->count(), 0);
    EXPECT_FALSE(d->device_handler);
    EXPECT_EQ(d->device_widget->table->rowCount(), 0);
    EXPECT_FALSE(d->project_widget->upload_database_button->isEnabled());
    EXPECT_FALSE(d->device_widget->load_data_button->isEnabled());
    EXPECT_TRUE(QDir().rename(away, root));
}

// Our own words in the lines of a failed upload are Russian, and so is the system's reason; only
// names and paths stay as they are. A collector left between its old and new files that the
// reading after the upload cannot end is told, last, to be connected again; one it finishes needs
// no word more.
TEST_F(PellixManagerTransferTest, InRussianTheLinesOfAFailedUploadHoldNoEnglish)
{
    qunsetenv("LANGUAGE");
    const RussianTranslation russian;
    ASSERT_TRUE(russian.loaded());
    const QString away = root + QStringLiteral("-away");
    enum class Fault { WRITE_FAILED, REMOVED, MOVE_REFUSED_ONCE, MOVES_REFUSED };
    struct Case {
        const char* name;
        Fault fault;
        QString reason;
        int errors;
    };
    const Case cases[] = {
        {"write failed", Fault::WRITE_FAILED, QStringLiteral("Нет такого файла или каталога"), 2},
        {"removed", Fault::REMOVED, QString(), 2},
        {"a move refused once", Fault::MOVE_REFUSED_ONCE, QStringLiteral("Операция не позволена"), 1},
        {"moves refused from then on", Fault::MOVES_REFUSED, QStringLiteral("Операция не позволена"), 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A collector that holds nothing of the project each time.
        ASSERT_TRUE(QDir(root).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(root));
        collector::write_settings(root);
        opened = 0;
        auto moved = std::make_shared<int>(0);
        PellixManagerSeams s = seams();
        s.writes.open = [this, away, c](const QString& path) {
            ++opened;
            if (c.fault == Fault::REMOVED && opened == 2) {
                EXPECT_TRUE(QDir().rename(root, away));
            }
            return std::make_unique<QFile>(c.fault == Fault::WRITE_FAILED && opened == 4
                                               ? root + QStringLiteral("/no/such/folder/file")
                                               : path);
        };
        s.writes.move = [c, moved](const QString& from, const QString& to) -> std::optional<SystemRefusal> {
            ++*moved;
            if ((c.fault == Fault::MOVE_REFUSED_ONCE && *moved == 2) || (c.fault == Fault::MOVES_REFUSED && *moved >= 2))
                return SystemRefusal(EPERM);
            return pellix::default_move_file()(from, to);
        };
        const auto d = dialog(s);
        const int before = d->log_list->count();
        d->upload_database();
        QStringList shown;
        QStringList errors;
        for (int i = before; i < d->log_list->count(); ++i) {
            shown.append(d->log_list->item(i)->text());
            if (d->log_list->item(i)->foreground().style() != Qt::NoBrush)
                errors.append(shown.last());
        }
        ASSERT_EQ(errors.size(), c.errors) << shown.join('\n').toStdString();
        if (c.fault == Fault::MOVES_REFUSED) {
            EXPECT_EQ(shown.last(), errors.last());
            // Still connected, it is read again, not connected again.
            EXPECT_TRUE(errors.last().startsWith(QStringLiteral("09:05:03: Прочитайте прибор снова")))
                << errors.last().toStdString();
        }
        if (!c.reason.isEmpty()) {
            EXPECT_TRUE(errors.join('\n').contains(c.reason));
        }
        for (QString line : shown) {
            SCOPED_TRACE(line.toStdString());
            // The collector's model, the database's name, the files' names and the folder are names.
            line.remove(root).remove(QRegularExpression(QStringLiteral("[A-Z]+\\.DAT|Pellix2|Plant")));
            EXPECT_FALSE(line.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))));
            EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("[А-Яа-я]{4}"))));
        }
        if (c.fault == Fault::REMOVED) {
            EXPECT_TRUE(QDir().rename(away, root));
        }
    }
}

// Once the bar showed 100 % when the collector was pulled while its files were replaced; then it
// showed red "Failed at" after the reading that followed had finished the upload, and an upload
// undone was logged in the ordinary colour. The bar and the last lines tell how it ended.
TEST_F(PellixManagerTransferTest, TheBarAndTheLastLinesTellHowAStoppedUploadEnded)
{
    enum class End { FINISHED, UNDONE, NEITHER, NOT_ENDED };
    struct Case {
        const char* name;
        End end;
        QString bar;
        QString line;  // how the last reading's note begins
    };
    const Case cases[] = {
        {"finished by the reading", End::FINISHED, "100%", "09:05:03: The upload stopped on " + root + " was finished"},
        {"undone by the reading", End::UNDONE, "Upload undone",
         "09:05:03: The upload stopped on " + root + " could not be finished (the staged "},
        {"neither", End::NEITHER, "Upload stopped: neither finished nor undone", "09:05:03: "},
        // Fault: a reading whose moves the system refused was said on the bar as an upload that can be
        // neither finished nor undone.
        {"not ended by the reading, its moves refused", End::NOT_ENDED, "Upload stopped: not ended by the reading",
         "09:05:03: The upload stopped on " + root + " could not be ended now"},
    };
    const QColor error(QStringLiteral("#b01c1c"));
    QTemporaryDir own;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A project of its own each time, nothing of it locked.
        control().close_project();
        control().create_project(QDir(own.path()).filePath(QString::fromLatin1(c.name) + QStringLiteral(".tvp")));
        spec = add_branch(QStringLiteral("Plant"));
        ASSERT_TRUE(QDir(root).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(root));
        collector::write_settings(root);
        auto moved = std::make_shared<int>(0);
        auto refused = std::make_shared<bool>(false);
        auto first_moved = std::make_shared<QString>();
        PellixManagerSeams s = seams();
        s.writes.move = [&c, moved, refused, first_moved](const QString& from,
                                                          const QString& to) -> std::optional<SystemRefusal> {
            if (++*moved == 2 || *refused) {
                // Once failed, every move fails while it is so: the reading cannot move either.
                *refused = c.end == End::NOT_ENDED;
                if (c.end == End::UNDONE || c.end == End::NEITHER)
                    QFile::remove(from);
                // The file moved in changed since: undoing would lose it.
                if (c.end == End::NEITHER) {
                    QFile file(*first_moved);
                    EXPECT_TRUE(file.open(QIODevice::Append));
                    file.write("changed");
                }
                return SystemRefusal(EIO);
            }
            *first_moved = to;
            return pellix::default_move_file()(from, to);
        };
        const auto d = dialog(s);
        const int before = d->log_list->count();
        d->upload_database();
        const QProgressBar& bar = *d->progress_bar;
        const QStringList lines = log_of(*d).mid(before);
        const auto cause = std::find_if(lines.begin(), lines.end(), [&](const QString& line) {
            return line.endsWith(QStringLiteral(" on the collector cannot be replaced: Input/output error"));
        });
        ASSERT_NE(cause, lines.end()) << lines.join('\n').toStdString();
        // The cause, what was prepared, then the reading's note.
        const qsizetype at = cause - lines.begin() + 2;
        ASSERT_LT(at, lines.size()) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines[at].startsWith(c.line)) << lines[at].toStdString();
        // Fault: the red advice to connect the collector again stood above the reading that had just
        // finished or undone the upload, and a reading that could not end it said so in two red
        // lines. The advice comes once, last, only where no reading here ended the upload.
        // The collector is still connected: it is told to be read again.
        EXPECT_EQ(lines.filter(QStringLiteral("Read the collector again")).size(), c.end == End::NOT_ENDED ? 1 : 0)
            << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.filter(QStringLiteral("Connect the collector")).isEmpty()) << lines.join('\n').toStdString();
        if (c.end == End::NOT_ENDED) {
            EXPECT_EQ(lines.last(), QStringLiteral("09:05:03: Read the collector again before using it: the upload "
                                                   "stopped while its files were being replaced, and a reading here "
                                                   "finishes or undoes it"));
            EXPECT_EQ(lines.filter(QStringLiteral("next reading")).size(), 1) << lines.join('\n').toStdString();
        }
        if (c.end == End::NEITHER) {
            EXPECT_TRUE(lines[at].contains(QStringLiteral("can be neither finished"))) << lines[at].toStdString();
        }
        const QColor note_colour = d->log_list->item(before + int(at))->foreground().color();
        const QColor highlight = bar.palette().color(QPalette::Highlight);
        EXPECT_EQ(bar.text(), c.bar);
        EXPECT_EQ(bar.value(), 100) << "the end fills the bar";
        if (c.end == End::FINISHED) {
            EXPECT_NE(note_colour, error);
            EXPECT_EQ(highlight, d->palette().color(QPalette::Highlight));
            EXPECT_TRUE(spec->is_locked());
        } else {
            EXPECT_EQ(note_colour, error);
            EXPECT_EQ(highlight, error);
            EXPECT_FALSE(spec->is_locked());
        }
        if (c.end == End::FINISHED || c.end == End::UNDONE) {
            // Fault: a plain reading of the collector after the finish or the undo kept the full bar
            // or the red "Upload undone" of the reading before. It sets the bar for itself.
            const int plain = d->log_list->count();
            d->device_widget->reload_button->click();
            EXPECT_EQ(log_of(*d).mid(plain).filter(QStringLiteral("upload")), QStringList());
            EXPECT_EQ(bar.value(), 0);
            EXPECT_EQ(bar.text(), QStringLiteral("0%"));
            EXPECT_EQ(bar.palette().color(QPalette::Highlight), d->palette().color(QPalette::Highlight));
        }
        if (c.end == End::NEITHER) {
            // The upload refused after its own reading of the collector shows how that reading ended.
            d->upload_database();
            EXPECT_EQ(bar.text(), c.bar);
            EXPECT_EQ(bar.value(), 100);
        }
        if (c.end != End::NOT_ENDED)
            continue;
        // The next upload, once moves work again, first finishes the one stopped, then shows its own course.
        *refused = false;
        *moved = 10;
        d->upload_database();
        const QStringList next = log_of(*d);
        EXPECT_TRUE(next.contains("09:05:03: The upload stopped on " + root + " was finished: its 8 files are in place"))
            << next.join('\n').toStdString();
        EXPECT_EQ(next.mid(next.size() - 2, 1), QStringList{"09:05:03: Database upload completed"});
        EXPECT_EQ(bar.value(), 100);
        EXPECT_EQ(bar.text(), QStringLiteral("100%"));
        EXPECT_EQ(bar.palette().color(QPalette::Highlight), d->palette().color(QPalette::Highlight));
        EXPECT_TRUE(spec->is_locked());
    }
    control().close_project();
    control().load_project(path());
}

// The bar that told of a stopped upload no reading could end stayed red once a reading found it
// gone: it goes back to the bar of no work.
TEST_F(PellixManagerTransferTest, TheBarOfAStoppedUploadNoReadingEndedGoesOnceItIsGone)
{
    const auto d = dialog_after_an_upload_no_reading_ended();
    const QProgressBar& bar = *d->progress_bar;
    ASSERT_EQ(bar.text(), QStringLiteral("Upload stopped: not ended by the reading"));
    // Its files taken away by hand.
    for (const QString& name : QDir(root).entryList({QStringLiteral("*.TVS"), QStringLiteral("*.TVR"),
                                                     QStringLiteral("*.TVA"), QStringLiteral("TVUPLOAD.TVM")},
                                                    QDir::Files))
        ASSERT_TRUE(QFile::remove(QDir(root).filePath(name)));
    d->device_widget->reload_button->click();
    EXPECT_EQ(bar.text(), QStringLiteral("0%"));
    EXPECT_EQ(bar.palette().color(QPalette::Highlight), d->palette().color(QPalette::Highlight));
}

// Fault: a download from a collector whose stopped upload no reading could end turned the bar
// that told so into the plain bar of a finished work, though the upload's files were still there.
TEST_F(PellixManagerTransferTest, ADownloadLeavesTheBarOfAStoppedUploadNoReadingEnded)
{
    const auto d = dialog_after_an_upload_no_reading_ended();
    const QProgressBar& bar = *d->progress_bar;
    ASSERT_EQ(bar.text(), QStringLiteral("Upload stopped: not ended by the reading"));
    d->load_data();
    EXPECT_EQ(bar.text(), QStringLiteral("Upload stopped: not ended by the reading"));
    EXPECT_EQ(bar.value(), 100);
    EXPECT_EQ(bar.palette().color(QPalette::Highlight), QColor(QStringLiteral("#b01c1c")));
}

// Fault: an upload of an earlier program, stopped after it moved GLOBALS.DAT aside and before its
// staged file took its place, left a collector that was no longer listed, so that nothing ever
// finished it. It is listed by its copy, and its reading finishes the upload.
TEST_F(PellixManagerTransferTest, ACollectorWhoseSettingsFileAStoppedUploadMovedAsideIsListedAndFinished)
{
    {
        // Stopped before its first move: the volume pulled, then put back.
        PellixManagerSeams s = seams();
        const QString away = root + QStringLiteral("-away");
        s.writes.move = [&](const QString&, const QString&) -> std::optional<SystemRefusal> {
            EXPECT_TRUE(QDir().rename(root, away));
            return SystemRefusal(ENOENT);
        };
        const auto d = dialog(s);
        d->upload_database();
        ASSERT_TRUE(QDir().rename(away, root));
    }
    ASSERT_TRUE(QFileInfo::exists(QDir(root).filePath(QStringLiteral("TVUPLOAD.TVM"))));
    ASSERT_TRUE(QFile::remove(QDir(root).filePath(QStringLiteral("GLOBALS.DAT"))));
    const auto d = dialog(seams());
    EXPECT_EQ(box_of(*d), QStringList{"Pellix2 (" + root + ")"});
    const QStringList lines = log_of(*d);
    EXPECT_TRUE(lines.contains("09:05:03: The upload stopped on " + root + " was finished: its 8 files are in place"))
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.last(), "09:05:03: Device loaded Pellix2 (" + root + ")");
    EXPECT_TRUE(QFileInfo::exists(QDir(root).filePath(QStringLiteral("GLOBALS.DAT"))));
    EXPECT_EQ(d->progress_bar->text(), QStringLiteral("100%"));
    EXPECT_TRUE(spec->is_locked());
}

// Fault: with the data of GLOBALS.DAT lost, and its copy with it, the reading advised to download,
// then upload again, and the collector was then refused, Upload and Download greyed: advice no one
// could follow. No upload writes the collector's own settings: what can be done is said instead.
TEST_F(PellixManagerTransferTest, ACollectorWhoseSettingsLostTheirDataIsToldWhatCanBeDoneLostSettingsFault)
{
    const QString globals = QDir(root).filePath(QStringLiteral("GLOBALS.DAT"));
    const auto zero = [&] {
        const qint64 size = QFileInfo(globals).size();
        collector::write_file(root, QStringLiteral("GLOBALS.DAT"), QByteArray(size, '\0'));
    };
    const QString refused = "09:05:03: Error loading device Pellix2 (" + root + "): its GLOBALS.DAT holds no record";
    const auto expect_refused = [&](const PellixManagerDialog& d, const QString& line) {
        EXPECT_EQ(box_of(d), QStringList{"Pellix2 (" + root + ")"}) << "listed, so that it is told";
        EXPECT_EQ(log_of(d).last(), line);
        EXPECT_FALSE(d.device_handler);
    };
    {
        SCOPED_TRACE("no stop");
        zero();
        const auto d = dialog(seams());
        // What was lost and what can be done, once, then the refusal, the bar red.
        const QStringList lines = log_of(*d);
        ASSERT_GE(lines.size(), 2);
        EXPECT_TRUE(lines[lines.size() - 2].endsWith(". " + settings_lost_text("GLOBALS.DAT")))
            << lines.join('\n').toStdString();
        expect_refused(*d, refused);
        EXPECT_EQ(d->progress_bar->text(), QStringLiteral("The collector could not be read"));
    }
    collector::write_settings(root);
    {
        SCOPED_TRACE("a stop after its last move, the settings lost with their copy");
        PellixManagerSeams s = seams();
        const QString away = root + QStringLiteral("-away");
        auto moved = std::make_shared<int>(0);
        s.writes.move = [root = root, away, moved](const QString& from,
                                                   const QString& to) -> std::optional<SystemRefusal> {
            const std::optional<SystemRefusal> refusal = pellix::default_move_file()(from, to);
            if (from.endsWith(QLatin1String(".TVS")) && ++*moved == 8) {
                EXPECT_TRUE(QDir().rename(root, away));
            }
            return refusal;
        };
        {
            const auto d = dialog(s);
            d->upload_database();
        }
        ASSERT_TRUE(QDir().rename(away, root));
        ASSERT_TRUE(QFile::remove(QDir(root).filePath(QStringLiteral("GLOBALS.TVR"))));
        zero();
        const auto d = dialog(seams());
        const QStringList lines = log_of(*d);
        ASSERT_GE(lines.size(), 2);
        // Said once, by the reading.
        EXPECT_TRUE(lines[lines.size() - 2].endsWith(". " + settings_lost_text("GLOBALS.DAT")))
            << lines.join('\n').toStdString();
        EXPECT_FALSE(lines[lines.size() - 2].contains("Download")) << lines.join('\n').toStdString();
        expect_refused(*d, refused);
    }
}

// Fault: an upload whose every move the system refused, from the first, replaced nothing, yet its
// last line was the red advice to connect the collector again before using it. Nothing moved in,
// the staging goes as a failed write's does: the collector is as it was, and said so.
TEST_F(PellixManagerTransferTest, AnUploadThatReplacedNothingGivesNoAdviceToConnectTheCollectorAgainNothingReplacedFault)
{
    PellixManagerSeams s = seams();
    s.writes.move = [](const QString&, const QString&) -> std::optional<SystemRefusal> { return SystemRefusal(EIO); };
    const QStringList before = QDir(root).entryList(QDir::Files);
    const auto d = dialog(s);
    const int start = d->log_list->count();
    d->upload_database();
    const QStringList lines = log_of(*d).mid(start);
    EXPECT_TRUE(lines.filter(QStringLiteral("Connect the collector")).isEmpty()) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("09:05:03: Database upload failed: the collector's files are as they were")))
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.last(), "09:05:03: Device loaded Pellix2 (" + root + ")");
    EXPECT_EQ(d->progress_bar->text(), QStringLiteral("Upload failed: nothing of it was written to the collector"));
    EXPECT_EQ(QDir(root).entryList(QDir::Files), before) << "no file of the upload is left";
    EXPECT_FALSE(spec->is_locked());
}

// Fault: the collector measured on both sides of an upload that stopped, and every later upload
// was refused with no way out in the program. The reading says to download the measurements and
// upload again; an upload before that asks first, saying what the reading found and what it
// replaces, and is not written unless the engineer says so; after a download it goes ahead, and
// after a download and a reading again it asks, saying so. Both languages.
TEST_F(PellixManagerTransferTest, AnUploadOverAStopTheCollectorChangedOnBothSidesAsksFirstUnlessDownloadedBothSidesFault)
{
    qunsetenv("LANGUAGE");
    QTemporaryDir own;
    for (const bool in_russian : {false, true}) {
        SCOPED_TRACE(in_russian ? "Russian" : "English");
        std::optional<RussianTranslation> russian;
        if (in_russian) {
            russian.emplace();
            ASSERT_TRUE(russian->loaded());
        }
        // A project of its own each time, nothing of it locked.
        control().close_project();
        control().create_project(QDir(own.path()).filePath(in_russian ? QStringLiteral("ru.tvp") : QStringLiteral("en.tvp")));
        spec = add_branch(QStringLiteral("Plant"));
        ASSERT_TRUE(QDir(root).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(root));
        collector::write_settings(root);
        // Stopped after its first move, the volume pulled; the collector then measured.
        const QString away = root + QStringLiteral("-away");
        {
            PellixManagerSeams s = pulled_at_second_move(seams(), root, away);
            const auto d = dialog(s);
            d->upload_database();
        }
        ASSERT_TRUE(QDir().rename(away, root));
        collector::measure(root, {"MEASURES.DAT", "GLOBALS.DAT"});
        const auto files = [&] {
            std::map<QString, QByteArray> all;
            for (const QString& name : QDir(root).entryList(QDir::Files)) {
                QFile file(QDir(root).filePath(name));
                all[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            }
            return all;
        };
        const auto left = files();

        ScopedPrompts prompts;
        const auto d = dialog(seams());
        const QStringList read = log_of(*d);
        ASSERT_GE(read.size(), 2);
        const QString note = read[read.size() - 2];
        EXPECT_EQ(d->log_list->item(int(read.size()) - 2)->foreground().color(), QColor(QStringLiteral("#b01c1c")));
        EXPECT_EQ(d->progress_bar->text(), in_russian ? QStringLiteral("Загрузка прервана: не завершена и не отменена")
                                                      : QStringLiteral("Upload stopped: neither finished nor undone"));
        if (!in_russian) {
            EXPECT_TRUE(note.startsWith("09:05:03: The upload stopped on " + root + " can be neither finished"));
            EXPECT_TRUE(note.endsWith(". Download the collector's measurements into the project first, in case it "
                                      "measured since, then upload the database Plant again before using the "
                                      "collector: that upload writes a whole set"))
                << note.toStdString();
        }

        // Asked, the progress window out of the way, and not written on No.
        prompts->answer_button(QMessageBox::No);
        progress.labels.clear();
        d->upload_database();
        EXPECT_TRUE(progress.labels.contains(QStringLiteral("(hidden)")));
        ASSERT_EQ(prompts->count(ScriptedPrompts::Kind::QUESTION), 1);
        const ScriptedPrompts::Asked& asked = prompts->asked.back();
        EXPECT_EQ(asked.default_button, QMessageBox::No);
        EXPECT_TRUE(asked.text.contains(QStringLiteral("GLOBALS.DAT, MEASURES.DAT"))) << asked.text.toStdString();
        EXPECT_TRUE(asked.text.contains(QStringLiteral("GLOBALS.TVR"))) << asked.text.toStdString();
        EXPECT_FALSE(log_of(*d).mid(read.size()).contains(note)) << "the reading's paragraph is not said again";
        EXPECT_EQ(files(), left);
        EXPECT_FALSE(spec->is_locked());
        QStringList shown = log_of(*d).mid(read.size());
        shown.append(asked.text);
        shown.append(note);
        if (in_russian) {
            for (QString line : shown) {
                SCOPED_TRACE(line.toStdString());
                line.remove(root).remove(QRegularExpression(QStringLiteral("[A-Z]+\\.(DAT|TVS|TVR|TVA|TVM)|Pellix2|Plant")));
                EXPECT_FALSE(line.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))));
            }
        }

        // Downloaded, then read again: asked again, told of the download before the reading, not that
        // there was none.
        d->load_data();
        d->device_widget->reload_button->click();
        d->upload_database();
        ASSERT_EQ(prompts->count(ScriptedPrompts::Kind::QUESTION), 2);
        EXPECT_TRUE(prompts->asked.back().text.contains(
            in_russian ? QStringLiteral("Прибор был прочитан снова после того, как его измерения были выгружены")
                       : QStringLiteral("\n\nThe collector was read again after its measurements were downloaded: "
                                        "downloading them again first keeps in the project what it measured since")))
            << prompts->asked.back().text.toStdString();

        // Downloaded: no question, and the upload is written whole.
        d->load_data();
        d->upload_database();
        EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::QUESTION), 2);
        EXPECT_TRUE(spec->is_locked());
        EXPECT_EQ(d->progress_bar->text(), QStringLiteral("100%"));
        EXPECT_FALSE(d->device_handler->holds_stopped_write());
        EXPECT_FALSE(d->device_handler->stopped_write_note());
    }
    control().close_project();
    control().load_project(path());
}

// Fault: a reading that set a foreign upload list aside kept the bar of an earlier work, blue at 100 %.
TEST_F(PellixManagerTransferTest, AReadingThatSetsAListAsideShowsABarOfNoWork)
{
    const auto d = dialog(seams());
    d->upload_database();
    ASSERT_EQ(d->progress_bar->text(), QStringLiteral("100%"));
    collector::write_file(root, QStringLiteral("TVUPLOAD.TVM"),
                          QByteArray("TERVALIS STAGED FILES 4\nPOINTS.TVS\tPOINTS.DAT\t1\t") + QByteArray(64, 'a') +
                              "\t1\t" + QByteArray(64, 'b') + "\nEND 1\n");
    d->device_widget->reload_button->click();
    EXPECT_TRUE(log_of(*d).contains("09:05:03: The upload list on " + root +
                                    " names POINTS.DAT, but nothing else of an upload is there and none of the files "
                                    "it names is as it lists them: it cannot be acted upon and is set aside as "
                                    "TVUPL001.TVM"))
        << log_of(*d).join('\n').toStdString();
    EXPECT_EQ(d->progress_bar->text(), QStringLiteral("0%"));
    EXPECT_EQ(d->progress_bar->palette().color(QPalette::Highlight), d->palette().color(QPalette::Highlight));
}

// Fault: an upload refused over what a stopped upload left repeated, just before the refusal, the
// whole red paragraph the reading of the collector had said a moment before.
TEST_F(PellixManagerTransferTest, ARefusedUploadDoesNotRepeatTheReadingsLineRepeatFault)
{
    const auto d = dialog_after_an_upload_no_reading_ended();
    const QStringList before = log_of(*d);
    const QString note = before.filter(QStringLiteral("next reading")).value(0);
    ASSERT_FALSE(note.isEmpty()) << before.join('\n').toStdString();
    d->upload_database();
    EXPECT_EQ(log_of(*d).mid(before.size()),
              QStringList{"09:05:03: Database upload to Pellix2 (" + root +
                          ") refused: files an earlier upload left on the collector are still there"});
}

// Fault: the progress window was narrower than its title, which its frame cut to "Загрузк... прибор".
TEST_F(PellixManagerTest, TheProgressWindowIsWideEnoughForItsTitleInEitherLanguage)
{
    const auto d = dialog(seams());
    qunsetenv("LANGUAGE");
    for (const bool russian : {false, true}) {
        std::optional<RussianTranslation> translation;
        if (russian) {
            translation.emplace();
            ASSERT_TRUE(translation->loaded());
        }
        for (const char* source : {"Upload to the collector", "Download from the collector"}) {
            const QString title = QCoreApplication::translate("tervalis::PellixManagerDialog", source);
            SCOPED_TRACE(title.toStdString());
            EXPECT_EQ(title == QLatin1String(source), !russian);
            const std::unique_ptr<TransferProgress> window = PellixManagerSeams::system().progress(*d, title);
            WorkProgressDialog* shown = nullptr;
            for (auto* candidate : d->findChildren<WorkProgressDialog*>())
                if (candidate->windowTitle() == title)
                    shown = candidate;
            ASSERT_TRUE(shown);
            shown->show();
            QFont bold = shown->font();
            bold.setBold(true);
            // The title, and beside it room for the frame's icon and three buttons as high as its bar.
            const int frame = shown->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, shown);
            EXPECT_GE(shown->width(), QFontMetrics(bold).horizontalAdvance(title) + 4 * frame);
            EXPECT_GE(shown->minimumWidth(), QFontMetrics(bold).horizontalAdvance(title) + 4 * frame);
        }
    }
}

// Fault: the progress window reset its bar, which paints it empty at once, before it hid, and
// stood so while the collector was read again.
// Fault: the progress window showed over the question asked before an upload over what a stopped
// upload left: its own timer, running since it was made, showed it while the question waited.
// Kept hidden, no timer of it runs, and it shows again only once the work moves it.
TEST_F(PellixManagerTest, TheProgressWindowKeptHiddenDoesNotShowOverAQuestionHiddenFault)
{
    const auto d = dialog(seams());
    std::unique_ptr<TransferProgress> window = PellixManagerSeams::system().progress(*d, QStringLiteral("Work"));
    auto* shown = d->findChild<WorkProgressDialog*>();
    ASSERT_TRUE(shown);
    window->set_label(QStringLiteral("Uploading"));
    window->keep_hidden();
    const QList<QTimer*> timers = shown->findChildren<QTimer*>();
    EXPECT_TRUE(std::none_of(timers.begin(), timers.end(), [](const QTimer* timer) { return timer->isActive(); }));
    EXPECT_FALSE(shown->isVisible());
    QTest::qWait(600);
    window->set_value(10);
    EXPECT_TRUE(shown->isVisible());
}

// Fault: a Cancel pressed once the work could no longer be stopped, which waited in the queue while
// the work's last stretch took no input, fell on a button without Cancel's say and was taken as
// nothing. Past stopping, the window keeps its Cancel grey, and a press on it is told as too late
// once what waits in the queue has had its say (TooLateFault).
TEST_F(PellixManagerTest, ThePressOnTheProgressWindowsCancelOncePastStoppingIsToldAsTooLateTooLateFault)
{
    const auto d = dialog(seams());
    for (const bool pressed : {false, true}) {
        SCOPED_TRACE(pressed ? "pressed" : "not pressed");
        std::unique_ptr<TransferProgress> window = PellixManagerSeams::system().progress(*d, QStringLiteral("Work"));
        auto* shown = d->findChild<WorkProgressDialog*>();
        ASSERT_TRUE(shown);
        QTest::qWait(600);
        window->set_value(40);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        window->set_past_stopping(QStringLiteral("Saving the project"));
        EXPECT_EQ(shown->labelText(), QStringLiteral("Saving the project"));
        auto* cancel = shown->findChild<QPushButton*>();
        ASSERT_TRUE(cancel);
        EXPECT_TRUE(cancel->isVisible());
        EXPECT_FALSE(cancel->isEnabled());
        if (pressed) {
            const QPointF at = QRectF(cancel->rect()).center();
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(cancel, new QMouseEvent(type, at, cancel->mapToGlobal(at), Qt::LeftButton,
                                                                    type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                                     : Qt::NoButton,
                                                                    Qt::NoModifier));
        }
        EXPECT_EQ(window->stop_came_too_late(), pressed);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PellixManagerTest, TheProgressWindowLeavesWithoutShowingAnEmptyBar)
{
    const auto d = dialog(seams());
    std::unique_ptr<TransferProgress> window = PellixManagerSeams::system().progress(*d, QStringLiteral("Work"));
    auto* shown = d->findChild<WorkProgressDialog*>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Work"));
    QTest::qWait(600);
    window->set_value(100);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    auto* bar = shown->findChild<QProgressBar*>();
    ASSERT_TRUE(bar);
    struct PaintWatch : QObject {
        QList<int> painted;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted.append(static_cast<QProgressBar*>(watched)->value());
            return false;
        }
    } watch;
    bar->installEventFilter(&watch);
    window.reset();
    EXPECT_FALSE(shown->isVisible());
    EXPECT_TRUE(std::all_of(watch.painted.begin(), watch.painted.end(), [](int value) { return value == 100; }))
        << "painted " << watch.painted.size() << " times, last at " << (watch.painted.isEmpty() ? 0 : watch.painted.last());
}

}  // namespace
}  // namespace tervalis::testing
