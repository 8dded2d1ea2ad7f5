#pragma once

// Trend curves of fixed points for the plot widget tests.

#include "widgets/plot/dataobjects.h"

#include <memory>
#include <utility>
#include <vector>

namespace tervalis::testing {

// A trend of fixed points (no sources behind them).
class FakeTrend final : public DynamicDataObject {
public:
    FakeTrend(std::vector<double> x, std::vector<double> y) : DynamicDataObject(circles())
    {
        set_points({}, std::move(x), std::move(y), QStringLiteral("Value"));
    }
    QString x_label() const override { return QStringLiteral("Time"); }
    QString name() const override { return QStringLiteral("trend"); }

private:
    static StyleOptions circles()
    {
        StyleOptions options;
        options.symbol = QStringLiteral("o");
        return options;
    }
};

inline std::shared_ptr<BaseDataObject> trend(std::vector<double> x, std::vector<double> y)
{
    return std::make_shared<FakeTrend>(std::move(x), std::move(y));
}

}  // namespace tervalis::testing
