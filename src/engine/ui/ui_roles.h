#pragma once
// The user interface's bits in Component::roles(): the kinds it looks for among every component of
// a canvas's tree each frame, told apart without a cast.

#include <cstdint>

namespace engine::ui {

inline constexpr std::uint32_t kRectTransformRole = 1u << 0;
inline constexpr std::uint32_t kGraphicRole = 1u << 1;
inline constexpr std::uint32_t kCanvasRole = 1u << 2;
inline constexpr std::uint32_t kRectMaskRole = 1u << 3;

}  // namespace engine::ui
