#include "widgets/projectedit.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace tervalis {

const char* const validator_regex =
    R"re([a-zA-Zа-яА-Я0-9 !"#$%&'()*+,\-./:;<=>?@\[\\\]'_`{\|}~‚„…†‡€‰‹‘’“”•–—™¤¦§©«¬®°±µ¶·№»]*)re";

QRegularExpressionValidator* project_text_validator()
{
    static QPointer<QRegularExpressionValidator> validator;
    if (!validator)
        validator = new QRegularExpressionValidator(QRegularExpression(QString::fromUtf8(validator_regex)),
                                                    QCoreApplication::instance());
    return validator;
}

namespace {

void limit(QLineEdit* edit, int max_length)
{
    edit->setMaxLength(max_length);
    edit->setValidator(project_text_validator());
}

}  // namespace

NameLineEdit::NameLineEdit(QWidget* parent) : QLineEdit(parent)
{
    limit(this, 8);
}

DescriptionTextEdit::DescriptionTextEdit(QWidget* parent) : QLineEdit(parent)
{
    limit(this, 40);
}

DatabaseNameLineEdit::DatabaseNameLineEdit(QWidget* parent) : QLineEdit(parent)
{
    limit(this, 20);
}

}  // namespace tervalis
