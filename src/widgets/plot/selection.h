#pragma once

// The highlight of the one cursor, indicator line or marker picked across the plots of a plot
// widget: a dashed purple line over it with a label naming it and its point, and the record of
// what is selected. Every referenced object may go away meanwhile (the plot widget deletes plot
// items and markers): the selection then reads nothing from it and removing it stays safe.

#include "plotkit/plotkit.h"

#include <QBrush>
#include <QColor>
#include <QObject>
#include <QPen>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace plotkit {
class InfiniteLine;
}

namespace tervalis {

class BaseDataObject;
class BaseHorizontalDataIndicator;
class Cursor;
class CustomPlotItem;
class Marker;

// The label texts, as pure functions. Numbers are "%.2f"; a date-time x is written as the local
// date and time of epoch seconds.
namespace selection_text {

// "Cursor <index + 1>", then "x: ..., y: ...".
QString cursor(int cursor_index, double x, double y, bool x_datetime);
// The title of the set's kind, then "x: ..., y: ...".
QString indicator(const BaseHorizontalDataIndicator& indicator, double x, double y, bool x_datetime);
// "Marker: <name>", "x: ..., y: ...", then the description wrapped to 30 characters unless it
// is empty.
QString marker(const QString& name, double x, double y, const QString& description);
// Greedy wrapping to lines of at most `width` characters: tabs expand to multiples of 8, other
// whitespace reads as spaces, runs of spaces at line ends are dropped, hyphenated words may
// break after the hyphen and longer words are cut.
QString wrap(const QString& text, int width = 30);

}  // namespace selection_text

class Selection : public QObject {
    Q_OBJECT

public:
    static QPen selection_pen();
    static constexpr int default_z = 130;
    static QColor label_background_color();
    static QBrush label_brush();

    // What is selected. Each kind keeps what it was made with and reads the rest from it at
    // the moment of the call; with the object gone it answers NaN, none and an empty text.
    // (Nested classes carry no meta-object; their texts come from selection_text.)
    class BaseSelectedObject : public QObject {
    public:
        // The x at which the selected line stands.
        virtual double position() const = 0;
        // The data index of the selected point, or none.
        virtual std::optional<double> position_index() const = 0;
        // The curve the selected line lies on, or none.
        virtual std::shared_ptr<BaseDataObject> data() const = 0;
        virtual QString label_text() const = 0;
    };

    class SelectedCursor final : public BaseSelectedObject {
    public:
        SelectedCursor(Cursor* cursor, int cursor_index);
        Cursor* cursor() const { return cursor_; }
        int cursor_index() const { return cursor_index_; }
        double position() const override;
        std::optional<double> position_index() const override;
        std::shared_ptr<BaseDataObject> data() const override;
        QString label_text() const override;

    private:
        QPointer<Cursor> cursor_;
        int cursor_index_;
    };

    class SelectedIndicator final : public BaseSelectedObject {
    public:
        SelectedIndicator(BaseHorizontalDataIndicator* indicator, int line_index);
        BaseHorizontalDataIndicator* indicator() const { return indicator_; }
        int line_index() const { return line_index_; }
        double position() const override;
        std::optional<double> position_index() const override;
        std::shared_ptr<BaseDataObject> data() const override;
        QString label_text() const override;

    private:
        QPointer<BaseHorizontalDataIndicator> indicator_;
        int line_index_;
    };

    class SelectedMarker final : public BaseSelectedObject {
    public:
        explicit SelectedMarker(Marker* marker);
        Marker* marker() const { return marker_; }
        double position() const override;
        std::optional<double> position_index() const override;
        std::shared_ptr<BaseDataObject> data() const override;
        // The stored name and description are read afresh; a marker that cannot be read is
        // labelled by its key.
        QString label_text() const override;

    private:
        QPointer<Marker> marker_;
    };

    Selection() = default;
    ~Selection() override;

    // Each removes the current selection, then selects and draws the new one.
    void select_cursor(CustomPlotItem* plot_item, Cursor* cursor, int cursor_index);
    void select_indicator(CustomPlotItem* plot_item, BaseHorizontalDataIndicator* indicator, int line_index);
    void select_marker(CustomPlotItem* plot_item, Marker* marker);
    // Takes the highlight off its plot; safe at any time, also after the plot was deleted.
    void remove_selection();
    // Draws the highlight of the selected object on the plot item.
    void create_infinite_line();
    // Writes the label text again, the line staying where it is.
    void update_label();

    CustomPlotItem* plot_item() const { return plot_item_; }
    BaseSelectedObject* selected_object() const { return selected_object_.get(); }
    plotkit::InfiniteLine* infinite_line() const { return infinite_line_; }

private:
    void select(CustomPlotItem* plot_item, std::unique_ptr<BaseSelectedObject> object);

    QPointer<CustomPlotItem> plot_item_;
    std::unique_ptr<BaseSelectedObject> selected_object_;
    QPointer<plotkit::InfiniteLine> infinite_line_;
};

}  // namespace tervalis
