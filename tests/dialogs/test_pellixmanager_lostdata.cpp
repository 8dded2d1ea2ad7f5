// The collector window's bar and red lines where the collector's files lost their data, and where
// a reading found what a stopped upload left.

#include "dialogs/pellixmanager.h"
#include "pellixmanager_testing.h"

#include "api/files/pellix/loader/loader.h"
#include "fixtures/controller.h"
#include "fixtures/pellix/collector.h"
#include "fixtures/pellix/progress.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>

#include <memory>
#include <vector>

namespace tervalis::testing {
namespace {

class LostDataTest : public ControllerTest {
public:
    void SetUp() override
    {
        ControllerTest::SetUp();
        add_branch(QStringLiteral("North plant"));
        root = folder.path();
        collector::write_settings(root);
    }

    PellixManagerSeams seams() { return listing_one(root, progress); }

    std::unique_ptr<PellixManagerDialog> dialog()
    {
        auto d = std::make_unique<PellixManagerDialog>(nullptr, seams());
        d->show();
        return d;
    }

    // Uploads the database of the row.
    static void upload(PellixManagerDialog& d, int row)
    {
        d.project_widget->list->setCurrentRow(row);
        d.upload_database();
    }

    // The lines said from line on, each with E before it where it is red.
    static QStringList lines_of(const PellixManagerDialog& d, int from = 0)
    {
        QStringList lines;
        for (int i = from; i < d.log_list->count(); ++i)
            lines.append((d.log_list->item(i)->foreground().style() != Qt::NoBrush ? QStringLiteral("E ")
                                                                                    : QStringLiteral("  ")) +
                         d.log_list->item(i)->text().mid(10));
        return lines;
    }

