#pragma once

// What a measurement without an array holds, shown where a data tab's plot would be: its capture
// type, date and time and status, its scalar values as presented with their names and units, and
// a word that it has no waveform or spectrum and that its trend shows its history.

#include <QString>
#include <QWidget>

#include <memory>

namespace tervalis {

class BaseProject;
class BaseCaptureSpecification;

class ScalarValuesView : public QWidget {
public:
    // Reads the measurement once; an error of the project reaches the caller.
    ScalarValuesView(const BaseProject& project, const std::shared_ptr<BaseCaptureSpecification>& spec,
                     const QString& data_index, QWidget* parent = nullptr);
};

}  // namespace tervalis
