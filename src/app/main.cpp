#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelvane"));
    QApplication::setOrganizationName(QStringLiteral("Zelvane"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zelvane"));
    window.resize(1100, 700);
    window.show();
    return app.exec();
}
