#pragma once

// The spin boxes of the forms where numbers are typed.
//
// DecimalSpinBox takes "." and "," alike as the decimal separator, whatever the language, and
// shows the locale's own. Neither box drops a typed character without a sign: what a box cannot
// take shows a note under it that says what it takes (widgets/inputhint.h).
//
// Both can show a stored value that lies outside their limits (show_stored_value): the range
// widens for that value alone, so it is shown and kept unchanged while it is not edited. Once
// the user edits the box the limits hold: a typed value outside them is brought to the nearest
// limit when the edit ends, a step brings it to that limit, and a changed value narrows the
// range back to the limits.

#include <QDoubleSpinBox>
#include <QSpinBox>

#include <optional>

namespace tervalis {

// The behaviour both boxes share, on QDoubleSpinBox or QSpinBox and their value type.
template <typename Base, typename T>
class LimitedSpinBox : public Base {
public:
    explicit LimitedSpinBox(QWidget* parent);

    // The limits a typed value must keep; a stored value shown beyond them stays shown until edited.
    void set_limits(T lowest, T highest);
    void set_lowest(T lowest) { set_limits(lowest, highest_); }
    void set_highest(T highest) { set_limits(lowest_, highest); }
    T lowest() const { return lowest_; }
    T highest() const { return highest_; }

    // Shows `value` as it is, widening the range when it lies outside the limits.
    void show_stored_value(T value);
    // Whether the box shows an unedited stored value outside its limits.
    bool shows_stored_value() const { return stored_.has_value(); }

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void stepBy(int steps) override;

    // The tool tip that tells what the box takes.
    virtual QString hint() const = 0;

protected:
    // Puts a typed text into the form the box reads, before it is checked.
    virtual void normalise(QString&) const {}

private:
    // Narrows the range of a shown stored value back to the limits; false when there was none.
    bool release();
    // An edit of the stored value that leaves the limits.
    bool edited_beyond(const QString& input, T value) const;

    T lowest_{};
    T highest_{};
    std::optional<T> stored_;
    QString stored_text_;
};

class DecimalSpinBox : public LimitedSpinBox<QDoubleSpinBox, double> {
    Q_OBJECT

public:
    explicit DecimalSpinBox(QWidget* parent = nullptr);
    QString hint() const override;

protected:
    // "." and "," become the locale's decimal separator.
    void normalise(QString& input) const override;
};

class WholeSpinBox : public LimitedSpinBox<QSpinBox, int> {
    Q_OBJECT

public:
    explicit WholeSpinBox(QWidget* parent = nullptr);
    QString hint() const override;
};

extern template class LimitedSpinBox<QDoubleSpinBox, double>;
extern template class LimitedSpinBox<QSpinBox, int>;

}  // namespace tervalis
