#pragma once

#include <QString>

namespace zelvane {

// The zoom of one board: an integer percentage within 50…200, remembered per
// board in the settings. Board views scale their sizes by percentage / 100.
namespace BoardZoom {

inline constexpr int minimum = 50;
inline constexpr int maximum = 200;
inline constexpr int step = 10;
inline constexpr int standard = 100;

// The value clamped into minimum…maximum.
constexpr int clamped(int percent)
{
    return percent < minimum ? minimum : (percent > maximum ? maximum : percent);
}
// Steps are not snapped to multiples of the step: 73 zooms in to 83.
constexpr int zoomedIn(int percent)
{
    return clamped(percent + step);
}
constexpr int zoomedOut(int percent)
{
    return clamped(percent - step);
}

// The stored percentage of the board, clamped; standard when none is stored.
// A stored value that does not read as an integer loads as the minimum.
int load(const QString& boardId);
// Stores the clamped percentage for the board, replacing any earlier value:
// load() reads it back at once, the settings file has it a moment later
// (Settings::setValueSoon).
void save(int percent, const QString& boardId);

// The scale factor of a percentage (1.0 at standard).
constexpr double factor(int percent)
{
    return percent / 100.0;
}

} // namespace BoardZoom

} // namespace zelvane
