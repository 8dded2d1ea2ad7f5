#include "dialogs/pellixmanager.h"

#include "api/database/base/base.h"
#include "api/files/pellix/loader/loader.h"
#include "config/config.h"
#include "controls/project.h"
#include "controls/records.h"
#include "utils/log.h"
#include "utils/usbstorage.h"
#include "widgets/prompts.h"
#include "widgets/viewhint.h"
#include "widgets/waitcursor.h"
#include "widgets/workprogress.h"

#include <QApplication>
#include <QBrush>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <utility>

namespace tervalis {
namespace {

constexpr std::chrono::milliseconds progress_show_after(500);
constexpr std::uint64_t project_glid_limit = std::uint64_t(1) << 63;

// The progress window of one upload or download, over the dialog once the work takes a while.
class TransferProgressWindow final : public TransferProgress {
public:
    TransferProgressWindow(QWidget* parent, const QString& title)
        : m_dialog(new WorkProgressDialog(parent, title, Qt::WindowModal, 100, progress_show_after))
    {
        // Wide enough for the frame to show the title whole: its text in a bold font, with room
        // for the frame's icon and buttons.
        QFont bold = m_dialog->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        m_dialog->setMinimumWidth(std::max(m_dialog->minimumWidth(), metrics.horizontalAdvance(title) + 8 * metrics.height()));
    }
    ~TransferProgressWindow() override
    {
        keep_hidden();
        m_dialog->deleteLater();
    }

    void set_value(int value) override { m_dialog->set_value(value); }
    void set_label(const QString& text) override { m_dialog->set_label(text); }
    void set_cancel_allowed(bool allowed) override { m_dialog->set_cancel_allowed(allowed); }
    bool cancel_asked() override { return m_dialog->cancel_asked(); }
    void set_past_stopping(const QString& text) override { m_dialog->set_past_stopping(text); }
    bool stop_came_too_late() override
    {
        // A press in the last stretch, which took no input, waits in the queue.
        QCoreApplication::processEvents();
        return m_dialog->stop_came_too_late();
    }
    void keep_hidden() override
    {
        // Hidden first: the reset paints the bar empty at once, and the window leaves the screen
        // only once the event loop runs.
        m_dialog->hide();
        // Stops the window's own timer that would show it later; the next value shows it again.
        m_dialog->reset();
    }

private:
    WorkProgressDialog* m_dialog;
};

const std::shared_ptr<BaseProject>& open_project()
{
    const std::shared_ptr<BaseProject>& project = project_control().project();
    if (!project)
        throw Error(QCoreApplication::translate("tervalis::PellixManagerDialog", "The collector manager needs an open project"));
    return project;
}

}  // namespace

PellixManagerSeams PellixManagerSeams::system()
{
    PellixManagerSeams seams;
    seams.volumes = [] {
        QStringList roots;
        for (const QStorageInfo& volume : usb_storages())
            roots.append(volume.rootPath());
        return roots;
    };
    seams.clock = [] { return QTime::currentTime(); };
    seams.progress = [](PellixManagerDialog& dialog, const QString& title) {
        return std::make_unique<TransferProgressWindow>(&dialog, title);
    };
    return seams;
}

ProjectTreeWidget::ProjectTreeWidget(QWidget* parent) : QWidget(parent)
{
    main_layout = new QVBoxLayout;
    setLayout(main_layout);
    label = new QLabel;
    main_layout->addWidget(label);
    label->setText(tr("Project") + QStringLiteral(" (") + QFileInfo(open_project()->file_path()).fileName() +
                   QLatin1Char(')'));
    list = new QListWidget;
    main_layout->addWidget(list);
    upload_database_button = new QPushButton(tr("Upload Routes to Device"));
    main_layout->addWidget(upload_database_button);
}

DeviceTreeWidget::DeviceTreeWidget(QWidget* parent) : QWidget(parent)
{
    main_layout = new QVBoxLayout;
    setLayout(main_layout);
    device_layout = new QHBoxLayout;
    main_layout->addLayout(device_layout);
    device_label = new QLabel(tr("Device"));
    device_combobox = new QComboBox;
    reload_button = new QPushButton(QIcon(QStringLiteral("icon:restart_alt.svg")), tr("Reload"));
    device_layout->addWidget(device_label);
    device_layout->addWidget(device_combobox, 1);
    device_layout->addWidget(reload_button);
    table = new QTableWidget;
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setHighlightSections(false);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({QString(), tr("Name")});
    main_layout->addWidget(table);
    load_data_button = new QPushButton(tr("Download Device to Database"));
    main_layout->addWidget(load_data_button);
}

// Marks the dialog busy for one upload or download.
class PellixManagerDialog::BusyScope {
public:
    explicit BusyScope(PellixManagerDialog& dialog) : m_dialog(dialog) { m_dialog.set_busy(true); }
    // A press or a key given while the work's last stretch took no input waits in the queue: it
    // is taken while the buttons are still off, not as a click on the one under the progress
    // window's Cancel once that is gone.
    ~BusyScope()
    {
        QCoreApplication::processEvents();
        m_dialog.set_busy(false);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    PellixManagerDialog& m_dialog;
};

// The dialog's own bar follows the progress window.
class PellixManagerDialog::BarProgress final : public TransferProgress {
public:
    BarProgress(PellixManagerDialog& dialog, const QString& title)
        : m_dialog(dialog), m_window(dialog.m_seams.progress(dialog, title))
    {
        dialog.show_bar_end(BarEnd::WORKING);
    }

