#include "plotkit/plotkit.h"

namespace plotkit {
namespace {
ConfigOptions& options_instance()
{
    static ConfigOptions options;
    return options;
}
}  // namespace

const ConfigOptions& config_options()
{
    return options_instance();
}

void set_config_options(const ConfigOptions& options)
{
    options_instance() = options;
}

}  // namespace plotkit
