#pragma once

// The collector manager: finds collectors among the mounted volumes, uploads a project database
// to the chosen one and downloads its new measurements into the open project.

#include "api/files/pellix/loader/files.h"
#include "controls/pellixtransfer.h"

#include <QDialog>
#include <QStringList>
#include <QTime>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QDialogButtonBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTableWidget;
class QVBoxLayout;

namespace tervalis {

namespace pellix {
class PellixHandler;
}

class PellixManagerDialog;
class ViewHint;

// What the dialog reaches outside itself; tests put in their own.
struct PellixManagerSeams {
    // The root folders of the mounted volumes, in the system's order.
    std::function<QStringList()> volumes;
    // The time of day of log lines.
    std::function<QTime()> clock;
    // How the collector's record files are written.
    pellix::WriteSeams writes;
    // The progress of one upload or download, titled; by default a progress window over the dialog.
    std::function<std::unique_ptr<TransferProgress>(PellixManagerDialog& dialog, const QString& title)> progress;

    // The root paths of usb_storages(), the system clock, the system's files and the progress window.
    static PellixManagerSeams system();
};

class ProjectTreeWidget : public QWidget {
    Q_OBJECT

public:
    explicit ProjectTreeWidget(QWidget* parent = nullptr);

    QVBoxLayout* main_layout;
    QLabel* label;
    QListWidget* list;
    QPushButton* upload_database_button;
};

class DeviceTreeWidget : public QWidget {
    Q_OBJECT

public:
    explicit DeviceTreeWidget(QWidget* parent = nullptr);

    QVBoxLayout* main_layout;
    QHBoxLayout* device_layout;
    QLabel* device_label;
    QComboBox* device_combobox;
    QPushButton* reload_button;
    QTableWidget* table;
    QPushButton* load_data_button;
};

class PellixManagerDialog : public QDialog {
    Q_OBJECT

public:
    // Throws Error when no project is open.
    explicit PellixManagerDialog(QWidget* parent = nullptr, PellixManagerSeams seams = PellixManagerSeams::system());
    ~PellixManagerDialog() override;

    void update_upload_database_button();
    void update_download_data_button();
    void reload_databases_list();
    void reload_usb_list();
    void device_changed(int index);
    void current_database_changed(int ignored = 0);
    void device_handler_changed();
    void upload_database();
    bool check_update_required(int version, int subversion, int device_id) const;
    void add_log_message(const QString& message, bool error = false);

    // Whether an upload or download is running; the dialog then takes no commands and does not close.
    bool is_busy() const { return m_busy; }

    std::unique_ptr<pellix::PellixHandler> device_handler;
    QVBoxLayout* main_layout;
    QSplitter* structure_splitter;
    ProjectTreeWidget* project_widget;
    DeviceTreeWidget* device_widget;
    QProgressBar* progress_bar;
    QListWidget* log_list;
    QDialogButtonBox* button_box;

public slots:
    void load_data();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class BusyScope;
    class BarProgress;

    // How the bar tells where an upload or download, or an upload that stopped, ended.
    enum class BarEnd {
        WORKING,    // the bar as the work left it
        COMPLETED,  // full
        FAILED,     // where the work stopped, failed
        NOT_WRITTEN,  // full, failed: an upload that wrote nothing to the collector
        LEFT_OUT,     // full, failed: a download that left measurements it could not store
        UNDONE,     // full, failed: a stopped upload undone
        STOPPED,    // full, failed: a stopped upload neither finished nor undone
        NOT_ENDED,  // full, failed: a stopped upload the reading could not end
        LOST,       // full, failed: files of the collector lost their data
        NOT_READ,   // full, failed: the collector could not be read
        READ_AGAIN,  // full, failed: the reading left its plan on the collector, which the next reading removes
        PART_NEW,    // full, failed: the collector holds databases part new, to be uploaded
    };

    void set_busy(bool busy);
    // `left_out`: of LEFT_OUT, the measurements not downloaded.
    void show_bar_end(BarEnd end, int left_out = 0);
    // Tells on the bar how the reading of the collector ended an upload that stopped, and where
    // plan_left that its plan stays on the collector.
    void show_stopped_upload_end(pellix::StoppedWriteEnd end, bool plan_left = false);
    // Tells on the bar that files of the collector lost their data, unless it tells a failure.
    void show_lost_data();
    // Tells on the bar that the collector holds databases part new (PellixHandler::part_new_note),
    // unless it tells a failure of its own.
    void show_part_new();
    // A reading that found nothing of a stopped upload: a plain one empties the bar; one right after
    // an upload takes back only a bar that tells of a stopped upload a reading could not end, or of
    // files that lost their data or a collector not read.
    void clear_reading_end();
    // Says over the empty collector table, after a listing of `volumes` found no collector, that
    // none is connected and how one is found; hidden while one is listed.
    void show_no_device_hint(qsizetype volumes);

    PellixManagerSeams m_seams;
    ViewHint* m_no_device_hint = nullptr;
    bool m_busy = false;
    // What the bar tells now.
    BarEnd m_bar_end = BarEnd::WORKING;
    // While the collector is read again after an upload that ran to its end, the database it
    // uploaded: the upload just took its locks or left them with the collector, and said so.
    std::optional<std::uint64_t> m_locks_just_taken;
    // How the last reading of the collector ended what a stopped upload left; none when nothing was left.
    std::optional<pellix::StoppedWriteEnd> m_reading_end;
    // Whether the collector is being read again after an upload of this dialog.
    bool m_reading_after_upload = false;
    // While the collector is read again after an upload, whether that upload wrote whole files
    // that had lost their data.
    bool m_upload_lost_data = false;
    // The lines the last upload said, which the reading after it does not say again.
    QStringList m_upload_said;
    // Whether the collector's measurements were downloaded into the project since it was read.
    bool m_downloaded = false;
    // The folder of the collector whose measurements were last downloaded.
    QString m_downloaded_from;
    // A scroll to the log's newest line waits for the event loop: one for many lines.
    bool m_log_scroll_pending = false;
};

}  // namespace tervalis
