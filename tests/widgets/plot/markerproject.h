#pragma once

// A controller test with one spectrum stored under a capture specification, for the marker dialogs.

#include "fixtures/controller.h"

namespace tervalis::testing {

class MarkerProjectTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        spec = add_branch(QStringLiteral("d"), QStringLiteral("Fan"), QStringLiteral("P2"), QStringLiteral("Vel"));
        key = store_spectrum(spec, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    }

    // A spectrum of the values from 0 Hz to `upper` Hz; returns its key.
    QString store_spectrum(const std::shared_ptr<BaseCaptureSpecification>& parent, std::vector<double> values,
                           float upper = 100)
    {
        return add_spectrum(control(), parent, std::move(values), ++id_, 0, upper);
    }

    // A marker at `position`, stored through the controller; returns its key.
    QString add_marker(double position, const QString& name = QString(), const QString& description = QString())
    {
        const QStringList before = control().get_marker_indices(spec, key);
        MarkerOptions options;
        if (!name.isEmpty())
            options.name = name;
        options.description = description;
        control().create_marker(spec, key, MarkerType::DATA_INDEX, position, options);
        for (const QString& k : control().get_marker_indices(spec, key))
            if (!before.contains(k))
                return k;
        throw Error(QStringLiteral("no marker"));
    }

    std::shared_ptr<BaseCaptureSpecification> spec;
    QString key;

private:
    int id_ = 0;
};

}  // namespace tervalis::testing
