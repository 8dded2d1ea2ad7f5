#pragma once

namespace tervalis {

// Diagram pictures are 496 x 377 pixels with red, green and blue channels.
inline constexpr int image_width = 496;
inline constexpr int image_height = 377;
inline constexpr int image_channels = 3;

}  // namespace tervalis
