#pragma once

// Fixed names and numbers of the project file layout.

#include <cstddef>

namespace tervalis::hdf5 {

// Format version written into every new project file as the root attribute "project_version".
inline constexpr int PROJECT_VERSION = 1;

namespace layout {

// Groups below the root.
inline constexpr const char* DATABASES = "DATABASES";
inline constexpr const char* SETS = "SETS";
// Groups below a database, a unit, a point, a capture specification.
inline constexpr const char* UNITS = "UNITS";
inline constexpr const char* DATA = "DATA";
// The array of a measurement, a dataset of its group.
inline constexpr const char* DATASET = "DATASET";
inline constexpr const char* POINTS = "POINTS";
inline constexpr const char* DIAGRAMS = "DIAGRAMS";
inline constexpr const char* ROUTES = "ROUTES";
inline constexpr const char* SPECS = "SPECS";
inline constexpr const char* SPEC_LINKS = "SPEC_LINKS";
inline constexpr const char* FIELDS = "FIELDS";
inline constexpr const char* CONNECTIONS = "CONNECTIONS";
inline constexpr const char* MARKERS = "MARKERS";

// The most values the array of a measurement holds: a complex waveform of the longest capture
// (2^20 samples), real and imaginary parts.
inline constexpr std::size_t max_array_values = std::size_t(2) << 20;

// The largest collector identifier (pellix_id) the store hands out: the collector reserves
// 65534 and 65535, so a creation that would need a larger one fails.
inline constexpr int max_pellix_id = 65533;

}  // namespace layout
}  // namespace tervalis::hdf5