    // Zeros over the file's first record.
    void zero_first_record(const QString& name, qint64 record)
    {
        QFile file(QDir(root).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GE(file.size(), record);
        file.write(QByteArray(record, 0));
    }

    QTemporaryDir folder;
    QString root;
    ScriptedProgress progress;
};

// Fault: POINTS.DAT zeroed, the reading said "Device loaded" at 0 %; the upload that then left the
// zeros out said so once above its many lines and ended blue at 100 %. The reading names the
// file in red every time, the upload ends red, names the other databases to upload again, and
// the reading right after it keeps the bar red: no later reading can tell it.
TEST_F(LostDataTest, AnUploadThatLeftOutRecordsOfZerosEndsTheBarRedAndNamesTheOtherDatabases)
{
    add_branch(QStringLiteral("South plant"));
    const qint64 point = qint64(pellix::record_size<pellix::point_struct>());
    for (const bool russian : {false, true}) {
        SCOPED_TRACE(russian ? "ru" : "en");
        const auto translation = translation_for(russian);
        ASSERT_TRUE(!translation || translation->loaded());
        const QString lost_bar = russian ? QStringLiteral("Файлы прибора потеряли данные")
                                         : QStringLiteral("Files of the collector lost their data");
        const auto d = dialog();
        upload(*d, 0);
        upload(*d, 1);
        ASSERT_EQ(d->progress_bar->text(), QStringLiteral("100%")) << lines_of(*d).join('\n').toStdString();
        zero_first_record(QStringLiteral("POINTS.DAT"), point);
        const QString read = russian ? QStringLiteral("E В POINTS.DAT 1 запись только из нулевых байтов: её данные "
                                                      "потеряны. Прежде чем пользоваться прибором, снова загрузите в "
                                                      "прибор North plant, South plant")
                                     : QStringLiteral("E POINTS.DAT holds 1 record(s) of zero bytes only: their data "
                                                      "are lost. Before using the collector, upload North plant, South "
                                                      "plant to it again");
        for (int reading = 0; reading < 2; ++reading) {
            const int before = d->log_list->count();
            d->reload_usb_list();
            const QStringList lines = lines_of(*d, before);
            EXPECT_TRUE(lines.contains(read)) << lines.join('\n').toStdString();
            EXPECT_EQ(d->progress_bar->text(), lost_bar);
        }
        const int before = d->log_list->count();
        upload(*d, 0);
        const QStringList lines = lines_of(*d, before);
        const QString said =
            russian ? QStringLiteral("E Данные POINTS.DAT были потеряны до этой загрузки: их записи только из нулевых "
                                     "байтов пропущены. То, что в них было из других баз данных прибора, потеряно "
                                     "вместе с ними. Прежде чем пользоваться прибором, снова загрузите в прибор "
                                     "South plant")
                    : QStringLiteral("E The data of POINTS.DAT were lost before this upload: their records of zero "
                                     "bytes only are left out. What they held of the other databases the collector "
                                     "holds is lost with them. Before using the collector, upload South plant to it "
                                     "again");
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[lines.size() - 2], said) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.last().startsWith(russian ? QStringLiteral("  Прибор загружен")
                                                    : QStringLiteral("  Device loaded")))
            << lines.join('\n').toStdString();
        EXPECT_EQ(d->progress_bar->text(), lost_bar) << "the reading after it keeps it red";
        // The files are whole now: a later reading tells nothing lost.
        d->reload_usb_list();
        EXPECT_NE(d->progress_bar->text(), lost_bar);
        EXPECT_TRUE(lines_of(*d).last().startsWith(russian ? QStringLiteral("  Прибор загружен")
                                                           : QStringLiteral("  Device loaded")));
        ASSERT_TRUE(QDir(root).removeRecursively() && QDir().mkpath(root));
        collector::write_settings(root);
    }
}

// Fault: marks alone beside whole files filled the bar blue as work done, and a lost GLOBALS.DAT
// left it blue at 100 % from the last upload below a red line. Each reading after an upload ends
// the bar as its line tells.
TEST_F(LostDataTest, TheBarTellsWhatAReadingFoundAsItsLineDoes)
{
    struct Case {
        const char* name;
        std::function<void(LostDataTest& t)> spoil;
        QString bar;
        QString ru_bar;
        bool red;
        // A line the reading says, with {} for the collector's folder; none where empty.
        QString line;
        QString ru_line;
    };
    const std::vector<Case> cases{
        // A plain reading sets the bar for itself: the upload's full bar is not kept.
        {"plain", [](LostDataTest&) {}, "0%", "0%", false, {}, {}},
        {"marks alone", [](LostDataTest& t) { collector::write_file(t.root, QStringLiteral("POINTS.TVA"), {}); }, "0%",
         "0%", false, {}, {}},
        // Fault: with a copy on its way back beside the marks, the bar ended blue at 100 % and the line said
        // nothing else was removed.
        {"two marks and a copy on its way back",
         [](LostDataTest& t) {
             collector::write_file(t.root, QStringLiteral("POINTS.TVA"), {});
             collector::write_file(t.root, QStringLiteral("MEASURES.TVA"), {});
             collector::write_file(t.root, QStringLiteral("FIELDS.TVB"), QByteArray(12, 'x'));
         },
         "0%", "0%", false,
         "  Marks left on {} beside files an upload made, and FIELDS.TVB, are removed: nothing else of an upload is "
         "there",
         "  Метки, оставленные на {} рядом с файлами, созданными загрузкой, а также FIELDS.TVB, удалены: ничего "
         "другого от загрузки там нет"},
        {"GLOBALS.DAT lost",
         [](LostDataTest& t) {
             const qint64 size = QFileInfo(QDir(t.root).filePath(QStringLiteral("GLOBALS.DAT"))).size();
             collector::write_file(t.root, QStringLiteral("GLOBALS.DAT"), QByteArray(size, 0));
         },
         "The collector could not be read", "Прибор не удалось прочитать", true, {}, {}},
        {"records of zeros",
         [](LostDataTest& t) {
             t.zero_first_record(QStringLiteral("MEASURES.DAT"),
                                 qint64(pellix::record_size<pellix::capture_spec_struct>()));
         },
         "Files of the collector lost their data", "Файлы прибора потеряли данные", true, {}, {}},
    };
    for (const bool russian : {false, true}) {
        const auto translation = translation_for(russian);
        ASSERT_TRUE(!translation || translation->loaded());
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << (russian ? " ru" : " en"));
            ASSERT_TRUE(QDir(root).removeRecursively() && QDir().mkpath(root));
            collector::write_settings(root);
            const auto d = dialog();
            upload(*d, 0);
            ASSERT_EQ(d->progress_bar->text(), QStringLiteral("100%"));
            c.spoil(*this);
            const int before = d->log_list->count();
            d->reload_usb_list();
            const QStringList lines = lines_of(*d, before);
            EXPECT_EQ(d->progress_bar->text(), russian ? c.ru_bar : c.bar) << lines.join('\n').toStdString();
            EXPECT_EQ(!lines.filter(QRegularExpression(QStringLiteral("^E "))).isEmpty(), c.red)
                << lines.join('\n').toStdString();
            if (const QString line = russian ? c.ru_line : c.line; !line.isEmpty()) {
                EXPECT_TRUE(lines.contains(QString(line).replace(QStringLiteral("{}"), root)))
                    << lines.join('\n').toStdString();
            }
            EXPECT_EQ(QDir(root).entryList({QStringLiteral("*.TVA"), QStringLiteral("*.TVB")}, QDir::Files),
                      QStringList());
        }
    }
}

