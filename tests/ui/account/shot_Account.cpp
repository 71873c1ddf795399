// Not a test: grabs the account screens to PNG files under /tmp/zv-account
// (light and dark, narrow and wide) for looking at them.
#include "AccountFixture.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

using namespace zelvane;

namespace {

QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x1e, 0x1e, 0x1e));
    p.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
    p.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    p.setColor(QPalette::AlternateBase, QColor(0x33, 0x33, 0x33));
    p.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
    p.setColor(QPalette::Button, QColor(0x33, 0x33, 0x33));
    p.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xe8));
    p.setColor(QPalette::Highlight, QColor(0x0a, 0x84, 0xff));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(0x88, 0x88, 0x88));
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString out = QStringLiteral("/tmp/zv-account");
    QDir().mkpath(out);
    const QStringList only = app.arguments().mid(1);
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
        for (const QSize size : {QSize(1100, 720), QSize(660, 640)}) {
            const QString suffix = QStringLiteral("-%1-%2").arg(dark ? "dark" : "light").arg(size.width());
            AccountFixture f;
            f.showSignedIn(size);
            FakeUser* user = f.service.state.user(f.userId);
            user->github.connected = true;
            user->github.username = QStringLiteral("ada");
            user->github.repos = {{QStringLiteral("ada/analytical-engine"), true},
                                  {QStringLiteral("ada/notes"), false}};
            awaitTask(f.state->refreshGitHub());
            f.openBoard();
            const QList<BoardPane> panes{BoardPane::profile, BoardPane::gitConnect, BoardPane::security,
                                         BoardPane::legal, BoardPane::members};
            for (BoardPane pane : panes) {
                if (!only.isEmpty() && !only.contains(pane.rawValue()))
                    continue;
                f.state->setBoardPane(pane);
                if (pane == BoardPane::gitConnect) {
                    QTest::qWait(200);
                    if (auto* d = f.find<QAbstractButton>("reposDisclosure"))
                        d->click();
                }
                QTest::qWait(250);
                f.window->grab().save(out + QLatin1Char('/') + pane.rawValue() + suffix + QStringLiteral(".png"));
            }
            if (only.isEmpty() || only.contains(QStringLiteral("discard"))) {
                // A name typed on the profile page, then another pane: the
                // question over the panel.
                f.state->setBoardPane(BoardPane::profile);
                QTest::qWait(250);
                if (auto* name = f.find<QLineEdit>("nameField"))
                    QTest::keyClicks(name, QStringLiteral(" Byron"));
                if (auto* legal = f.find<QAbstractButton>("settingsRow-legal"))
                    legal->click();
                QTest::qWait(150);
                f.window->grab().save(out + QStringLiteral("/discard") + suffix + QStringLiteral(".png"));
                if (auto* box = f.window->findChild<QWidget*>("discardDialog"))
                    box->grab().save(out + QStringLiteral("/discard-question") + suffix + QStringLiteral(".png"));
                if (auto* keep = f.window->findChild<QAbstractButton*>("keepEditing"))
                    keep->click();
            }
            f.state->setBoardPane(BoardPane::workspace);
        }
    }
    return 0;
}