    void set_value(int value) override
    {
        if (m_dialog.progress_bar->value() != value) {
            m_dialog.progress_bar->setValue(value);
            if (m_dialog.progress_bar->isVisible())
                m_dialog.progress_bar->repaint();
        }
        m_window->set_value(value);
    }
    void set_label(const QString& text) override { m_window->set_label(text); }
    void set_cancel_allowed(bool allowed) override { m_window->set_cancel_allowed(allowed); }
    bool cancel_asked() override { return m_window->cancel_asked(); }
    void set_past_stopping(const QString& text) override { m_window->set_past_stopping(text); }
    bool stop_came_too_late() override { return m_window->stop_came_too_late(); }
    void keep_hidden() override { m_window->keep_hidden(); }

private:
    PellixManagerDialog& m_dialog;
    std::unique_ptr<TransferProgress> m_window;
};

PellixManagerDialog::PellixManagerDialog(QWidget* parent, PellixManagerSeams seams)
    : QDialog(parent), m_seams(std::move(seams))
{
    open_project();
    setWindowTitle(tr("Devices"));
    setWindowIcon(QIcon(Config::icon_path()));
    main_layout = new QVBoxLayout;
    setLayout(main_layout);
    structure_splitter = new QSplitter(this);
    main_layout->addWidget(structure_splitter);
    project_widget = new ProjectTreeWidget(this);
    structure_splitter->addWidget(project_widget);
    device_widget = new DeviceTreeWidget(this);
    structure_splitter->addWidget(device_widget);
    m_no_device_hint = new ViewHint(device_widget->table);
    m_no_device_hint->setObjectName(QStringLiteral("no_device_hint"));
    progress_bar = new QProgressBar;
    main_layout->addWidget(progress_bar);
    progress_bar->setValue(0);
    log_list = new QListWidget;
    // Long lines wrap at the list's width.
    log_list->setWordWrap(true);
    log_list->setTextElideMode(Qt::ElideNone);
    log_list->setResizeMode(QListView::Adjust);
    log_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    main_layout->addWidget(log_list);
    button_box = new QDialogButtonBox;
    button_box->setStandardButtons(QDialogButtonBox::Close);
    main_layout->addWidget(button_box);

    connect(project_widget->upload_database_button, &QPushButton::clicked, this, [this] { upload_database(); });
    connect(project_widget->list, &QListWidget::currentRowChanged, this, &PellixManagerDialog::current_database_changed);
    connect(device_widget->reload_button, &QPushButton::clicked, this, [this] { reload_usb_list(); });
    connect(device_widget->device_combobox, &QComboBox::currentIndexChanged, this, &PellixManagerDialog::device_changed);
    connect(device_widget->load_data_button, &QPushButton::clicked, this, &PellixManagerDialog::load_data);
    connect(button_box, &QDialogButtonBox::rejected, this, &PellixManagerDialog::reject);

    reload_databases_list();
    reload_usb_list();
    update_upload_database_button();
    update_download_data_button();
}

PellixManagerDialog::~PellixManagerDialog() = default;

void PellixManagerDialog::update_upload_database_button()
{
    project_widget->upload_database_button->setEnabled(!m_busy && project_widget->list->currentIndex().isValid() &&
                                                       device_widget->device_combobox->currentIndex() > -1);
}

void PellixManagerDialog::update_download_data_button()
{
    device_widget->load_data_button->setEnabled(!m_busy && device_widget->device_combobox->currentIndex() > -1);
}

void PellixManagerDialog::reload_databases_list()
{
    project_widget->list->clear();
    for (const auto& database : open_project()->databases_list()) {
        auto* item = new QListWidgetItem(database->name(), project_widget->list);
        item->setData(Qt::UserRole, QVariant::fromValue(std::static_pointer_cast<BaseObject>(database)));
    }
    if (project_widget->list->count() > 0)
        project_widget->list->setCurrentRow(0);
}

void PellixManagerDialog::reload_usb_list()
{
    QComboBox* box = device_widget->device_combobox;
    // A box with a placeholder would not take its first entry as the current one.
    box->setPlaceholderText(QString());
    box->clear();
    const QStringList models{tr("Pellix2"), tr("Morva2")};
    QStringList roots;
    try {
        roots = m_seams.volumes();
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "Listing the mounted volumes"));
    }
    for (const QString& root : roots) {
        // A volume whose settings cannot be read is no collector. One that an upload stopped in its
        // moves left without them is, so that its reading finishes or undoes that upload.
        try {
            const std::optional<QString> path = pellix::settings_file_of(root);
            // Opening a pipe would wait for a writer that never comes.
            if (!path || !QFileInfo(*path).isFile())
                continue;
            QFile file(*path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            constexpr qsizetype record = qsizetype(pellix::record_size<pellix::global_settings_struct>());
            QByteArray bytes = file.read(record);
            if (bytes.size() < record)
                continue;
            // Zeros are no record: the first record is the first that is not. Settings of zeros
            // alone are listed all the same, so that reading them tells what can be done.
            QByteArray next = bytes;
            while (next.size() == record && pellix::is_zeros(next))
                next = file.read(record);
            if (next.size() == record)
                bytes = next;
            const int device_id = pellix::parse<pellix::global_settings_struct>(bytes).device;
            if (device_id >= models.size())
                continue;
            box->addItem(models[device_id] + QStringLiteral(" (") + root + QLatin1Char(')'), root);
        } catch (const std::exception&) {
            continue;
        }
    }
    show_no_device_hint(roots.size());
    // Collectors differ by their folders: the box is as wide as its longest entry, or as its
    // placeholder without one.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setMinimumWidth(box->sizeHint().width());
}

void PellixManagerDialog::show_no_device_hint(qsizetype volumes)
{
    if (device_widget->device_combobox->count() > 0) {
        m_no_device_hint->show_text(QString());
        return;
    }
    device_widget->device_combobox->setPlaceholderText(tr("No collector connected"));
    const QString reload = device_widget->reload_button->text().remove(QLatin1Char('&'));
    m_no_device_hint->show_text(
        tr("No collector is connected.") + QStringLiteral("\n\n") +
        tr("A collector connected to the computer by USB shows as a drive whose root folder holds GLOBALS.DAT. "
           "Connect it, wait until the system shows its drive, then press %1.")
            .arg(reload) +
        QStringLiteral("\n\n") +
        tr("Drives looked at: %1, at %2")
            .arg(volumes)
            .arg(m_seams.clock().toString(QStringLiteral("HH:mm:ss"))));
}

void PellixManagerDialog::device_changed(int index)
{
    device_handler.reset();
    m_reading_end.reset();
    m_downloaded = false;
    QComboBox* box = device_widget->device_combobox;
    const QString root_path = index >= 0 ? box->itemData(index).toString() : QString();
    if (!root_path.isEmpty()) {
        // What the reading did with a stopped upload, said once, also when its records then fail.
        bool note_said = false;
        const auto say_note = [&] {
            if (!device_handler || std::exchange(note_said, true))
                return;
            if (const auto& note = device_handler->stopped_write_note()) {
                // The line says itself when the next reading tries again.
                add_log_message(note->line, note->is_failure() || note->plan_left);
                m_reading_end = note->end;
                show_stopped_upload_end(note->end, note->plan_left);
            } else {
                clear_reading_end();
            }
        };
        try {
            const WaitCursor wait;
            device_handler = std::make_unique<pellix::PellixHandler>(root_path, m_seams.writes);
            // A stopped upload whose list does not name its database is named as the project names it.
            device_handler->set_database_names([](std::uint64_t glid) -> std::optional<QString> {
                if (const std::shared_ptr<BaseDatabase> database = open_project()->database_by_glid(glid))
                    return database->name();
                return std::nullopt;
            });
            device_handler->load_database();
            say_note();
            const auto& lost = device_handler->lost_records_note();
            if (lost)
                add_log_message(lost->line, true);
            if (lost || m_upload_lost_data)
                show_lost_data();
            if (const auto& part_new = device_handler->part_new_note()) {
                if (!m_reading_after_upload || !m_upload_said.contains(part_new->line))
                    add_log_message(part_new->line, true);
                show_part_new();
            }
            lock_uploaded_specs(
                project_control(), *device_handler,
                [this](const QString& line, bool error) { add_log_message(line, error); }, m_locks_just_taken);
            // Loaded only once its settings tell which collector it is.
            const pellix::GlobalSettings& file = device_handler->global_settings;
            if (file.entries().isEmpty()) {
                const QString why = pellix::find_file(root_path, file.file_name())
                                        ? tr("its %1 holds no record").arg(file.name_in_folder())
                                        : tr("it has no %1").arg(file.file_name());
                // What can be done, unless the reading's line just said it.
                const auto& note = device_handler->stopped_write_note();
                const QString advice =
                    (note && note->lost.contains(file.file_name(), Qt::CaseInsensitive)) || (lost && lost->settings)
                        ? QString()
                        : QStringLiteral(". ") + pellix::settings_lost_text(file.file_name());
                device_handler.reset();
                add_log_message(tr("Error loading device") + QLatin1Char(' ') + box->currentText() +
                                    QStringLiteral(": ") + why + advice,
                                true);
                show_bar_end(BarEnd::NOT_READ);
                return;
            }
            const pellix::global_settings_struct& settings = file.entries().first()->container();
            const bool update_required = check_update_required(settings.version, settings.subversion, settings.device);
            add_log_message(tr("Device loaded") + QLatin1Char(' ') + box->currentText());
            if (update_required)
                add_log_message(tr("Device update required") + QLatin1Char(' ') + box->currentText(), true);
        } catch (const std::exception& e) {
            say_note();
            device_handler.reset();
            log::exception(e, QCoreApplication::translate("Logging", "Error loading device %1").arg(root_path));
            add_log_message(tr("Error loading device") + QLatin1Char(' ') + box->currentText(), true);
            return;
        }
    }
    device_handler_changed();
    update_download_data_button();
    update_upload_database_button();
}

void PellixManagerDialog::current_database_changed(int)
{
    update_upload_database_button();
}

void PellixManagerDialog::device_handler_changed()
{
    QTableWidget* table = device_widget->table;
    table->clear();
    table->setHorizontalHeaderLabels({QString(), tr("Local Name")});
    table->setRowCount(0);
    if (device_handler) {
        const QList<std::shared_ptr<BaseDatabase>> project_databases = open_project()->databases_list();
        table->setRowCount(int(device_handler->databases.size()));
        for (int row = 0; row < table->rowCount(); ++row) {
            const std::uint64_t glid = device_handler->databases[row]->glid();
            QString local_name = QStringLiteral("-");
            QString icon = QStringLiteral("icon:tablet.svg");
            if (glid < project_glid_limit) {
                icon = QStringLiteral("icon:database.svg");
                for (const auto& database : project_databases) {
                    if (database->glid() == glid) {
                        local_name = database->name();
                        break;
                    }
                }
            }
            auto* icon_item = new QTableWidgetItem(QIcon(icon), QString());
            icon_item->setData(Qt::UserRole, icon);
            auto* name_item = new QTableWidgetItem(local_name);
            name_item->setToolTip(QStringLiteral("GLID: ") + QString::number(glid));
            table->setItem(row, 0, icon_item);
            table->setItem(row, 1, name_item);
        }
    }
    // The icons' column fits them; the names take the rest.
    table->resizeColumnToContents(0);
}

void PellixManagerDialog::upload_database()
{
    try {
        QListWidgetItem* item = project_widget->list->currentItem();
        if (!item || !device_handler || m_busy)
            return;
        const auto database =
            std::dynamic_pointer_cast<BaseDatabase>(item->data(Qt::UserRole).value<std::shared_ptr<BaseObject>>());
        if (!database)
            return;
        const BusyScope busy(*this);
        // The progress window stays while the collector is read again, which is the end of the work.
        BarProgress progress(*this, tr("Upload to the collector"));
        // The upload then reads the collector again first.
        const bool held_stopped_upload = device_handler->holds_stopped_write();
        // Over what a stopped upload left and its reading kept, the upload goes on once the
        // collector's measurements were downloaded since it was read, or once the engineer says so.
        OverStoppedUpload over_stopped{m_downloaded,
                                       [this, &progress](const QString& question) {
                                           // The question is not hidden behind the progress window.
                                           progress.keep_hidden();
                                           return prompts().question(this, tr("Upload to the collector"), question,
                                                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                                                                     QMessageBox::Warning) == QMessageBox::Yes;
                                       },
                                       !m_downloaded && m_downloaded_from == device_handler->folder_path()};
        m_upload_said.clear();
        PellixTransfer transfer(
            project_control(),
            [this](const QString& line, bool error) {
                m_upload_said.append(line);
                add_log_message(line, error);
            },
            progress);
        const UploadOutcome outcome =
            transfer.upload(*device_handler, database, device_widget->device_combobox->currentText(), over_stopped);
        show_bar_end(outcome == UploadOutcome::NOT_WRITTEN ? BarEnd::NOT_WRITTEN
                     : outcome == UploadOutcome::FAILED || outcome == UploadOutcome::UNFINISHED ? BarEnd::FAILED
                                                                                                : BarEnd::WORKING);
        // The records in memory are no longer those of the files: read them again, or look for
        // the collectors again when this one was removed. A refused upload may have read them
        // again itself.
        if (outcome == UploadOutcome::NOTHING_DONE) {
            device_handler_changed();
            if (const auto& note = device_handler->stopped_write_note(); note && held_stopped_upload)
                show_stopped_upload_end(note->end, note->plan_left);
            show_part_new();
        } else {
            // The reading cannot be stopped: a cancel asked meanwhile came too late for the upload.
            progress.set_past_stopping(tr("Reading the collector again"));
            const bool removed = !device_handler->is_folder_as_read();
            device_handler.reset();
            if (removed) {
                reload_usb_list();
            } else {
                // Locks the project's disk refused a moment ago would be refused again.
                const QScopedValueRollback just_taken(
                    m_locks_just_taken,
                    outcome == UploadOutcome::COMPLETED ? std::optional<std::uint64_t>(database->glid()) : std::nullopt);
                // The bar tells of this upload, whatever the reading then removes or sets aside.
                const QScopedValueRollback after_upload(m_reading_after_upload, true);
                const QScopedValueRollback lost_data(m_upload_lost_data, !transfer.lost_files().isEmpty());
                device_changed(device_widget->device_combobox->currentIndex());
            }
            transfer.say_late_cancel();
            // Moves the reading finished or undid need no word more; a collector left part old, part
            // new must come back before it is used: one removed is connected again, one still
            // connected read again.
            if (outcome == UploadOutcome::UNFINISHED && removed)
                add_log_message(tr("Connect the collector to this computer again before using it: the upload stopped "
                                   "while its files were being replaced"),
                                true);
            else if (outcome == UploadOutcome::UNFINISHED && m_reading_end == pellix::StoppedWriteEnd::INTERRUPTED)
                add_log_message(tr("Read the collector again before using it: the upload stopped while its files "
                                   "were being replaced, and a reading here finishes or undoes it"),
                                true);
        }
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "Database upload"));
        add_log_message(tr("Database upload failed") + QLatin1Char(' ') + QString::fromUtf8(e.what()), true);
    }
}