// Fault: a measurement record of zeros in DATA.DAT was named by no reading (log.txt only), and the
// download named it in red under a bar that ended blue at 100 %. Every reading names it in red,
// and the download's bar ends red where it names it.
TEST_F(LostDataTest, ARecordOfZerosInAMeasurementFileIsNamedByEveryReadingAndEndsTheDownloadRedMeasurementZerosFault)
{
    for (const bool russian : {false, true}) {
        SCOPED_TRACE(russian ? "ru" : "en");
        const auto translation = translation_for(russian);
        ASSERT_TRUE(!translation || translation->loaded());
        ASSERT_TRUE(QDir(root).removeRecursively() && QDir().mkpath(root));
        collector::write_settings(root);
        collector::MeasurementRecord second;
        second.id = 2;
        collector::add_measurements(root, {collector::MeasurementRecord{}, second});
        zero_first_record(QStringLiteral("DATA.DAT"), qint64(pellix::record_size<pellix::data_info_struct>()));
        const QString lost_bar = russian ? QStringLiteral("Файлы прибора потеряли данные")
                                         : QStringLiteral("Files of the collector lost their data");
        const QString read =
            russian ? QStringLiteral("E В DATA.DAT 1 запись только из нулевых байтов: её данные потеряны, и измерение "
                                     "из неё не выгружается")
                    : QStringLiteral("E DATA.DAT holds 1 record(s) of zero bytes only: their data are lost, and no "
                                     "measurement is taken from them");
        const auto d = dialog();
        for (int reading = 0; reading < 2; ++reading) {
            if (reading > 0)
                d->reload_usb_list();
            EXPECT_TRUE(lines_of(*d).contains(read)) << lines_of(*d).join('\n').toStdString();
            EXPECT_EQ(d->progress_bar->text(), lost_bar);
        }
        const int before = d->log_list->count();
        d->load_data();
        const QStringList lines = lines_of(*d, before);
        EXPECT_TRUE(lines.contains(russian ? QStringLiteral("E В DATA.DAT 1 запись только из нулевых байтов: её данные "
                                                            "потеряны, и измерение из неё не выгружается")
                                           : QStringLiteral("E DATA.DAT holds 1 record(s) of zero bytes only: their "
                                                            "data is lost, and no measurement is taken up from them")))
            << lines.join('\n').toStdString();
        EXPECT_EQ(d->progress_bar->text(), lost_bar) << lines.join('\n').toStdString();
    }
}

