#pragma once

// The editor of a measuring point: name, description, channel and direction, above the table of
// its capture specifications.

#include "tabs/base.h"
#include "tabs/database/editorform.h"

#include <QString>

#include <memory>

class QComboBox;
class QGroupBox;
class QSplitter;
class QTableView;

namespace tervalis {

class DescriptionTextEdit;
class NameLineEdit;
class ParametersArea;

class PointTabContent : public BaseTabContent {
    Q_OBJECT

public:
    static const TabContentKind kind;

    explicit PointTabContent(std::shared_ptr<BaseNode> node, QWidget* parent = nullptr);

    const std::shared_ptr<BasePoint>& point() const { return point_; }

    // Fills the form from the point; run once, by the constructor.
    void update_content();
    // Writes what the user changed, with a new change stamp; nothing when nothing changed.
    // Errors pass on and leave the tab dirty.
    bool save_changes() override;
    bool deletion_affected(const ChangedObject& deleted_object) const override;

    QSplitter* main_splitter = nullptr;
    QGroupBox* parameters_groupbox = nullptr;
    ParametersArea* parameters_area = nullptr;
    NameLineEdit* name_edit = nullptr;
    DescriptionTextEdit* description_edit = nullptr;
    // Empty and disabled.
    QComboBox* sync_point_combobox = nullptr;
    QComboBox* channel_combobox = nullptr;
    QComboBox* direction_combobox = nullptr;
    QTableView* specs_table = nullptr;

public slots:
    void parameters_changed();

private:
    std::shared_ptr<BasePoint> point_;
    EditedValue<QString> name_;
    EditedValue<QString> description_;
    EditedValue<int> channel_;
    EditedValue<int> direction_;
};

}  // namespace tervalis
