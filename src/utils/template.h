#pragma once

#include "utils/error.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantHash>
#include <QVariantList>

#include <functional>

namespace tervalis {

// A template that cannot be found or rendered.
class TemplateError : public Error {
public:
    using Error::Error;
    QString kind() const override { return QStringLiteral("TemplateError"); }
};

class TemplateNotFound : public TemplateError {
public:
    using TemplateError::TemplateError;
    QString kind() const override { return QStringLiteral("TemplateNotFound"); }
};

// A small text-template engine for style sheets. Templates are loaded by file name from one
// folder; "{{ name }}" is replaced by a variable, "{{ value|filter(arg, key=arg) }}" by the
// result of a filter (chained filters apply left to right). Values and arguments are variable
// names, numbers or quoted texts. Substituted values are not escaped. Numbers are written in
// their shortest form (0.5, 16, 2.25).
class TemplateEnvironment {
public:
    // A filter gets the value it is applied to, then the positional and the keyword arguments.
    using Filter = std::function<QVariant(const QVariant& value, const QVariantList& args, const QVariantHash& kwargs)>;

    explicit TemplateEnvironment(const QString& folder);

    void add_filter(const QString& name, Filter filter);
    // Renders the template file `name` of the folder. Throws TemplateNotFound or TemplateError.
    QString render(const QString& name, const QVariantHash& variables) const;
    QString render_text(const QString& text, const QVariantHash& variables) const;

private:
    QString folder_;
    QHash<QString, Filter> filters_;
};

// A value as a template writes it.
QString template_text(const QVariant& value);

}  // namespace tervalis