// Fault: an upload that wrote nothing ended red "Failed at 66%" under lines saying the collector's
// files were as they were, as though a part was written; a download that stored nothing and
// refused five measurements in red lines ended blue at 100 %. Each bar says what its lines say:
// nothing written, and how many measurements the download left, in red (WorkBarFault).
TEST_F(LostDataTest, ABarSaysWhatItsLinesSayAnUploadThatWroteNothingAndADownloadThatLeftMeasurementsWorkBarFault)
{
    const QColor red(QStringLiteral("#b01c1c"));
    for (const bool russian : {false, true}) {
        SCOPED_TRACE(russian ? "ru" : "en");
        const auto translation = translation_for(russian);
        ASSERT_TRUE(!translation || translation->loaded());
        ASSERT_TRUE(QDir(root).removeRecursively() && QDir().mkpath(root));
        collector::write_settings(root);
        {
            PellixManagerSeams s = seams();
            s.writes.move = [](const QString&, const QString&) -> std::optional<SystemRefusal> {
                return SystemRefusal(EIO);
            };
            auto d = std::make_unique<PellixManagerDialog>(nullptr, std::move(s));
            d->show();
            upload(*d, 0);
            const QStringList lines = lines_of(*d);
            EXPECT_TRUE(lines.contains(russian ? QStringLiteral("E Ошибка загрузки базы данных: файлы прибора остались прежними")
                                               : QStringLiteral("E Database upload failed: the collector's files are as they were")))
                << lines.join('\n').toStdString();
            EXPECT_EQ(d->progress_bar->text(), russian ? QStringLiteral("Загрузка не удалась: в прибор из неё ничего не записано")
                                                       : QStringLiteral("Upload failed: nothing of it was written to the collector"));
            EXPECT_EQ(d->progress_bar->value(), 100);
            EXPECT_EQ(d->progress_bar->palette().color(QPalette::Highlight), red);
        }
        const auto d = dialog();
        upload(*d, 0);
        ASSERT_EQ(d->progress_bar->text(), QStringLiteral("100%"));
        // Five measurements under a unit the collector does not hold.
        std::vector<collector::MeasurementRecord> records;
        for (std::uint16_t id = 1; id <= 5; ++id) {
            collector::MeasurementRecord record;
            record.glid = project().databases_list()[0]->glid();
            record.spec_path = {99, 1, 1};
            record.id = id;
            records.push_back(record);
        }
        collector::add_measurements(root, records);
        d->reload_usb_list();
        const int before = d->log_list->count();
        d->load_data();
        const QStringList lines = lines_of(*d, before);
        EXPECT_TRUE(lines.contains(russian ? QStringLiteral("E 5 измерений в агрегате, точке или задании на измерение, которых нет на приборе")
                                           : QStringLiteral("E 5 measurement(s) under a unit, point or capture specification that the collector does not hold")))
            << lines.join('\n').toStdString();
        EXPECT_EQ(d->progress_bar->text(), russian ? QStringLiteral("Не загружено измерений: 5")
                                                   : QStringLiteral("Measurements not downloaded: 5"))
            << lines.join('\n').toStdString();
        EXPECT_EQ(d->progress_bar->value(), 100);
        EXPECT_EQ(d->progress_bar->palette().color(QPalette::Highlight), red);
    }
}

