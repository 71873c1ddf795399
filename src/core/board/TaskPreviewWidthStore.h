#pragma once

namespace zelvane {

// The side panel's preferred width, shared by every board, in the user's
// settings under Settings::taskPreviewWidthKey.
namespace TaskPreviewWidthStore {

inline constexpr double defaultWidth = 420;
inline constexpr double minimum = 300;
inline constexpr double maximum = 720;

// `width` brought into minimum...maximum.
double clamped(double width);

// The stored width, clamped (a stored value that is not a number reads as
// 0, hence the minimum), or defaultWidth when nothing is stored.
double load();

// Stores `width`, clamped, as a floating-point number.
void save(double width);

} // namespace TaskPreviewWidthStore

} // namespace zelvane
