// How the collector window tells the end of an upload whose files are in place but whose list
// stays, and of one whose every move the system refuses.

#include "dialogs/pellixmanager.h"
#include "pellixmanager_testing.h"

#include "api/files/pellix/loader/loader.h"
#include "fixtures/controller.h"
#include "fixtures/pellix/collector.h"
#include "fixtures/pellix/progress.h"
#include "support/scriptedprompts.h"
#include "support/testing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tervalis::testing {
namespace {

using namespace pellix;

// Forwards to a ScriptedProgress, and calls on_label with each label first.
class LabelledProgress : public TransferProgress {
public:
    LabelledProgress(ScriptedProgress& to, const std::function<void(const QString&)>& on_label)
        : m_to(to), m_on_label(on_label)
    {
    }
    void set_value(int value) override { m_to.set_value(value); }
    void set_label(const QString& text) override
    {
        if (m_on_label)
            m_on_label(text);
        m_to.set_label(text);
    }
    void set_cancel_allowed(bool allowed) override { m_to.set_cancel_allowed(allowed); }
    bool cancel_asked() override { return m_to.cancel_asked(); }
    void keep_hidden() override { m_to.keep_hidden(); }

private:
    ScriptedProgress& m_to;
    std::function<void(const QString&)> m_on_label;
};

class UploadEndsTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        spec = add_branch(QStringLiteral("Plant"));
        ASSERT_TRUE(QDir().mkpath(root));
        collector::write_settings(root);
    }

    PellixManagerSeams seams()
    {
        PellixManagerSeams s = PellixManagerSeams::system();
        s.volumes = [this] { return QStringList{root}; };
        s.clock = [] { return QTime(9, 5, 3); };
        s.progress = [this](PellixManagerDialog&, const QString&) {
            return std::make_unique<LabelledProgress>(progress, on_label);
        };
        return s;
    }

    std::unique_ptr<PellixManagerDialog> dialog(PellixManagerSeams s) { return shown_dialog(std::move(s)); }

    // The lines said from line on, without their time, each with E before it where it is red.
    static QStringList lines_of(const PellixManagerDialog& d, int from = 0)
    {
        QStringList lines;
        for (int i = from; i < d.log_list->count(); ++i)
            lines.append((d.log_list->item(i)->foreground().style() != Qt::NoBrush ? QStringLiteral("E ")
                                                                                    : QStringLiteral("  ")) +
                         d.log_list->item(i)->text().mid(10));
        return lines;
    }

    std::map<QString, QByteArray> files() const { return files_in(root); }

    // What an upload stopped after its first move left, the collector measuring since on both sides
    // of it: its reading keeps it.
    void keep_a_stop()
    {
        const QString away = QDir(base.path()).filePath(QStringLiteral("away"));
        {
            PellixManagerSeams s = pulled_at_second_move(seams(), root, away);
            dialog(s)->upload_database();
        }
        ASSERT_TRUE(QDir().rename(away, root));
        collector::measure(root, {"MEASURES.DAT", "GLOBALS.DAT"});
    }

    QTemporaryDir base;
    QString root = QDir(base.path()).filePath(QStringLiteral("c"));
    ScriptedProgress progress;
    std::function<void(const QString&)> on_label;
    std::shared_ptr<BaseCaptureSpecification> spec;
};

