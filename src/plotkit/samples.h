#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

namespace plotkit {

// The samples of one curve axis: an immutable array that curves and their owners share
// without copying. Made from a vector (moved in) or from an array already shared.
class Samples {
public:
    using Buffer = std::shared_ptr<const std::vector<double>>;

    Samples() = default;
    Samples(std::vector<double> values)
        : buffer_(std::make_shared<const std::vector<double>>(std::move(values))) {}
    Samples(std::initializer_list<double> values) : Samples(std::vector<double>(values)) {}
    // A null buffer counts as no samples.
    Samples(Buffer buffer) : buffer_(std::move(buffer)) {}

    const std::vector<double>& values() const { return buffer_ ? *buffer_ : empty_values(); }
    // The shared array; null when there are no samples.
    const Buffer& buffer() const { return buffer_; }
    std::size_t size() const { return values().size(); }
    bool empty() const { return values().empty(); }

private:
    static const std::vector<double>& empty_values()
    {
        static const std::vector<double> none;
        return none;
    }

    Buffer buffer_;
};

}  // namespace plotkit
