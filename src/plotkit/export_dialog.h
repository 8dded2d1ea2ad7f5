#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

class QComboBox;
class QGraphicsItem;
class QLabel;
class QListWidget;
class QSpinBox;

namespace plotkit {

class GraphicsScene;

// Writes a plot of a scene, or the whole scene, to a PNG or SVG file. The file is chosen
// through the file chooser seam, which starts in the user's Documents folder.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    // (parent, caption, start folder, filter) -> the chosen path, or empty when cancelled.
    using FileChooser =
        std::function<QString(QWidget* parent, const QString& caption, const QString& directory,
                              const QString& filter)>;
    // Replaces the file chooser of every export dialog; an empty one restores the standard one.
    static void setFileChooser(FileChooser chooser);

    explicit ExportDialog(GraphicsScene* scene, QWidget* parent = nullptr);

    // Shows the dialog with the plot that holds `item` chosen, or the whole scene.
    void show(QGraphicsItem* item = nullptr);
    // Asks for a file and writes the chosen item in the chosen format. True when written.
    bool exportToFile();

    QListWidget* itemList() const { return items_; }
    QComboBox* formatBox() const { return format_; }
    QSpinBox* widthBox() const { return width_; }
    QSpinBox* heightBox() const { return height_; }
    QString statusText() const;

private:
    void fill_items(QGraphicsItem* selected);
    QGraphicsItem* chosen_item() const;
    void item_changed();
    void format_changed();

    QPointer<GraphicsScene> scene_;
    QList<QGraphicsItem*> choices_;  // none for the whole scene
    QListWidget* items_;
    QComboBox* format_;
    QSpinBox* width_;
    QSpinBox* height_;
    QLabel* status_;
};

}  // namespace plotkit
