#include "ui/shell/MainScreen.h"

#include "ui/shell/ContentView.h"

namespace zelvane {

// The signed-in screen is the main window's content: the board sidebar, the
// board area, the panels and sheets it presents (the guided tour among them)
// and the banner. (Replaces the shell's stand-in screen.)
QWidget* makeMainScreen(AppState& app, const ScreenMakers& makers, QWidget* parent)
{
    auto* screen = new ContentView(app, makers, parent);
    screen->setObjectName(QStringLiteral("mainScreen"));
    return screen;
}

} // namespace zelvane
