// Text checks, the alert rule and the diagram picture conversion.

#include "api/database/base/diagram.h"
#include "api/database/base/errors.h"
#include "api/database/base/object.h"
#include "api/database/base/values.h"
#include "utils/cp1251.h"

#include <QCoreApplication>

#include <cstring>

namespace tervalis {

namespace {

// QString::size() counts UTF-16 units, so a surrogate pair would count twice; here it counts as
// one character, while a surrogate without its partner counts as one by itself. A letter followed
// by one pair has size 3 and gives 2.
qsizetype code_point_count(const QString& value)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < value.size(); ++i, ++count)
        if (value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate())
            ++i;
    return count;
}

}  // namespace

void check_string(const QString& value, int max_count)
{
    // The limit is inclusive: with max_count 8, a text of 8 characters passes and one of 9 throws.
    // An empty text passes both tests.
    if (code_point_count(value) > max_count)
        throw ValueCheckError(QCoreApplication::translate("Storage", "Value is too big"));
    for (const QChar c : value)
        if (!cp1251::can_encode(c))
            throw ValueCheckError(QCoreApplication::translate("Storage", "Value contains non-cp1251 symbols"));
}

void BaseDescribedObject::name_check(const QString& value)
{
    check_string(value, max_name_length);
}

void BaseDescribedObject::description_check(const QString& value)
{
    check_string(value, max_description_length);
}

// The alert type picks the rule, and within a rule the worst state is tested first, so the first
// match is the answer and reordering the tests would change it. A level that is switched off is
// skipped. Comparisons are strict: a value equal to a level does not cross it.
AlertStatus get_alert_status(const ScalarNumbers& scalar_data, int alert_type,
                             const AlertLevelSwitches& alert_levels_enabled, const AlertLevels& alert_levels)
{
    const auto& on = alert_levels_enabled;
    // Levels are compared as the doubles their 32-bit values widen to; NaN fails every comparison.
    const auto level = [&](std::size_t slot) { return double(alert_levels[slot]); };
    const double v = scalar_data[0];
    switch (alert_type) {
    // Upper limits, slot 0 being the worst. With levels 10, 7, 4 all on, 8 gives WARNING; with
    // slot 1 off the same 8 falls through to ATTENTION.
    case 1:
        if (on[0] && v > level(0))
            return AlertStatus::ALERT;
        if (on[1] && v > level(1))
            return AlertStatus::WARNING;
        if (on[2] && v > level(2))
            return AlertStatus::ATTENTION;
        return AlertStatus::NORMAL;
    // Lower limits, so the slots swap severity: slot 2 is the worst and slot 0 the mildest. With
    // levels 10, 7, 4 all on, 5 is not below 4 but is below 7, which gives WARNING.
    case 2:
        if (on[2] && v < level(2))
            return AlertStatus::ALERT;
        if (on[1] && v < level(1))
            return AlertStatus::WARNING;
        if (on[0] && v < level(0))
            return AlertStatus::ATTENTION;
        return AlertStatus::NORMAL;
    // Bands between neighbouring levels, in descending order; a band counts only when both its
    // levels are on. With 40, 30, 20, 10, the value 25 gives ALERT, 35 and 15 give WARNING, and 45
    // or 5 gives NORMAL.
    case 3:
        if (on[1] && on[2] && level(1) > v && v > level(2))
            return AlertStatus::ALERT;
        if (on[0] && on[1] && level(0) > v && v > level(1))
            return AlertStatus::WARNING;
        if (on[2] && on[3] && level(2) > v && v > level(3))
            return AlertStatus::WARNING;
        return AlertStatus::NORMAL;
    // A window with two limits on each side, where leaving it is the alarm. With 40, 30, 20, 10,
    // the values 45 and 5 give ALERT, 35 and 15 give WARNING, and 25 gives NORMAL.
    case 4:
        if (on[0] && v > level(0))
            return AlertStatus::ALERT;
        if (on[3] && v < level(3))
            return AlertStatus::ALERT;
        if (on[1] && v > level(1))
            return AlertStatus::WARNING;
        if (on[2] && v < level(2))
            return AlertStatus::WARNING;
        return AlertStatus::NORMAL;
    // Slots 0 and 1 limit the first scalar from above, while slots 2 and 3 are the lower and upper
    // bounds of the second one, which can raise the state to WARNING at most.
    case 5: {
        const double phase = scalar_data[1];
        if (on[0] && v > level(0))
            return AlertStatus::ALERT;
        if (on[1] && v > level(1))
            return AlertStatus::WARNING;
        if (on[2] && phase < level(2))
            return AlertStatus::WARNING;
        if (on[3] && phase > level(3))
            return AlertStatus::WARNING;
        return AlertStatus::NORMAL;
    }
    // Type 0, the default of a new capture specification, ends here.
    default:
        return AlertStatus::DISABLED;
    }
}

std::optional<QImage> BaseDiagram::get_image() const
{
    const std::optional<ImageArray> array = image_array();
    if (!array)
        return std::nullopt;
    const QList<qsizetype>& shape = array->shape;
    // The number of axes is tested first because the other tests index the shape; the size test
    // keeps the row copies below inside the array.
    if (shape.size() != 3 || shape[2] != image_channels || shape[0] < 0 || shape[1] < 0
        || array->values.size() != shape[0] * shape[1] * shape[2])
        throw Error(QCoreApplication::translate("Storage", "The diagram picture array is no RGB picture"));
    const int height = int(shape[0]);
    const int width = int(shape[1]);
    const qsizetype line_bytes = qsizetype(width) * image_channels;
    QImage image(width, height, QImage::Format_RGB888);
    // Copied row by row because QImage pads each scan line to a multiple of 4 bytes while the
    // array is packed: at width 5 a row has 15 bytes but its scan line takes 16.
    for (int row = 0; row < height; ++row)
        std::memcpy(image.scanLine(row), array->values.constData() + row * line_bytes, size_t(line_bytes));
    return image;
}

void BaseDiagram::set_image(const QImage& image)
{
    // A picture's own channels: grey, red-green-blue, or red-green-blue-alpha where it has alpha.
    QImage source;
    qsizetype channels = 0;
    // Converting first leaves one byte per channel in a known order, so the rows can be copied as
    // they are. A null image takes the last branch and yields an array with no values.
    if (image.format() == QImage::Format_Grayscale8) {
        source = image;
        channels = 1;
    } else if (image.hasAlphaChannel()) {
        source = image.convertToFormat(QImage::Format_RGBA8888);
        channels = 4;
    } else {
        source = image.convertToFormat(QImage::Format_RGB888);
        channels = 3;
    }
    const qsizetype height = source.height();
    const qsizetype width = source.width();
    // Computed from the width rather than taken from bytesPerLine(), which would bring the scan
    // line padding into the array.
    const qsizetype line_bytes = width * channels;
    ImageArray array;
    array.shape = channels == 1 ? QList<qsizetype>{height, width} : QList<qsizetype>{height, width, channels};
    array.values.resize(height * line_bytes);
    for (qsizetype row = 0; row < height; ++row)
        std::memcpy(array.values.data() + row * line_bytes, source.constScanLine(int(row)), size_t(line_bytes));
    set_image_array(array);
}

}  // namespace tervalis
