/*
 * Checks the program's prompts from the text helpers that prepare file filters, through the
 * scripted prompts other tests rely on, to the real Qt dialogs. A modal dialog blocks its caller,
 * so a timer started beforehand inspects it from inside its own event loop and then rejects it.
 * The file dialog tests build a folder under the test home, wait for the dialog to list it and
 * then measure or read its tree. Those that change the default locale, which the whole process
 * shares, set it back to C as their last step. The failure tests pass exceptions to the warning
 * and read what the scripted prompts recorded.
 */
#include "controls/project.h"
#include "fixtures/controller.h"
#include "h5/error.h"
#include "support/scriptedprompts.h"
#include "support/testing.h"
#include "widgets/prompts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QTreeView>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>

namespace tervalis {
namespace {

TEST(FileFilters, BecomeQtForm)
{
    struct Case {
        QStringList filters;
        QString expected;
    };
    // Qt separates patterns by blanks and filters by two semicolons. A single semicolon, with or
    // without a blank after it, becomes one blank, while a ;; already inside an entry must survive
    // as a separator.
    const std::vector<Case> cases = {
        {{QStringLiteral("Tervalis project (*.tvp)")}, QStringLiteral("Tervalis project (*.tvp)")},
        {{QStringLiteral("Pictures (*.png;*.jpg; *.bmp)")}, QStringLiteral("Pictures (*.png *.jpg *.bmp)")},
        {{QStringLiteral("A (*.a)"), QStringLiteral("All files (*)")}, QStringLiteral("A (*.a);;All files (*)")},
        {{QStringLiteral("A (*.a);;B (*.b *.c)")}, QStringLiteral("A (*.a);;B (*.b *.c)")},
        {{}, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(file_filters(c.filters), c.expected) << c.filters.join(QStringLiteral("|")).toStdString();
}

TEST(FilterSuffix, IsTheFirstPatternsExtension)
{
    // The blank before the parenthesis is optional. A suffix comes back only where the first
    // pattern ends in a literal extension: *.tvp.* ends in a wildcard, so it gives none, like *
    // and a filter with no patterns.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("Project file(*.tvp)"), QStringLiteral("tvp")},
        {QStringLiteral("Word (*.docx)"), QStringLiteral("docx")},
        {QStringLiteral("Pictures (*.png *.jpg)"), QStringLiteral("png")},
        {QStringLiteral("Pictures (*.png;*.jpg)"), QStringLiteral("png")},
        {QStringLiteral("All files (*)"), QString()},
        {QStringLiteral("Backups (*.tvp.*)"), QString()},
        {QStringLiteral("No patterns"), QString()},
    };
    for (const auto& [filter, suffix] : cases)
        EXPECT_EQ(filter_suffix(filter), suffix) << filter.toStdString();
}

TEST(ScriptedPrompts, AnswersFromItsQueueAndRecords)
{
    // While this object is in scope, prompts() leads to the scripted prompts, so no dialog opens
    // and nothing waits for a user.
    testing::ScopedPrompts scripted;
    // Answers have to be queued before the calls that use them.
    scripted->answer_button(QMessageBox::Yes);
    scripted->answer_text(QStringLiteral("/tmp/a.tvp"));

    // The default button is No, so a Yes can only have come from the queue.
    EXPECT_EQ(prompts().question(nullptr, QStringLiteral("T"), QStringLiteral("Sure?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No),
              QMessageBox::Yes);
    EXPECT_EQ(prompts().save_file(nullptr, QStringLiteral("Save"), QStringLiteral("/tmp"),
                                  {QStringLiteral("P (*.tvp)")}),
              QStringLiteral("/tmp/a.tvp"));
    // An empty queue answers as a person cancelling would.
    EXPECT_EQ(prompts().question(nullptr, QStringLiteral("T"), QStringLiteral("Again?"),
                                 QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Yes),
              QMessageBox::Cancel);
    // For a text prompt, cancelling is an empty optional, which a caller can tell from an empty
    // text.
    EXPECT_FALSE(prompts().text_input(nullptr, QStringLiteral("T"), QStringLiteral("Name")).has_value());
    prompts().warning(nullptr, QStringLiteral("W"), QStringLiteral("Bad"), QStringLiteral("why"));

    // Two questions, one save, one text input and one warning. Prompts answered by an empty queue
    // and the warning, which needs no answer, are recorded too.
    ASSERT_EQ(scripted->asked.size(), 5u);
    // What the detail holds depends on the kind of prompt: the filter for a file chooser, the
    // detailed text for a warning.
    EXPECT_EQ(scripted->asked[1].detail, QStringLiteral("P (*.tvp)"));
    EXPECT_EQ(scripted->asked[4].detail, QStringLiteral("why"));
    EXPECT_EQ(scripted->count(testing::ScriptedPrompts::Kind::QUESTION), 2);
}

// Runs `open`, which shows a modal dialog of the Qt prompts, and `inspect` on that dialog once it
// is shown; then the dialog is closed as by Escape.
template <typename Dialog>
void inspect_modal(const std::function<void()>& open, const std::function<void(Dialog&)>& inspect)
{
    // Set before inspect runs, because inspect may itself run the event loop while it waits, and
    // the inspection must not start a second time inside the first.
    bool seen = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // An early tick can find no modal widget, or one not visible yet. The timer repeats, so
        // such a tick just leaves the work to the next.
        if (dialog == nullptr || seen || !dialog->isVisible())
            return;
        seen = true;
        timer.stop();
        inspect(*dialog);
        // Reached even when an ASSERT in inspect fails, since that returns from inspect alone.
        // Without the reject, open() would go on waiting for a user.
        dialog->reject();
    });
    // Started before open(), which does not return until the dialog is closed. The ticks are
    // delivered by the dialog's own event loop.
    timer.start(20);
    open();
    // Catches an open() that returned without showing a dialog of the expected type, in which case
    // none of the checks in inspect would have run.
    EXPECT_TRUE(seen);
}

// Fault: the file dialog cut its size, type and date columns ("27 Dec...:24:58").
TEST(QtPrompts, TheFileDialogsShowTheirColumnsWhole)
{
    const QString folder = testing::test_home() + QStringLiteral("/chooser");
    // The long folder name makes the name column compete with the others for width.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/measurements of the north plant")));
    QFile file(folder + QStringLiteral("/plant.tvp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(5000, 'x'));
    file.close();
    const auto check = [&](QFileDialog& dialog) {
        auto* model = dialog.findChild<QFileSystemModel*>();
        auto* tree = dialog.findChild<QTreeView*>();
        ASSERT_NE(model, nullptr);
        ASSERT_NE(tree, nullptr);
        // The file system model reads a folder in the background, so right after the dialog is
        // shown its rows may still be missing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(model->index(folder)) > 0; }));
        // Keeps the event loop running a little longer, so that column fitting set off by the new
        // rows can finish before the widths are measured.
        QTest::qWait(50);
        // QTreeView makes sizeHintForColumn protected, while its base class has it public, so the
        // call goes through a base pointer.
        const QAbstractItemView* view = tree;
        const QHeaderView* header = tree->header();
        // Starts at 1 because the name column may be narrower than its longest entry. It is the
        // one that gives way.
        for (int column = 1; column < header->count(); ++column) {
            SCOPED_TRACE(column);
            EXPECT_GE(header->sectionSize(column), view->sizeHintForColumn(column));
            // The column's title must fit as well as its entries.
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column));
        }
        // Together the columns must not exceed the visible width, so widening them cannot pass by
        // pushing the last one out of sight.
        EXPECT_LE(header->length(), tree->viewport()->width());
    };
    QtPrompts qt;
    struct Case {
        const char* what;
        std::function<void()> open;
    };
    const std::vector<Case> cases = {
        {"open", [&] { qt.open_file(nullptr, QString(), folder, {QStringLiteral("Project (*.tvp)")}, nullptr); }},
        {"open several", [&] { qt.open_files(nullptr, QString(), folder, {QStringLiteral("Project (*.tvp)")}); }},
        {"save", [&] { qt.save_file(nullptr, QString(), folder, {QStringLiteral("Project (*.tvp)")}, nullptr); }},
        {"folder", [&] { qt.folder(nullptr, QString(), folder); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inspect_modal<QFileDialog>(c.open, check);
    }
}

// Fault: the type column was fitted to the entries a folder showed as it was read, and cut those a
// filter chosen then showed ("Текс…мент" for "Текстовый документ", "Any files (*)" chosen after the
// project filter). It is fitted again as entries come.
TEST(QtPrompts, TheFileDialogsTypeColumnFitsTheEntriesAnotherFilterShows)
{
    const QString folder = testing::test_home() + QStringLiteral("/typed");
    ASSERT_TRUE(QDir().mkpath(folder));
    // One file matches the project filter and all six match the other, so changing the filter
    // brings in five types that were not there when the columns were first fitted. The files stay
    // empty, since their names are enough to tell the types apart.
    for (const char* name : {"plant.tvp", "notes.txt", "picture.png", "report.docx", "sheet.xlsx", "page.html"}) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QStringList filters{QStringLiteral("Project (*.tvp)"), QStringLiteral("Any files (*)")};
    QtPrompts qt;
    // The wording of a type, and with it the width needed, can differ between languages.
    for (const char* locale : {"ru_RU", "en_US"}) {
        SCOPED_TRACE(locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        const auto check = [&](QFileDialog& dialog) {
            auto* tree = dialog.findChild<QTreeView*>();
            ASSERT_NE(tree, nullptr);
            // Rows are counted in the tree's own model below its root index, so the count is of
            // what the current filter leaves in view.
            const QAbstractItemModel* shown = tree->model();
            // True once exactly this many rows are listed and each has its type text in column 2.
            // Waiting for the count alone could measure rows whose type is still blank.
            const auto typed = [&](int rows) {
                if (shown->rowCount(tree->rootIndex()) != rows)
                    return false;
                for (int r = 0; r < rows; ++r)
                    if (shown->index(r, 2, tree->rootIndex()).data().toString().isEmpty())
                        return false;
                return true;
            };
            ASSERT_TRUE(QTest::qWaitFor([&] { return typed(1); }));
            QTest::qWait(50);
            // The filter is changed in the open dialog, after the first fitting, because a width
            // kept from the single project file is what has to be ruled out.
            dialog.selectNameFilter(filters[1]);
            ASSERT_TRUE(QTest::qWaitFor([&] { return typed(6); }));
            QTest::qWait(50);
            const QAbstractItemView* view = tree;
            const QHeaderView* header = tree->header();
            QStringList types;
            for (int r = 0; r < shown->rowCount(tree->rootIndex()); ++r)
                types << shown->index(r, 2, tree->rootIndex()).data().toString();
            // The types are printed on failure, since they depend on the platform's type database.
            EXPECT_GE(header->sectionSize(2), view->sizeHintForColumn(2)) << types.join(", ").toStdString();
            EXPECT_LE(header->length(), tree->viewport()->width());
        };
        inspect_modal<QFileDialog>([&] { qt.open_file(nullptr, QString(), folder, filters, nullptr); }, check);
        inspect_modal<QFileDialog>([&] { qt.save_file(nullptr, QString(), folder, filters, nullptr); }, check);
    }
    QLocale::setDefault(QLocale::c());
}

// Fault: the report dialog's "Change" opened its chooser with an empty name, not the one it
// suggested. A saving chooser given a path to a file not there yet starts in its folder with its
// name filled in; one given a folder, with no name.
TEST(QtPrompts, ASavingChooserGivenAFilesPathFillsInItsName)
{
    const QString folder = testing::test_home() + QStringLiteral("/suggested");
    // A folder whose name ends like a report's. It shows that what exists on disk decides, not the
    // suffix.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub.docx")));
    QtPrompts qt;
    // The first start does not exist, so it splits into its folder and a suggested name. The other
    // two are existing folders, so the chooser opens inside them and leaves the name empty.
    const struct {
        QString start;
        QString folder;
        QString name;
    } cases[] = {
        {folder + QStringLiteral("/report_250307_090502.docx"), folder, QStringLiteral("report_250307_090502.docx")},
        {folder, folder, QString()},
        {folder + QStringLiteral("/sub.docx"), folder + QStringLiteral("/sub.docx"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start.toStdString());
        inspect_modal<QFileDialog>(
            [&] { qt.save_file(nullptr, QString(), c.start, {QStringLiteral("Report (*.docx)")}, nullptr); },
            [&](QFileDialog& dialog) {
                EXPECT_EQ(dialog.directory().absolutePath(), c.folder);
                // Qt's own file dialog gives its name field this object name. A native dialog
                // would have no such child to find.
                auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                EXPECT_EQ(name->text(), c.name);
            });
    }
}

// Fault: in the Russian interface the file dialogs wrote their dates and sizes in English
// ("30 Dec 2026 09:00:28", "4.88 KiB"): Qt's file model takes the system's locale. They are Qt's
// own dialogs, written in the program's default locale, the interface language's. Fault: below a
// kilobyte they wrote one word for every count ("200 байты", "1 bytes"); bytes are counted in the
// language's plural forms.
TEST(QtPrompts, TheFileDialogsWriteDatesAndSizesInTheInterfacesLanguage)
{
    const QString folder = testing::test_home() + QStringLiteral("/dated");
    ASSERT_TRUE(QDir().mkpath(folder));
    // A day above 12 cannot be mistaken for a month, so a wrong order of the two shows up in the
    // text.
    const QDateTime written(QDate(2026, 12, 30), QTime(9, 0, 28));
    // The counts cover the Russian plural forms: 1 takes the singular, 22 and 1023 the form for
    // few, 0 and 200 the form for many. 1023 is also the last size written in bytes, and 5000 /
    // 1024 gives 4.88.
    for (const auto& [name, size] : {std::pair{"plant.tvp", 5000}, std::pair{"b0", 0}, std::pair{"b1", 1},
                                     std::pair{"b22", 22}, std::pair{"b200", 200}, std::pair{"b1023", 1023}}) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        // Data still in QFile's buffer would be written at closing and would replace the
        // modification time set next.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    // The expected texts of one language: sizes by file name, and the one date that all the files
    // share.
    const struct {
        const char* locale;
        std::map<QString, QString> sizes;
        const char* date;
    } cases[] = {{"ru_RU",
                  {{"plant.tvp", "4,88 кБ"}, {"b0", "0 байт"}, {"b1", "1 байт"}, {"b22", "22 байта"},
                   {"b200", "200 байт"}, {"b1023", "1023 байта"}},
                  "30.12.26 09:00:28"},
                 {"en_US",
                  {{"plant.tvp", "4.88 kB"}, {"b0", "0 bytes"}, {"b1", "1 byte"}, {"b22", "22 bytes"},
                   {"b200", "200 bytes"}, {"b1023", "1023 bytes"}},
                  "2026-12-30 09:00:28"}};
    QtPrompts qt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // Lives until the end of this pass, so it covers both dialogs. The translation supplies
        // the words with their plural forms, which is why English needs one too, for "1 byte"
        // beside "0 bytes". The default locale set below supplies the decimal sign and the date
        // format.
        const testing::Translation translation(QString::fromLatin1(c.locale));
        ASSERT_TRUE(translation.loaded());
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        const auto check = [&](QFileDialog& dialog) {
            // The rest of the check reads the tree of Qt's own dialog, which a native one does not
            // have.
            EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
            auto* tree = dialog.findChild<QTreeView*>();
            ASSERT_NE(tree, nullptr);
            const QAbstractItemModel* shown = tree->model();
            // Finds a file by its displayed name, or gives -1. The row is looked up anew each time
            // because rows can move while the folder is still being read.
            const auto row = [&](const QString& file) {
                for (int r = 0; r < shown->rowCount(tree->rootIndex()); ++r)
                    if (shown->index(r, 0, tree->rootIndex()).data().toString() == file)
                        return r;
                return -1;
            };
            ASSERT_TRUE(QTest::qWaitFor([&] { return row(QStringLiteral("b1023")) >= 0 && row("plant.tvp") >= 0; }));
            for (const auto& [file, size] : c.sizes) {
                ASSERT_GE(row(file), 0) << file.toStdString();
                // Size and date are read from columns 1 and 3 of the row whose column 0 holds the
                // name.
                const QModelIndex name = shown->index(row(file), 0, tree->rootIndex());
                EXPECT_EQ(name.siblingAtColumn(1).data().toString(), size);
                EXPECT_EQ(name.siblingAtColumn(3).data().toString(), QString::fromUtf8(c.date));
            }
        };
        const QStringList filters{QStringLiteral("Project (*.tvp)"), QStringLiteral("All files (*)")};
        // Passed by pointer as the filter to start with. Under the project filter the files
        // without a suffix would not be listed, and the wait for b1023 would time out.
        QString every = filters[1];
        inspect_modal<QFileDialog>([&] { qt.save_file(nullptr, QString(), folder, filters, &every); }, check);
        inspect_modal<QFileDialog>([&] { qt.open_file(nullptr, QString(), folder, filters, &every); }, check);
    }
    QLocale::setDefault(QLocale::c());
}

// Fault: the delete confirmation opened 266 pixels wide and cut its own title in the title bar.
TEST(QtPrompts, AMessageBoxIsWideEnoughForItsTitle)
{
    const QString title = QStringLiteral("Удаление объектов структуры");
    const auto check = [&](QMessageBox& box) {
        // Measured in the bold font of Qt's own subwindow title bars, since a font narrower than
        // the one the title is drawn in would let a cut title pass.
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        // The title beside the window's icon and three buttons.
        const int bar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
        // The icon and the buttons are each counted as a square as high as the bar. With a bar of
        // 24 pixels, for example, the box must be 96 pixels wider than the title.
        EXPECT_GE(box.width(), QFontMetrics(font).horizontalAdvance(title) + 4 * bar) << box.width();
    };
    QtPrompts qt;
    inspect_modal<QMessageBox>(
        [&] {
            qt.question(nullptr, title, QStringLiteral("Удалить выбранные объекты?"), QMessageBox::Yes | QMessageBox::No,
                        QMessageBox::No, QMessageBox::Question, QString());
        },
        check);
    // The text is a single short word, so the width has to come from the title and not from the
    // message.
    inspect_modal<QMessageBox>([&] { qt.warning(nullptr, title, QStringLiteral("Нет"), QStringLiteral("detail")); },
                               check);
}

// The lines a message box's word-wrapped label lays each paragraph of its text out in, the
// zero-width marks dropped.
QList<QStringList> label_lines(const QLabel& label)
{
    // Holds one entry per paragraph, an empty paragraph included, so an index here is the
    // paragraph's position in the text.
    QList<QStringList> out;
    const int width = label.contentsRect().width();
    for (const QString& paragraph : label.text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, label.font());
        QTextOption option;
        // Breaks only between words. A run with no place to break stays on one line, even one
        // wider than the label, so callers have to check the widths themselves.
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList lines;
        // A line takes in as much text as its width allows, so the width must be set before its
        // length is read and before the next line is created.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            QString shown = paragraph.mid(line.textStart(), line.textLength());
            // U+200B allows a break where it stands and U+2060 forbids one. Both have done their
            // work once the lines are laid out, and left in they would spoil a comparison with the
            // plain path.
            shown.remove(QChar(0x200B));
            shown.remove(QChar(0x2060));
            lines << shown.trimmed();
        }
        layout.endLayout();
        out << lines;
    }
    return out;
}

// Fault: the rescue question broke the project's path after its first "/" onto a new line. A path
// has a line of its own: it stays whole where it fits, and a longer one breaks only after its
// separators, never at a blank or a hyphen of a folder's name.
TEST(QtPrompts, APathInAMessageKeepsItsLineWhereItFitsAndBreaksOnlyAtItsSeparators)
{
    // The names hold blanks, hyphens and parentheses, where ordinary word wrapping could break the
    // path.
    const QString folders = QStringLiteral("/media/engineer/USB-stick (old)/Проекты завода/Северная площадка/"
                                           "Насосная станция 2/Замеры вибрации 2024-03/");
    // The long path repeats the folders, so that it cannot fit on one line of the box and has to
    // break.
    const struct {
        const char* name;
        QString path;
        bool one_line;
    } cases[] = {
        {"short", QStringLiteral("/tmp/words_hand/mnt/plant.tvp"), true},
        {"long", folders + folders + QStringLiteral("plant-north.tvp"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The line breaks on both sides of the path make it a paragraph of its own, which is how
        // it can be found by its index below.
        const QString text = QStringLiteral("The last changes could not be saved to the project file:\n") +
                             path_line(c.path) + QStringLiteral("\n\nSave the project as it is now, with every change "
                                                               "not saved yet, to a file of your choice and go on there?");
        QtPrompts qt;
        inspect_modal<QMessageBox>(
            [&] {
                qt.question(nullptr, QString(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                            QMessageBox::Warning, QString());
            },
            [&](QMessageBox& box) {
                // The object name Qt gives to the label that holds a message box's main text.
                const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                ASSERT_NE(label, nullptr);
                // The sentence, the path, a blank line, the offer.
                const QList<QStringList> paragraphs = label_lines(*label);
                // Also shows that the path brings no line break of its own, which would add a
                // paragraph and shift the indexes.
                ASSERT_EQ(paragraphs.size(), 4);
                const QStringList path_lines = paragraphs[1];
                // A blank of a name is shown as a no-break space.
                EXPECT_EQ(path_lines.join(QString()).replace(QChar(0x00A0), QLatin1Char(' ')), c.path);
                if (c.one_line)
                    EXPECT_EQ(path_lines.size(), 1) << path_lines.join(QLatin1Char('|')).toStdString();
                else
                    EXPECT_GT(path_lines.size(), 1);
                // The last line is left out because it ends with the file's name and not with a
                // separator.
                for (qsizetype i = 0; i + 1 < path_lines.size(); ++i)
                    EXPECT_TRUE(path_lines[i].endsWith(QLatin1Char('/'))) << path_lines[i].toStdString();
                // Without this, a path that could not break would pass the checks above while
                // running past the edge of the label.
                for (const QString& line : path_lines)
                    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(line), label->contentsRect().width())
                        << line.toStdString();
            });
    }
}

// The controller fixture provides the project's path(). warn_failure is given only a parent, a
// title and the exception, yet its texts must name that path.
class FailureWarning : public testing::ControllerTest {};

// The details once held the file layer's own English first line, and the line our file driver
// put into the library's stack, both in the Russian interface too: the library's lines stay.
TEST_F(FailureWarning, SaysAFileThatCannotBeWrittenInWordsAndKeepsTheLibrarysLinesForTheDetails)
{
    // Messages show the path with the platform's own separators, which are backslashes on Windows.
    const QString path = QDir::toNativeSeparators(this->path());
    const std::string library = "  H5Fflush(): unable to flush [File accessibility] (H5F.c:534)";
    // Three kinds of line in one message: a summary in English, the library's line and the
    // driver's line. Of these only the library's may reach the details, unchanged down to its
    // leading blanks.
    const std::string stack = "cannot write \"f\" to disk\n" + library +
                              "\n  flush(): cannot write \"f\": No space left on device [Virtual File Layer: Write "
                              "failed] (../src/h5/driver.cpp:46)";
    struct Case {
        const char* what;
        std::function<void()> fail;
        QString text;
        QString detail;
    };
    // For a failed write the error number selects the sentence: ENOSPC, EPERM and EROFS have their
    // own, and another one such as EIO falls back to the system's description. Any other error
    // shows its first line, and its whole text goes to the details only if there is more: "No such
    // set\nat index 3" fills them, "No such set" leaves them empty.
    const std::vector<Case> cases = {
        {"full disk", [&] { throw h5::WriteError(stack, ENOSPC); },
         QStringLiteral("The project's disk is full (%1)").arg(path), QString::fromStdString(library)},
        {"immutable file", [&] { throw h5::WriteError(stack, EPERM); },
         QStringLiteral("The project file %1 cannot be written: permission denied").arg(path),
         QString::fromStdString(library)},
        {"read-only volume", [&] { throw h5::WriteError(stack, EROFS); },
         QStringLiteral("The project file %1 is on a read-only volume").arg(path), QString::fromStdString(library)},
        {"other refused write", [&] { throw h5::WriteError(stack, EIO); },
         QStringLiteral("The project file %1 could not be written: %2")
             .arg(path, QString::fromLocal8Bit(std::strerror(EIO))),
         QString::fromStdString(library)},
        {"file gone", [&] { throw h5::FileGoneError(std::string("cannot write: gone")); },
         QStringLiteral("The project file %1 was removed or replaced while open").arg(path), QString()},
        {"other, two lines", [] { throw Error(QStringLiteral("No such set\nat index 3")); },
         QStringLiteral("No such set"), QStringLiteral("No such set\nat index 3")},
        {"other, one line", [] { throw Error(QStringLiteral("No such set")); }, QStringLiteral("No such set"),
         QString()},
    };
    for (const Case& c : cases) {
        // New for each case, so that the record holds this case's warning and nothing earlier.
        testing::ScopedPrompts scripted;
        try {
            // The exception is really thrown and caught as std::exception, as a caller would have
            // it, so warn_failure must find out the concrete type by itself.
            c.fail();
        } catch (const std::exception& e) {
            warn_failure(nullptr, QStringLiteral("Deletion error"), e);
        }
        // Stops the test if the count is wrong, since reading asked[0] of an empty record would be
        // invalid.
        ASSERT_EQ(scripted->asked.size(), 1u) << c.what;
        EXPECT_EQ(scripted->asked[0].kind, testing::ScriptedPrompts::Kind::WARNING) << c.what;
        EXPECT_EQ(scripted->asked[0].title, QStringLiteral("Deletion error")) << c.what;
        EXPECT_EQ(scripted->asked[0].text, c.text) << c.what;
        EXPECT_EQ(scripted->asked[0].detail, c.detail) << c.what;
    }
}

TEST_F(FailureWarning, IsInRussianInTheRussianInterface)
{
    const testing::RussianTranslation russian;
    // Where the translation cannot be loaded, the text would stay English and the comparison would
    // say nothing about the warning, so the test is skipped.
    if (!russian.loaded())
        GTEST_SKIP() << "No Russian translation";
    testing::ScopedPrompts scripted;
    warn_failure(nullptr, QString(), h5::WriteError("cannot write", ENOSPC));
    ASSERT_EQ(scripted->asked.size(), 1u);
    // The sentence is translated while the path is inserted as it is.
    EXPECT_EQ(scripted->asked[0].text,
              QStringLiteral("Диск проекта заполнен (%1)").arg(QDir::toNativeSeparators(path())));
}

}  // namespace
}  // namespace tervalis
