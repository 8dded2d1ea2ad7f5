/*
 * Number boxes that hold typed values to their limits and can still show a stored value lying
 * outside them. While stored_ is set, the base range is wider than the limits; release() clears it
 * and narrows the range again, called by a changed value or by a step. Typed text is normalised,
 * checked by the base box and then by edited_beyond(), since the widened base range alone would
 * let it pass. When the edit ends, fixup() turns such text into the nearest limit.
 */
#include "widgets/numberentry.h"

#include "widgets/inputhint.h"

#include <algorithm>

namespace tervalis {

template <typename Base, typename T>
LimitedSpinBox<Base, T>::LimitedSpinBox(QWidget* parent) : Base(parent), lowest_(Base::minimum()), highest_(Base::maximum())
{
    // A changed value is an edit: the limits hold from then on.
    QObject::connect(this, &Base::valueChanged, this, [this](T value) {
        if (stored_ && value != *stored_)
            release();
    });
}

template <typename Base, typename T>
void LimitedSpinBox<Base, T>::set_limits(T lowest, T highest)
{
    lowest_ = lowest;
    highest_ = highest;
    if (stored_ && (*stored_ < lowest || *stored_ > highest)) {
        // The range must still cover the stored value, or the base box would clamp it: a stored 15
        // under limits 0 to 10 needs the range 0 to 15.
        Base::setRange(std::min(*stored_, lowest), std::max(*stored_, highest));
        return;
    }
    stored_.reset();
    Base::setRange(lowest, highest);
}

template <typename Base, typename T>
void LimitedSpinBox<Base, T>::show_stored_value(T value)
{
    // Cleared first, so that a valueChanged sent by the next two calls finds no stored value to
    // release.
    stored_.reset();
    Base::setRange(std::min(value, lowest_), std::max(value, highest_));
    Base::setValue(value);
    // As the box holds it, rounded to its decimals.
    const T shown = Base::value();
    if (shown >= lowest_ && shown <= highest_) {
        Base::setRange(lowest_, highest_);
        return;
    }
    stored_ = shown;
    stored_text_ = Base::text();
}

template <typename Base, typename T>
bool LimitedSpinBox<Base, T>::release()
{
    if (!stored_)
        return false;
    // Cleared before the range narrows: setRange() clamps the value, 15 to 10 for limits 0 to 10,
    // and the valueChanged it sends would otherwise call release() again.
    stored_.reset();
    Base::setRange(lowest_, highest_);
    return true;
}

template <typename Base, typename T>
bool LimitedSpinBox<Base, T>::edited_beyond(const QString& input, T value) const
{
    // Text equal to stored_text_ counts as unedited, so the stored value itself passes.
    return stored_ && input != stored_text_ && (value < lowest_ || value > highest_);
}

template <typename Base, typename T>
QValidator::State LimitedSpinBox<Base, T>::validate(QString& input, int& pos) const
{
    normalise(input);
    QValidator::State state = Base::validate(input, pos);
    // An edited stored value beyond the limits is not taken (fixup brings it within).
    const bool beyond = state == QValidator::Acceptable && edited_beyond(input, Base::valueFromText(input));
    if (beyond)
        state = QValidator::Intermediate;
    if (state == QValidator::Invalid || beyond)
        show_input_hint(const_cast<LimitedSpinBox*>(this), hint());
    return state;
}

template <typename Base, typename T>
void LimitedSpinBox<Base, T>::fixup(QString& input) const
{
    Base::fixup(input);
    int pos = 0;
    QString copy = input;
    // The base check is used because validate() of this class answers Intermediate for the very
    // text that is to be brought within the limits.
    if (Base::validate(copy, pos) != QValidator::Acceptable)
        return;
    const T value = Base::valueFromText(copy);
    if (edited_beyond(copy, value))
        input = Base::prefix() + Base::textFromValue(std::clamp(value, lowest_, highest_)) + Base::suffix();
}

template <typename Base, typename T>
void LimitedSpinBox<Base, T>::stepBy(int steps)
{
    // The first step of a stored value beyond the limits brings it to the nearest limit.
    if (!release())
        Base::stepBy(steps);
}

template class LimitedSpinBox<QDoubleSpinBox, double>;
template class LimitedSpinBox<QSpinBox, int>;

DecimalSpinBox::DecimalSpinBox(QWidget* parent) : LimitedSpinBox(parent) {}

void DecimalSpinBox::normalise(QString& input) const
{
    const QString point = locale().decimalPoint();
    if (point.size() != 1)
        return;
    // One character replaces one, so the cursor position given to validate() still fits the text.
    for (QChar& c : input)
        if (c == u'.' || c == u',')
            c = point.front();
}

QString DecimalSpinBox::hint() const
{
    return tr("Type a number from %1 to %2, with at most %3 digits after \".\" or \",\"")
        .arg(locale().toString(lowest(), 'g', 7), locale().toString(highest(), 'g', 7))
        .arg(decimals());
}

WholeSpinBox::WholeSpinBox(QWidget* parent) : LimitedSpinBox(parent) {}

QString WholeSpinBox::hint() const
{
    return tr("Type a whole number from %1 to %2").arg(locale().toString(lowest()), locale().toString(highest()));
}

}  // namespace tervalis
