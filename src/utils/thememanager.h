#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>

namespace tervalis {

class TemplateEnvironment;

// One colour palette; colours as "#rrggbb" texts.
struct ThemePalette {
    QString font_family;
    QString danger;
    QString warning;
    QString success;
    int density_scale = 0;
    QString button_shape;
    QString primaryColor;
    QString primaryLightColor;
    QString secondaryColor;
    QString secondaryLightColor;
    QString secondaryDarkColor;
    QString primaryTextColor;
    QString secondaryTextColor;
};

// The program's colour palette, and the rendering of a style-sheet template with it.
// Reached as theme_manager(); starts with the light palette. The palette members are read
// directly (theme_manager().primaryColor).
class ThemeManager {
public:
    // The built-in palettes in order: "light", "dark".
    static QList<std::pair<QString, ThemePalette>> themes();

    ThemeManager();
    ~ThemeManager();
    ThemeManager(const ThemeManager&) = delete;
    ThemeManager& operator=(const ThemeManager&) = delete;

    // The style-sheet template file; templates are then loaded from its folder.
    void set_path(const QString& path);
    std::optional<QString> path() const { return path_; }
    // Copies a palette into the members; an unknown key throws Error and changes nothing.
    void set_theme(const QString& theme_key);
    // Renders the template with the palette. Throws Error when no template was set,
    // TemplateNotFound / TemplateError from the template.
    QString get_theme() const;

    // "rgba(r, g, b, value)" of a "#rrggbb" colour; throws Error on a malformed colour.
    static QString opacity(const QString& theme, double value = 0.5);
    // A size scaled by the density: "@text" gives text repeated `scale` times, "unset" stays,
    // a text "12px" counts as 12; the result (value + density_interval * int(density_scale)
    // - 2 * border) * scale, or min_ when that is not positive. Throws Error on a bad number.
    static QVariant density(const QVariant& value, const QVariant& density_scale, double border = 0,
                            double scale = 1, double density_interval = 4, double min_ = 4);

    QString font_family;
    QColor danger;
    QColor warning;
    QColor success;
    int density_scale = 0;
    QString button_shape;
    QColor primaryColor;
    QColor primaryLightColor;
    QColor secondaryColor;
    QColor secondaryLightColor;
    QColor secondaryDarkColor;
    QColor primaryTextColor;
    QColor secondaryTextColor;

private:
    void apply(const ThemePalette& palette);

    std::optional<QString> path_;
    std::unique_ptr<TemplateEnvironment> env_;
};

// The program's theme manager.
ThemeManager& theme_manager();

}  // namespace tervalis