void PellixManagerDialog::load_data()
{
    try {
        if (m_busy)
            return;
        add_log_message(tr("Start loading data"));
        if (!device_handler)
            return;
        // The collector was read when it was chosen: one unplugged since is said so, and the
        // list read again.
        if (!device_handler->is_folder_as_read()) {
            add_log_message(tr("The collector is no longer connected") + QStringLiteral(" (") +
                                QDir::toNativeSeparators(device_handler->folder_path()) + QLatin1Char(')'),
                            true);
            reload_usb_list();
            return;
        }
        // A stopped upload no reading ended is still there after the download: its end stays shown.
        const BarEnd stopped = m_bar_end;
        const BusyScope busy(*this);
        BarProgress progress(*this, tr("Download from the collector"));
        PellixTransfer transfer(
            project_control(), [this](const QString& line, bool error) { add_log_message(line, error); }, progress);
        const DownloadResult result = transfer.download(*device_handler);
        const DownloadOutcome outcome = result.outcome;
        const bool failed = outcome == DownloadOutcome::FAILED;
        // The measurements are in the project: an upload may go over what a stopped one left.
        m_downloaded = m_downloaded || outcome == DownloadOutcome::COMPLETED;
        if (outcome == DownloadOutcome::COMPLETED)
            m_downloaded_from = device_handler->folder_path();
        if (!failed && (stopped == BarEnd::STOPPED || stopped == BarEnd::NOT_ENDED || stopped == BarEnd::READ_AGAIN) &&
            device_handler->holds_stopped_write())
            show_bar_end(stopped);
        else if (outcome == DownloadOutcome::COMPLETED && result.refused() > 0)
            show_bar_end(BarEnd::LEFT_OUT, result.refused());
        else
            show_bar_end(failed ? BarEnd::FAILED : BarEnd::WORKING);
        // Records of zeros the download named: the bar ends as the reading's did.
        if (!failed && device_handler->lost_records_note())
            show_lost_data();
        if (!failed)
            show_part_new();
    } catch (const std::exception& e) {
        log::exception(e, QCoreApplication::translate("Logging", "Data loading"));
        add_log_message(tr("Data loading failed") + QLatin1Char(' ') + QString::fromUtf8(e.what()), true);
    }
}