// The upload's files in place, its list cannot be removed: the upload says so in red after it
// completed, and the reading right after it, the list removable again, says the upload had put its
// files in place and removes the list. The list's removal is refused as root is refused one: a
// directory takes the list's name, the list waiting aside until the collector is read again.
TEST_F(UploadEndsTest, AListLeftByACompletedUploadIsSaidInRedAndTheReadingAfterRemovesIt)
{
    const QString list = QDir(root).filePath(manifest_name());
    const QString aside = QDir(base.path()).filePath(QStringLiteral("list"));
    PellixManagerSeams s = seams();
    // Once the upload's copies and marks are gone.
    bool refused = false;
    s.writes.sync = [&](const QString& path) -> std::optional<SystemRefusal> {
        if (!refused && QFileInfo(list).isFile() &&
            QDir(root).entryList({"*.TVS", "*.TVR", "*.TVA"}, QDir::Files).isEmpty()) {
            refused = true;
            EXPECT_TRUE(QFile::rename(list, aside));
            EXPECT_TRUE(QDir().mkpath(QDir(list).filePath(QStringLiteral("held"))));
        }
        return sync_folder(path);
    };
    on_label = [&](const QString& label) {
        if (label == QStringLiteral("Reading the collector again") && QFileInfo(list).isDir()) {
            EXPECT_TRUE(QDir(list).removeRecursively());
            EXPECT_TRUE(QFile::rename(aside, list));
        }
    };
    const auto d = dialog(s);
    const int before = d->log_list->count();
    d->upload_database();
    const QStringList lines = lines_of(*d, before);
    const std::string said = lines.join('\n').toStdString();
    const qsizetype completed = lines.indexOf(QStringLiteral("  Database upload completed"));
    ASSERT_GE(completed, 0) << said;
    ASSERT_EQ(lines.size(), completed + 4) << said;
    EXPECT_EQ(lines[completed + 1], "E The files are in place on the collector, but " + manifest_name() + " left on " +
                                        root + " cannot be removed: Is a directory; reading the collector again "
                                               "removes it");
    EXPECT_EQ(lines[completed + 2], "  The upload to " + root +
                                        " had put its 8 files in place: its list of files, left on the collector, "
                                        "is removed");
    EXPECT_EQ(lines[completed + 3], "  Device loaded Pellix2 (" + root + ")");
    EXPECT_FALSE(QFileInfo::exists(list));
    EXPECT_EQ(QDir(root).entryList({"*.TVS", "*.TVR", "*.TVA", "*.TVN"}, QDir::Files), QStringList());
    EXPECT_TRUE(spec->is_locked());
    EXPECT_EQ(d->progress_bar->text(), QStringLiteral("100%"));

    // Read again, there is nothing more to say, and nothing of the upload is left.
    const int after = d->log_list->count();
    d->device_widget->reload_button->click();
    EXPECT_EQ(lines_of(*d, after).filter(QStringLiteral("upload")), QStringList());
    EXPECT_EQ(QDir(root).entryList({"*.TV?"}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

// Once an upload whose every move the system refused replaced nothing, yet its last line was the
// red advice to connect the collector again before using it. On a plain collector, and over a kept
// stop (whose new list cannot take the stop's list's place), in either language: the collector's
// files are as they were and said so, the bar ends red, and nothing tells the engineer to connect
// the collector, which is still connected, again.
TEST_F(UploadEndsTest, AnUploadWhoseEveryMoveIsRefusedSaysTheFilesAreAsTheyWereAndEndsRedWithoutConnectAgain)
{
    qunsetenv("LANGUAGE");
    for (const bool over_stop : {false, true}) {
        for (const bool russian : {false, true}) {
            SCOPED_TRACE(::testing::Message() << (over_stop ? "over a kept stop" : "plain") << (russian ? " ru" : " en"));
            ASSERT_TRUE(QDir(root).removeRecursively() && QDir().mkpath(root));
            collector::write_settings(root);
            if (over_stop)
                keep_a_stop();
            std::optional<RussianTranslation> translation;
            if (russian) {
                translation.emplace();
                ASSERT_TRUE(translation->loaded());
            }
            const auto left = files();
            ScopedPrompts prompts;
            prompts->answer_button(QMessageBox::Yes);
            PellixManagerSeams s = seams();
            s.writes.move = [](const QString&, const QString&) -> std::optional<SystemRefusal> {
                return SystemRefusal(EIO);
            };
            const auto d = dialog(s);
            const int before = d->log_list->count();
            d->upload_database();
            EXPECT_EQ(prompts->count(ScriptedPrompts::Kind::QUESTION), over_stop ? 1 : 0) << "asked over the stop";
            const QStringList lines = lines_of(*d, before);
            const std::string said = lines.join('\n').toStdString();
            const auto words = [&](const char* english, const char* in_russian) {
                return russian ? QString::fromUtf8(in_russian) : QString::fromUtf8(english);
            };
            EXPECT_TRUE(lines.contains(words("E Database upload failed: the collector's files are as they were",
                                             "E Ошибка загрузки базы данных: файлы прибора остались прежними")))
                << said;
            // The cause in red, once.
            const QStringList cause = lines.filter(words(": Input/output error", ": Ошибка ввода/вывода"));
            ASSERT_EQ(cause.size(), 1) << said;
            EXPECT_TRUE(cause[0].startsWith(QStringLiteral("E "))) << said;
            for (const char* never : {"Connect", "Подключите", "Prepared for the collector", "Подготовлено для прибора"})
                EXPECT_TRUE(lines.filter(QString::fromUtf8(never)).isEmpty()) << never << "\n" << said;
            // The collector read again, its end shown by the bar, in red.
            ASSERT_FALSE(lines.isEmpty());
            EXPECT_EQ(lines.last(), words("  Device loaded Pellix2 (", "  Прибор загружен Pellix2 (") + root + ")")
                << said;
            const QString bar = d->progress_bar->text();
            if (over_stop) {
                EXPECT_EQ(bar, words("Upload stopped: neither finished nor undone",
                                     "Загрузка прервана: не завершена и не отменена"));
            } else {
                EXPECT_EQ(bar, words("Upload failed: nothing of it was written to the collector",
                                     "Загрузка не удалась: в прибор из неё ничего не записано"));
            }
            EXPECT_EQ(d->progress_bar->palette().color(QPalette::Highlight), QColor(QStringLiteral("#b01c1c")));
            EXPECT_FALSE(spec->is_locked());
            EXPECT_EQ(files(), left);
        }
    }
}

// Fault: a reading that finished a stopped upload but could not remove its plan (one I/O error)
// said "finished" in black under a blue bar, log.txt alone telling that the plan stayed; once the
// collector then measured, every reading said in red that its files changed other than by that
// reading. The window says the plan stays, in red under a red bar; the next reading, after the
// collector's writes, says the upload finished, the writes kept and the plan removed, under a full
// blue bar.
TEST_F(UploadEndsTest, APlanTheReadingCannotRemoveIsSaidAndTheNextReadingEndsItOverTheCollectorsWritesPlanLeftFault)
{
    for (const bool russian : {false, true}) {
        SCOPED_TRACE(russian ? "ru" : "en");
        const auto translation = translation_for(russian);
        ASSERT_TRUE(!translation || translation->loaded());
        ASSERT_TRUE(QDir(root).removeRecursively() && QDir().mkpath(root));
        collector::write_settings(root);
        // The upload stopped after its first move: the volume pulled.
        const QString away = QDir(base.path()).filePath(QStringLiteral("away"));
        {
            PellixManagerSeams s = pulled_at_second_move(seams(), root, away);
            dialog(s)->upload_database();
        }
        ASSERT_TRUE(QDir().rename(away, root));
        // Once the list is gone, something the system cannot remove as a file takes the plan's name.
        const QString plan = QDir(root).filePath(QStringLiteral("TVPLAN.TVM"));
        QByteArray held;
        PellixManagerSeams s = seams();
        s.writes.sync = [&](const QString& path) -> std::optional<SystemRefusal> {
            if (held.isEmpty() && QFileInfo(plan).isFile() &&
                !QFileInfo::exists(QDir(root).filePath(QStringLiteral("TVUPLOAD.TVM")))) {
                QFile file(plan);
                EXPECT_TRUE(file.open(QIODevice::ReadOnly));
                held = file.readAll();
                file.close();
                EXPECT_TRUE(QFile::remove(plan));
                EXPECT_TRUE(QDir().mkpath(QDir(plan).filePath(QStringLiteral("held"))));
            }
            return sync_folder(path);
        };
        const auto d = dialog(s);
        ASSERT_FALSE(held.isEmpty());
        const QString finished = russian ? "Прерванная загрузка на " + root + " завершена: 8 файлов на месте"
                                         : "The upload stopped on " + root + " was finished: its 8 files are in place";
        const QString stays = russian ? QStringLiteral("План чтения TVPLAN.TVM не удаётся удалить из прибора: ")
                                      : QStringLiteral("The reading's plan TVPLAN.TVM cannot be removed from the "
                                                       "collector: ");
        const QString again = russian ? QStringLiteral("; повторное чтение прибора удалит его")
                                      : QStringLiteral("; reading the collector again removes it");
        QStringList lines = lines_of(*d);
        EXPECT_EQ(lines.filter("E " + finished + ". " + stays).size(), 1) << lines.join('\n').toStdString();
        EXPECT_EQ(lines.filter(again).size(), 1) << lines.join('\n').toStdString();
        EXPECT_EQ(d->progress_bar->text(), russian ? QStringLiteral("Прочитайте прибор снова: чтение оставило в нём "
                                                                    "свой файл")
                                                   : QStringLiteral("Read the collector again: its reading left a "
                                                                    "file there"));
        // The refusal was once; then the collector measures.
        ASSERT_TRUE(QDir(plan).removeRecursively());
        collector::write_file(root, QStringLiteral("TVPLAN.TVM"), held);
        const collector::Measured measured = collector::measure(root, {"MEASURES.DAT", "GLOBALS.DAT"});
        const int before = d->log_list->count();
        d->reload_usb_list();
        lines = lines_of(*d, before);
        const QString kept =
            russian ? QStringLiteral(". То, что прибор с тех пор записал в GLOBALS.DAT, MEASURES.DAT, сохранено в том "
                                     "виде, в каком он это записал. План TVPLAN.TVM, оставленный в приборе прежним "
                                     "чтением, удалён")
                    : QStringLiteral(". What the collector wrote since into GLOBALS.DAT, MEASURES.DAT is kept as it "
                                     "wrote it. The plan TVPLAN.TVM that an earlier reading left on the collector is "
                                     "removed");
        // Its locks the first reading took, which the plan alone does not tell.
        const QString locks =
            russian ? QStringLiteral("; если записанные ею задания на измерение не заблокированы в проекте, "
                                     "повторная загрузка её базы данных заблокирует их")
                    : QStringLiteral("; if the capture specifications it wrote are not locked in the project, "
                                     "uploading its database again locks them");
        EXPECT_TRUE(lines.contains("  " + finished + locks + kept)) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.filter(QStringLiteral("E ")).isEmpty()) << lines.join('\n').toStdString();
        EXPECT_EQ(d->progress_bar->text(), QStringLiteral("100%"));
        const std::map<QString, QByteArray> now = files();
        for (const auto& [name, bytes] : measured.files)
            EXPECT_EQ(now.at(name), bytes) << name.toStdString();
        EXPECT_FALSE(now.count(QStringLiteral("TVPLAN.TVM")));
    }
}

// Fault: a reading's plan that does not read was refused with "…then upload its database again…",
// naming none, though the upload list beside it names the database. The advice names it from the
// list.
TEST_F(UploadEndsTest, AnUnreadablePlanBesideAListIsAdvisedByTheDatabaseTheListNamesUnnamedPlanFault)
{
    for (const bool russian : {false, true}) {
        SCOPED_TRACE(russian ? "ru" : "en");
        const auto translation = translation_for(russian);
        ASSERT_TRUE(!translation || translation->loaded());
        ASSERT_TRUE(QDir(root).removeRecursively() && QDir().mkpath(root));
        collector::write_settings(root);
        // The upload stopped after its first move, its list beside; then a plan cut to its head.
        const QString away = QDir(base.path()).filePath(QStringLiteral("away"));
        {
            PellixManagerSeams s = pulled_at_second_move(seams(), root, away);
            dialog(s)->upload_database();
        }
        ASSERT_TRUE(QDir().rename(away, root));
        ASSERT_TRUE(files().count(QStringLiteral("TVUPLOAD.TVM")));
        collector::write_file(root, QStringLiteral("TVPLAN.TVM"), "TERVALIS READING PLAN 1\n");
        const auto d = dialog(seams());
        const QStringList lines = lines_of(*d);
        const QString advice =
            russian ? QStringLiteral("затем снова загрузите в прибор базу данных Plant, прежде чем пользоваться им")
                    : QStringLiteral("then upload the database Plant again before using the collector");
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^E .*TVPLAN\\.TVM.*") +
                                                  QRegularExpression::escape(advice)))
                      .size(),
                  1)
            << lines.join('\n').toStdString();
    }
}

}  // namespace
}  // namespace tervalis::testing