// Fault: South plant's upload stopped and kept in red; the measurements downloaded, North plant's
// upload over it ended blue at 100 % with one red line, and no reading after it told of South
// plant again, left part new on the collector. Now the bar is red and says to upload South plant
// at the end of that upload and after every reading until it is uploaded: a Reload, the window
// opened again, a download. Its upload mends it: blue, and nothing said after.
TEST_F(LostDataTest, AnotherDatabasesUploadOverAStopLeavesTheBarRedUntilTheStoppedOneIsUploadedPartNewBarFault)
{
    const QColor red(QStringLiteral("#b01c1c"));
    add_branch(QStringLiteral("South plant"), QStringLiteral("Fan"));
    for (const bool russian : {false, true}) {
        SCOPED_TRACE(russian ? "ru" : "en");
        const auto translation = translation_for(russian);
        ASSERT_TRUE(!translation || translation->loaded());
        ASSERT_TRUE(QDir(root).removeRecursively() && QDir().mkpath(root));
        collector::write_settings(root);
        upload(*dialog(), 0);
        const QString away = root + QStringLiteral("-away");
        {
            const auto d = std::make_unique<PellixManagerDialog>(nullptr, pulled_at_second_move(seams(), root, away));
            d->show();
            upload(*d, 1);
        }
        ASSERT_TRUE(QDir().rename(away, root));
        collector::measure(root, {"MEASURES.DAT", "GLOBALS.DAT"});
        const QString line = russian ? QStringLiteral("E База данных South plant, загрузка которой прервалась, остаётся "
                                                      "в приборе такой, какой её оставил обрыв")
                                     : QStringLiteral("E The database South plant, whose upload stopped, stays on the "
                                                      "collector as the stop left it");
        const QString bar = russian ? QStringLiteral("Загрузите South plant в прибор, прежде чем пользоваться им")
                                    : QStringLiteral("Upload South plant before using the collector");
        const auto said = [&](const PellixManagerDialog& d, int from) {
            return lines_of(d, from).filter(line).size();
        };
        const auto expect_red = [&](const PellixManagerDialog& d) {
            EXPECT_EQ(d.progress_bar->text(), bar);
            EXPECT_EQ(d.progress_bar->value(), 100);
            EXPECT_EQ(d.progress_bar->palette().color(QPalette::Highlight), red);
        };
        {
            const auto d = dialog();
            ASSERT_TRUE(d->device_handler && d->device_handler->stopped_write_note());
            ASSERT_EQ(d->device_handler->stopped_write_note()->end, pellix::StoppedWriteEnd::LEFT);
            d->load_data();
            int before = d->log_list->count();
            upload(*d, 0);
            EXPECT_EQ(said(*d, before), 1) << lines_of(*d, before).join('\n').toStdString();
            expect_red(*d);
            before = d->log_list->count();
            d->reload_usb_list();
            EXPECT_EQ(said(*d, before), 1) << lines_of(*d, before).join('\n').toStdString();
            expect_red(*d);
        }
        const auto d = dialog();
        EXPECT_EQ(said(*d, 0), 1) << lines_of(*d).join('\n').toStdString();
        expect_red(*d);
        int before = d->log_list->count();
        d->load_data();
        EXPECT_EQ(said(*d, before), 1) << lines_of(*d, before).join('\n').toStdString();
        expect_red(*d);
        before = d->log_list->count();
        upload(*d, 1);
        EXPECT_EQ(said(*d, before), 0) << lines_of(*d, before).join('\n').toStdString();
        EXPECT_EQ(d->progress_bar->text(), QStringLiteral("100%"));
        EXPECT_NE(d->progress_bar->palette().color(QPalette::Highlight), red);
        before = d->log_list->count();
        d->reload_usb_list();
        EXPECT_EQ(said(*d, before), 0);
        EXPECT_NE(d->progress_bar->palette().color(QPalette::Highlight), red);
    }
}

// Fault: a download that stored every measurement of this project's databases from a collector
// shared with another project ended red, "Measurements not downloaded: 1", the other project's
// measurement counted as left out. Now the bar is blue, and the line that counts it is not red.
TEST_F(LostDataTest, ADownloadFromACollectorSharedWithAnotherProjectEndsBlueSharedCollectorBarFault)
{
    for (const bool russian : {false, true}) {
        SCOPED_TRACE(russian ? "ru" : "en");
        const auto translation = translation_for(russian);
        ASSERT_TRUE(!translation || translation->loaded());
        ASSERT_TRUE(QDir(root).removeRecursively() && QDir().mkpath(root));
        // Another project's database with one measurement.
        collector::write_folder(root);
        const auto d = dialog();
        upload(*d, 0);
        d->reload_usb_list();
        const int before = d->log_list->count();
        d->load_data();
        const QStringList lines = lines_of(*d, before);
        EXPECT_TRUE(lines.contains(russian ? QStringLiteral("  1 измерение в базах данных, которых нет в этом проекте")
                                           : QStringLiteral("  1 measurement(s) in databases that this project does not hold")))
            << lines.join('\n').toStdString();
        EXPECT_EQ(d->progress_bar->text(), QStringLiteral("100%")) << lines.join('\n').toStdString();
        EXPECT_NE(d->progress_bar->palette().color(QPalette::Highlight), QColor(QStringLiteral("#b01c1c")));
    }
}

}  // namespace
}  // namespace tervalis::testing
