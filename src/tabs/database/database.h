#pragma once

// The editor of a collector database: its name and, per units type of the form, the value
// expression and the 0 dB level, above the list of its units.

#include "api/database/base/values.h"
#include "tabs/base.h"
#include "tabs/database/editorform.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>

class QComboBox;
class QGroupBox;
class QSplitter;
class QTableView;

namespace tervalis {

class DatabaseNameLineEdit;
class DecimalSpinBox;
class ParametersArea;

class DatabaseTabContent : public BaseTabContent {
    Q_OBJECT

public:
    static const TabContentKind kind;
    // The units-type position each form row shows and writes: acceleration, velocity,
    // displacement, temperature.
    static constexpr std::array<int, 4> row_positions{0, 1, 2, 5};

    explicit DatabaseTabContent(std::shared_ptr<BaseNode> node, QWidget* parent = nullptr);

    const std::shared_ptr<BaseDatabase>& database() const { return database_; }

    // Fills the form from the database; run once, by the constructor.
    void update_content();
    // Writes what the user changed: the name, and the positions of the rows the user changed
    // into the stored lists (every other position keeps its stored code and level). Nothing when
    // nothing changed. Errors pass on and leave the tab dirty.
    bool save_changes() override;
    bool deletion_affected(const ChangedObject& deleted_object) const override;

    QSplitter* main_splitter = nullptr;
    QGroupBox* parameters_groupbox = nullptr;
    ParametersArea* parameters_area = nullptr;
    DatabaseNameLineEdit* name_edit = nullptr;
    // In row order.
    QList<QComboBox*> value_types_comboboxes;
    QList<DecimalSpinBox*> zero_db_edits;
    QTableView* units_table = nullptr;

public slots:
    void parameters_changed();

private:
    std::shared_ptr<BaseDatabase> database_;
    EditedValue<QString> name_;
    std::array<EditedValue<int>, row_positions.size()> codes_;
    std::array<EditedValue<float>, row_positions.size()> levels_;
};

}  // namespace tervalis
