#include "HeldApp.h"
#include "TestMain.h"
#include "ui/kit/DesktopPalette.h"

#include <QScopeGuard>
#include <QTest>

using namespace zelvane;

namespace tst_FieldsFollowPalette {

class TestFieldsFollowPalette : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useTemporarySettings(); }
    void cleanup() { QApplication::setPalette(QPalette()); }

    // The desktop turns dark, then light again, while every screen is on
    // show: each text field's text takes the new colours. A field that
    // fixed its whole palette (a style sheet does) would keep dark text on
    // a surface turned dark.
    void everyTextFieldFollowsTheDesktop()
    {
        HeldApp a;
        // A checklist item, so the edit panel shows its field too.
        FakeChecklistItem item;
        item.id = QStringLiteral("c1");
        item.content = QStringLiteral("Step");
        a.f.service.state.task(a.alphaTask)->checklist.append(item);
        awaitTask(a.state().activeStore()->refresh());
        const QList<std::pair<QString, QWidget*>> screens = a.everyScreen();
        const auto deleteScreens = qScopeGuard([&screens] {
            for (const auto& [name, screen] : screens)
                delete screen;
        });
        for (const QPalette& palette : {DesktopPalette::dark(), QPalette()}) {
            QApplication::setPalette(palette);
            QCoreApplication::processEvents();
            const QColor text = QApplication::palette().color(QPalette::Text);
            QStringList stale;
            int checked = 0;
            for (const auto& [name, screen] : screens) {
                for (QWidget* field : screen->findChildren<QWidget*>()) {
                    if (!takesText(field) || !field->isVisibleTo(screen))
                        continue;
                    ++checked;
                    if (field->palette().color(QPalette::Text) != text)
                        stale << name + QStringLiteral(": ") + field->objectName();
                }
            }
            QVERIFY(checked > 0);
            QVERIFY2(stale.isEmpty(), qPrintable(stale.join(QStringLiteral("; "))));
        }
    }
};

} // namespace tst_FieldsFollowPalette

ZELVANE_TEST_MAIN(tst_FieldsFollowPalette::TestFieldsFollowPalette)
#include "tst_FieldsFollowPalette.moc"
