#pragma once

#include <QColor>

namespace plotkit {

// Global drawing options, set once before any plot exists.
struct ConfigOptions {
    QColor background = Qt::black;
    QColor foreground = QColor(150, 150, 150);
    bool antialias = false;
};

const ConfigOptions& config_options();
void set_config_options(const ConfigOptions& options);

}  // namespace plotkit
