#pragma once

// Shared helpers of the tests.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

class QTranslator;

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
// Bytes print as hexadecimal digits, a space between bytes, the first 64 of them.
inline void PrintTo(const QByteArray& b, std::ostream* os)
{
    *os << b.size() << " bytes: " << b.left(64).toHex(' ').toStdString() << (b.size() > 64 ? " ..." : "");
}
QT_END_NAMESPACE

namespace tervalis::testing {

// The temporary HOME folder the test run uses.
QString test_home();
void set_test_home(const QString& path);

// Folder of the source tree and of the built program.
QString source_dir();
QString bin_dir();

// Another program holding something open: `hold` runs in a child process, which keeps what it
// returns until this object ends (the child then ends as if killed, without closing it).
class OtherProcess {
public:
    explicit OtherProcess(const std::function<std::shared_ptr<void>()>& hold);
    ~OtherProcess();
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    // Whether `hold` returned in the child.
    bool holding() const { return holding_; }

private:
    int child_ = -1;
    int release_ = -1;
    bool holding_ = false;
};

// Another program that does its work a step at a time: the child process is made now, before
// this one opens anything it could share with it, and step() runs the next of `steps` there and
// gives back the text it returned (or why it failed). The child ends, as if killed, with this object.
class OtherProgram {
public:
    using Step = std::function<std::string()>;
    explicit OtherProgram(std::vector<Step> steps);
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    std::string step();

private:
    int child_ = -1;
    int go_ = -1;
    int said_ = -1;
};

// Installs the program's translator of a language ("ru_RU", or "en_US", whose catalogue holds
// the English plural forms alone) for the life of the guard; loaded() is false without the file.
class Translation {
public:
    explicit Translation(const QString& language);
    ~Translation();
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;
    bool loaded() const { return loaded_; }

private:
    QTranslator* translator_;
    bool loaded_;
};

class RussianTranslation : public Translation {
public:
    RussianTranslation() : Translation(QStringLiteral("ru_RU")) {}
};

// A Russian translator for the life of the result where russian is set; none in English.
inline std::unique_ptr<RussianTranslation> translation_for(bool russian)
{
    return russian ? std::make_unique<RussianTranslation>() : nullptr;
}

// NaN-aware equality of two numbers.
inline ::testing::AssertionResult same_number(double a, double b)
{
    if ((std::isnan(a) && std::isnan(b)) || a == b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " != " << b;
}

// Element-wise comparison naming the first differing index.
template <typename T>
::testing::AssertionResult same_values(const std::vector<T>& a, const std::vector<T>& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes differ: " << a.size() << " != " << b.size();
    for (size_t i = 0; i < a.size(); ++i) {
        const bool both_nan = [&] {
            if constexpr (std::is_floating_point_v<T>)
                return std::isnan(a[i]) && std::isnan(b[i]);
            return false;
        }();
        if (!both_nan && !(a[i] == b[i]))
            return ::testing::AssertionFailure() << "first difference at index " << i << ": " << a[i]
                                                 << " != " << b[i];
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tervalis::testing
