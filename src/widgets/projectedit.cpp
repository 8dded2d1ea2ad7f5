#include "widgets/projectedit.h"

#include "widgets/inputhint.h"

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

QString project_text_hint(int max_length)
{
    return QCoreApplication::translate("tervalis::ProjectTextEdit",
                                       "At most %1 characters: Latin and Russian letters (no Ё), digits, the space "
                                       "and punctuation")
        .arg(max_length);
}

namespace {

void limit(QLineEdit* edit, int max_length)
{
    edit->setMaxLength(max_length);
    edit->setValidator(project_text_validator());
    // A key or paste cut at the limit or refused by the validator says what the edit takes; text
    // the program sets is cut while the edit has no focus and says nothing.
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, max_length] {
        if (edit->hasFocus())
            show_input_hint(edit, project_text_hint(max_length));
    });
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
