#include "widgets/dialogfit.h"

#include "utils/datetext.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <utility>

namespace tervalis {
namespace {

// The room a window's title bar takes beside its title: the icon and three buttons, in title
// bar heights.
constexpr int title_bar_buttons = 5;

// The file model's columns.
constexpr int size_column = 1;
constexpr int date_column = 3;

// The widest of what the dialog writes into the size, type and date columns, for the columns of
// a folder not yet read.
QStringList column_samples()
{
    const QLocale locale;
    return {QString(),
            locale.formattedDataSize(qint64(1023.99 * 1024 * 1024 * 1024), 2, QLocale::DataSizeTraditionalFormat),
            QAbstractFileIconProvider().type(QFileInfo(QDir::rootPath())),
            date_time_text(QDateTime(QDate(2000, 12, 28), QTime(23, 58, 58)), locale)};
}

// A size below a kilobyte, in words: Qt writes one unit for every count ("200 байты"), where a
// language counts in forms of its own ("1 байт", "2 байта", "200 байт").
QString bytes_text(qint64 bytes)
{
    return QCoreApplication::translate("tervalis::FileDialog", "%n byte(s)", nullptr, int(bytes));
}

// The file model's rows with a file's size and every date written in the default locale.
class LocaleColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr || (index.column() != size_column && index.column() != date_column))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == date_column)
            return date_time_text(files->lastModified(source));
        // A folder has no size written.
        if (files->isDir(source))
            return QIdentityProxyModel::data(index, role);
        // "МБ" in Russian, where the binary units' symbols would be Latin; bytes below a kilobyte
        // as the traditional format counts them.
        const qint64 size = files->size(source);
        if (size < 1024)
            return bytes_text(size);
        return QLocale().formattedDataSize(size, 2, QLocale::DataSizeTraditionalFormat);
    }
};

class FileDialogFit : public QObject {
public:
    explicit FileDialogFit(QFileDialog& dialog) : QObject(&dialog), dialog_(dialog)
    {
        dialog.installEventFilter(this);
        // The shown folder's entries come as it is read and again as it changes, and another filter
        // chosen shows others, sorting them in: the columns are fitted again each time. Other
        // folders the model watches change too (the temporary folder, all the time).
        if (auto* model = dialog.findChild<QFileSystemModel*>()) {
            connect(model, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
                if (shown(path))
                    fit_soon();
            });
            connect(model, &QAbstractItemModel::layoutChanged, this,
                    [this, model](const QList<QPersistentModelIndex>& parents) {
                        if (parents.isEmpty() || std::any_of(parents.begin(), parents.end(), [&](const auto& parent) {
                                return shown(model->filePath(parent));
                            }))
                            fit_soon();
                    });
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &dialog_ && event->type() == QEvent::Show)
            fit();
        return false;
    }

private:
    bool shown(const QString& path) const { return QFileInfo(path) == QFileInfo(dialog_.directory().absolutePath()); }

    // Once for all that changed before the event loop runs again.
    void fit_soon()
    {
        if (std::exchange(fit_pending_, true))
            return;
        QTimer::singleShot(0, this, [this] {
            fit_pending_ = false;
            fit();
        });
    }

    void fit()
    {
        auto* tree = dialog_.findChild<QTreeView*>();
        if (tree == nullptr || !dialog_.isVisible())
            return;
        QHeaderView* header = tree->header();
        const QAbstractItemView* view = tree;
        const QFontMetrics metrics(tree->font());
        const int padding = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1) + 4;
        const QStringList samples = column_samples();
        int needed = header->sectionSize(0);
        for (int column = 1; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            const QString sample = samples.value(column);
            // Never narrower than it is: what a later change asks for comes on top of what was there.
            const int width = std::max({header->sectionSize(column), header->sectionSizeHint(column),
                                        view->sizeHintForColumn(column),
                                        sample.isEmpty() ? 0 : metrics.horizontalAdvance(sample) + padding});
            if (header->sectionSize(column) != width)
                header->resizeSection(column, width);
            needed += width;
        }
        // The dialog grows until the columns fit (its splitter gives the side bar a share of what
        // it grows); the name column takes the width left, at the screen's edge down to twenty
        // characters.
        const int widest = dialog_.screen() ? dialog_.screen()->availableGeometry().width() * 9 / 10 : dialog_.width();
        for (int step = 0; step < 4; ++step) {
            const int missing = needed - tree->viewport()->width();
            const int width = std::min(dialog_.width() + missing, widest);
            if (missing <= 0 || width <= dialog_.width())
                break;
            dialog_.resize(width, dialog_.height());
        }
        const int name = std::max(header->sectionSize(0) + tree->viewport()->width() - needed,
                                  20 * metrics.averageCharWidth());
        if (name != header->sectionSize(0))
            header->resizeSection(0, name);
    }

    QFileDialog& dialog_;
    bool fit_pending_ = false;
};

}  // namespace

void fit_file_dialog(QFileDialog& dialog)
{
    new FileDialogFit(dialog);
}

void follow_interface_locale(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new LocaleColumns(&dialog));
}

void fit_message_box(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr || box.windowTitle().isEmpty())
        return;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int bar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + title_bar_buttons * bar;
    if (const QScreen* screen = box.screen())
        width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    const QMargins margins = grid->contentsMargins();
    grid->addItem(new QSpacerItem(width - margins.left() - margins.right(), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace tervalis
