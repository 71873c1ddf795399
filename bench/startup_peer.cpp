// The peer of the app's start-up: a bare Qt widget window of the app's size,
// started, shown and painted once, reported as the app reports it.

#include "app/StartupProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Zelvane"));
    window.resize(1100, 700);
    zelvane::StartupProbe::watch(&window);
    window.show();
    return application.exec();
}
