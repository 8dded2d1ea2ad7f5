/*
 * Checks and converts the keys that name entries of the file, and writes the attributes of a new
 * entry one at a time. Numbers become names through number_key() and come back through
 * key_number(), which accepts just the form the first one writes. An installed WriteFault is asked
 * before each attribute and can stop the creation there by throwing.
 */
#include "api/database/hdf5/keyed.h"

#include <QCoreApplication>

#include "api/database/hdf5/errors.h"
#include "utils/instance.h"

#include <limits>

namespace tervalis::hdf5::detail {

bool is_member_key(const QString& key)
{
    return !key.isEmpty() && key != QLatin1String(".") && !key.contains(QLatin1Char('/'));
}

const QString& member_key(const QString& key, const char* what)
{
    if (!is_member_key(key))
        throw StoreError(
            QCoreApplication::translate("Storage", "\"%1\" is not a %2").arg(key, QString::fromLatin1(what)));
    return key;
}

QString number_key(int number)
{
    return QString::number(number);
}

std::optional<int> key_number(const QString& name)
{
    bool ok = false;
    const int number = name.toInt(&ok);
    // Converting back and comparing refuses text that toInt() accepts but number_key() would not
    // write: "007" gives 7, whose text is "7", so the name stands for no number.
    if (!ok || number < 0 || number_key(number) != name)
        return std::nullopt;
    return number;
}

int stored_int(const h5::Object& object, const char* name)
{
    const std::int64_t value = object.read_int_attribute(name);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw StoreError(QCoreApplication::translate("Storage", "Attribute \"%1\" of \"%2\" holds %3, out of range")
                             .arg(QString::fromLatin1(name), QString::fromStdString(object.path()))
                             .arg(value));
    return int(value);
}

void before_step(const char* step)
{
    // Without an installed instance the step goes ahead and get() is not reached.
    if (SingleInstance<WriteFault>::exists())
        SingleInstance<WriteFault>::get().before(step);
}

void create_attributes_by_step(h5::Object& object, const NewAttributes& attributes)
{
    for (const NewAttribute& attribute : attributes) {
        before_step(attribute.name);
        object.add_attribute(attribute.name, attribute.type, attribute.value);
    }
}

}  // namespace tervalis::hdf5::detail
