// The peers of the app's start-up: a bare Qt widget window of the app's size,
// started, shown and painted once, reported as the app reports it; with
// "--text", the same window showing one line of text.
//
// The second peer shows what any window that draws text pays before its
// first paint and a bare window does not: fontconfig reading the desktop's
// font configuration, Qt's font database, a font engine and its shaping.

#include "app/StartupProbe.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <memory>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const bool withText = QApplication::arguments().contains(QStringLiteral("--text"));
    std::unique_ptr<QWidget> window;
    if (withText)
        window = std::make_unique<QLabel>(QStringLiteral("Sign in to Zelvane"));
    else
        window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Zelvane"));
    window->resize(1100, 700);
    zelvane::StartupProbe::watch(window.get());
    window->show();
    return application.exec();
}