bool PellixManagerDialog::check_update_required(int version, int subversion, int device_id) const
{
    return pellix::needs_update(device_id, version, subversion);
}

void PellixManagerDialog::add_log_message(const QString& message, bool error)
{
    auto* item = new QListWidgetItem(m_seams.clock().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(": ") +
                                     message);
    if (error)
        item->setForeground(QBrush(QColor(QStringLiteral("#b01c1c"))));
    log_list->addItem(item);
    // Scrolling to each new line lays the whole list out again: an upload of thousands of capture
    // specifications then took minutes. The list is scrolled once the event loop runs.
    if (!std::exchange(m_log_scroll_pending, true))
        QTimer::singleShot(0, log_list, [this] {
            m_log_scroll_pending = false;
            log_list->scrollToBottom();
        });
}

void PellixManagerDialog::reject()
{
    if (!m_busy)
        QDialog::reject();
}

void PellixManagerDialog::closeEvent(QCloseEvent* event)
{
    if (m_busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void PellixManagerDialog::show_bar_end(BarEnd end, int left_out)
{
    // A failed work's bar stays where it stopped; a stopped upload's end fills it, and so does a
    // work that wrote nothing or left out what it names.
    m_bar_end = end;
    switch (end) {
    case BarEnd::WORKING:
    case BarEnd::COMPLETED: progress_bar->setFormat(QStringLiteral("%p%")); break;
    case BarEnd::FAILED: progress_bar->setFormat(tr("Failed at %p%")); break;
    case BarEnd::NOT_WRITTEN: progress_bar->setFormat(tr("Upload failed: nothing of it was written to the collector")); break;
    case BarEnd::LEFT_OUT: progress_bar->setFormat(tr("Measurements not downloaded: %1").arg(left_out)); break;
    case BarEnd::UNDONE: progress_bar->setFormat(tr("Upload undone")); break;
    case BarEnd::STOPPED: progress_bar->setFormat(tr("Upload stopped: neither finished nor undone")); break;
    case BarEnd::NOT_ENDED: progress_bar->setFormat(tr("Upload stopped: not ended by the reading")); break;
    case BarEnd::LOST: progress_bar->setFormat(tr("Files of the collector lost their data")); break;
    case BarEnd::NOT_READ: progress_bar->setFormat(tr("The collector could not be read")); break;
    case BarEnd::READ_AGAIN: progress_bar->setFormat(tr("Read the collector again: its reading left a file there")); break;
    case BarEnd::PART_NEW: {
        const QStringList names = device_handler && device_handler->part_new_note()
                                      ? device_handler->part_new_note()->names
                                      : QStringList();
        progress_bar->setFormat(tr("Upload %1 before using the collector").arg(names.join(QStringLiteral(", "))));
        break;
    }
    }
    if (end != BarEnd::WORKING && end != BarEnd::FAILED)
        progress_bar->setValue(100);
    // An empty palette inherits the window's again.
    QPalette palette;
    if (end != BarEnd::WORKING && end != BarEnd::COMPLETED)
        palette.setColor(QPalette::Highlight, QColor(QStringLiteral("#b01c1c")));
    progress_bar->setPalette(palette);
}

void PellixManagerDialog::show_stopped_upload_end(pellix::StoppedWriteEnd end, bool plan_left)
{
    // Whatever the reading ended, what it leaves is read again before the collector is used.
    if (plan_left) {
        show_bar_end(BarEnd::READ_AGAIN);
        return;
    }
    // Marks alone beside whole files: no work was done.
    if (end == pellix::StoppedWriteEnd::FINISHED && device_handler && device_handler->stopped_write_was_marks_alone())
        end = pellix::StoppedWriteEnd::REMOVED;
    switch (end) {
    case pellix::StoppedWriteEnd::FINISHED: show_bar_end(BarEnd::COMPLETED); break;
    case pellix::StoppedWriteEnd::UNDONE: show_bar_end(BarEnd::UNDONE); break;
    case pellix::StoppedWriteEnd::LEFT: show_bar_end(BarEnd::STOPPED); break;
    case pellix::StoppedWriteEnd::INTERRUPTED: show_bar_end(BarEnd::NOT_ENDED); break;
    // What was removed never reached the collector's files, and a list set aside was no upload's
    // there: after an upload the bar tells what that upload said, else it tells no work.
    case pellix::StoppedWriteEnd::REMOVED:
    case pellix::StoppedWriteEnd::SET_ASIDE: clear_reading_end(); break;
    }
}

void PellixManagerDialog::show_lost_data()
{
    // A stopped upload's failed end tells more of what is left.
    if (m_bar_end == BarEnd::WORKING || m_bar_end == BarEnd::COMPLETED || m_bar_end == BarEnd::LOST ||
        m_bar_end == BarEnd::NOT_READ || m_bar_end == BarEnd::LEFT_OUT)
        show_bar_end(BarEnd::LOST);
}

void PellixManagerDialog::show_part_new()
{
    // A work that failed, or a stopped upload's end, tells more of what is left.
    if (device_handler && device_handler->part_new_note() &&
        (m_bar_end == BarEnd::WORKING || m_bar_end == BarEnd::COMPLETED || m_bar_end == BarEnd::LEFT_OUT ||
         m_bar_end == BarEnd::PART_NEW))
        show_bar_end(BarEnd::PART_NEW);
}

void PellixManagerDialog::clear_reading_end()
{
    // A plain reading tells no work: the bar of the work or the reading before (an upload undone in
    // red, one finished full) is not this collector's now.
    if (!m_reading_after_upload) {
        progress_bar->setValue(0);
        show_bar_end(BarEnd::WORKING);
        return;
    }
    // Right after an upload the bar tells of it. A stopped upload an earlier reading could not end
    // is ended now, or its files are gone; what an earlier reading found lost or could not read is
    // told again by this one where it stays.
    if (m_bar_end != BarEnd::STOPPED && m_bar_end != BarEnd::NOT_ENDED && m_bar_end != BarEnd::LOST &&
        m_bar_end != BarEnd::NOT_READ && m_bar_end != BarEnd::READ_AGAIN)
        return;
    progress_bar->setValue(0);
    show_bar_end(BarEnd::WORKING);
}

void PellixManagerDialog::set_busy(bool busy)
{
    m_busy = busy;
    device_widget->device_combobox->setEnabled(!busy);
    device_widget->reload_button->setEnabled(!busy);
    button_box->setEnabled(!busy);
    update_upload_database_button();
    update_download_data_button();
}

}  // namespace tervalis
