#pragma once

class QWidget;

namespace zelvane {

class AppState;
struct ScreenMakers;

// The screen shown while signed in. Built afresh each time the user signs in,
// so that its state starts clean.
QWidget* makeMainScreen(AppState& app, const ScreenMakers& makers, QWidget* parent = nullptr);

} // namespace zelvane
