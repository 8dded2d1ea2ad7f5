#include "support/testing.h"

namespace tervalis::testing {
namespace {
QString& home_path()
{
    static QString path;
    return path;
}
}  // namespace

QString test_home()
{
    return home_path();
}

void set_test_home(const QString& path)
{
    home_path() = path;
}

QString source_dir()
{
    return QStringLiteral(TERVALIS_SOURCE_DIR);
}

QString bin_dir()
{
    return QStringLiteral(TERVALIS_BIN_DIR);
}

}  // namespace tervalis::testing
