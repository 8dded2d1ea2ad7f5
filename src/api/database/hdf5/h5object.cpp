/*
 * Gives the store classes their way to the HDF5 object behind them and converts its attributes to
 * C++ types. Every attribute access here goes through h5_object(), which first carries out a
 * pending reopen and then refuses a closed handle. Access, deletion and reopening share three
 * members, handle_, reopening_ and deleted_, and the deleted mark wins over a pending reopen. The
 * typed readers build on required_value() where the attribute must exist and on get_value() where
 * a default stands in for a missing one.
 */
#include "api/database/hdf5/h5object.h"

#include <QCoreApplication>

#include "api/database/hdf5/datetime.h"
#include "api/database/hdf5/errors.h"
#include "api/database/hdf5/project.h"

#include <limits>

namespace tervalis::hdf5 {

// Asking the parent through h5_group() reopens it first if it is waiting as well, so the calls
// climb until they reach an open ancestor or the root.
void H5Object::reopen() const
{
    h5::Group root;
    const h5::Group* holder = nullptr;
    if (reopening_->parent) {
        holder = &reopening_->parent->h5_group();
    } else {
        root = project()->h5_file().root();
        holder = &root;
    }
    const h5::Group container = holder->open_group(reopening_->container);
    // The variant still tells which kind the old handle was, and the same kind is opened again.
    if (std::holds_alternative<h5::Group>(handle_))
        handle_ = container.open_group(reopening_->name);
    else
        handle_ = container.open_dataset(reopening_->name);
    // Cleared last: if an open above throws, the data stays and the next access tries again.
    reopening_.reset();
}

const h5::Object& H5Object::h5_object() const
{
    if (reopening_ && !deleted_)
        reopen();
    const h5::Object& object = std::visit([](const auto& handle) -> const h5::Object& { return handle; }, handle_);
    if (!object.is_open())
        throw StoreError(deleted_
                             ? QCoreApplication::translate("Storage", "The object has been deleted from the project")
                             : QCoreApplication::translate("Storage", "The project of the object is closed"));
    return object;
}

h5::Object& H5Object::h5_object()
{
    return const_cast<h5::Object&>(std::as_const(*this).h5_object());
}

const h5::Group& H5Object::h5_group() const
{
    // Called for its checks and for a pending reopen, which replaces the content of handle_; the
    // pointer must be taken afterwards.
    h5_object();
    const h5::Group* group = std::get_if<h5::Group>(&handle_);
    if (!group)
        throw StoreError(QCoreApplication::translate("Storage", "The object is not stored as a group"));
    return *group;
}

h5::Group& H5Object::h5_group()
{
    return const_cast<h5::Group&>(std::as_const(*this).h5_group());
}

std::optional<h5::Value> H5Object::get_value(const h5::Name& key) const
{
    return h5_object().attribute(key);
}

void H5Object::set_value(const h5::Name& key, const h5::Value& value)
{
    h5_object().write_attribute(key, value);
}

h5::Value H5Object::required_value(const char* key) const
{
    return h5_object().read_attribute(key);
}

int H5Object::int_value(const char* key) const
{
    return narrow_int(required_value(key).to_int(), key);
}

double H5Object::double_value(const char* key) const
{
    return required_value(key).to_double();
}

bool H5Object::flag_value(const char* key) const
{
    const std::optional<h5::Value> value = get_value(key);
    return value && value->to_bool();
}

QString H5Object::text_value(const char* key) const
{
    const std::optional<h5::Value> value = get_value(key);
    return value ? value->to_text() : QStringLiteral("None");
}

QDateTime H5Object::datetime_value(const char* key) const
{
    return parse_datetime(required_value(key).to_text());
}

void H5Object::set_datetime_value(const char* key, const QDateTime& value)
{
    set_value(key, datetime_text(value));
}

void H5Object::check_count(const h5::Value& value, const char* key, std::size_t count)
{
    if (value.is_array() && value.size() == count)
        return;
    if (value.is_array())
        throw StoreError(QCoreApplication::translate("Storage", "attribute \"%1\" holds %2 elements where %3 elements "
                                                                "are expected")
                             .arg(QString::fromLatin1(key))
                             .arg(value.size())
                             .arg(count));
    throw StoreError(
        QCoreApplication::translate("Storage", "attribute \"%1\" holds a single value where %2 elements are expected")
            .arg(QString::fromLatin1(key))
            .arg(count));
}

int H5Object::narrow_int(std::int64_t value, const char* key)
{
    // Tested in 64 bits before the cast: 2147483647 passes, 2147483648 is refused.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw StoreError(
            QCoreApplication::translate("Storage", "attribute \"%1\" holds %2, which is out of the range of the member")
                .arg(QString::fromLatin1(key))
                .arg(value));
    return static_cast<int>(value);
}

void H5Object::mark_deleted()
{
    // With the mark set, h5_object() reports a deletion instead of a closed project and skips the
    // reopen.
    deleted_ = true;
    reopening_.reset();
    std::visit([](auto& handle) { handle.close(); }, handle_);
}

}  // namespace tervalis::hdf5
