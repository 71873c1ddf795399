#include "TabWalk.h"
#include "TestMain.h"
#include "ui/kit/LockedPanel.h"
#include "ui/kit/OverlayHost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <limits>

using namespace zelvane;

namespace tst_OverlayHost {

// The one overlay host: panels and sheets over the window's content, the dim
// backdrop that swallows clicks, sizes, Escape, outside clicks and focus.
class TestOverlayHost : public QObject {
    Q_OBJECT

    struct Window {
        QWidget window;
        QWidget* content = new QWidget(&window);
        QPushButton* below = new QPushButton(QStringLiteral("Below"), content);
        QLineEdit* belowField = new QLineEdit(content);
        OverlayHost* host = nullptr;
        int belowClicks = 0;

        Window()
        {
            auto* layout = new QVBoxLayout(&window);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(content);
            auto* inner = new QVBoxLayout(content);
            inner->addWidget(below);
            inner->addWidget(belowField);
            host = new OverlayHost(content);
            QObject::connect(below, &QPushButton::clicked, [this] { ++belowClicks; });
            window.resize(1100, 700);
            window.show();
        }
        QWidget* backdrop() const { return cardOf(host->topContent())->parentWidget(); }
    };

    // The card that holds `content`: the child of its overlay layer.
    static QWidget* cardOf(QWidget* content)
    {
        for (QWidget* w = content; w && w->parentWidget(); w = w->parentWidget()) {
            if (w->parentWidget()->objectName() == QLatin1String("overlayLayer"))
                return w;
        }
        return nullptr;
    }

    // A sheet's content with a wanted size.
    static QWidget* sheet(int w, int h, QWidget** field = nullptr)
    {
        auto* content = new QWidget;
        content->setFixedSize(w, h);
        auto* edit = new QLineEdit(content);
        if (field)
            *field = edit;
        return content;
    }

private slots:
    void panelSizeAndCentre_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<qreal>("maxWidth");
        QTest::addColumn<qreal>("maxHeight");
        QTest::addColumn<QSize>("panel");
        const qreal inf = std::numeric_limits<qreal>::infinity();
        QTest::newRow("defaults fit") << QSize(1100, 700) << 960.0 << 660.0 << QSize(960, 660);
        QTest::newRow("window narrower") << QSize(800, 500) << 960.0 << 660.0 << QSize(752, 460);
        QTest::newRow("infinite maxima") << QSize(1100, 700) << inf << inf << QSize(1052, 660);
    }
    void panelSizeAndCentre()
    {
        QFETCH(QSize, window);
        QFETCH(qreal, maxWidth);
        QFETCH(qreal, maxHeight);
        QFETCH(QSize, panel);
        Window w;
        w.window.resize(window);
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        auto* content = new QWidget;
        w.host->presentPanel(content, maxWidth, maxHeight);
        QWidget* card = cardOf(content);
        QVERIFY(qobject_cast<LockedPanel*>(card));
        QCOMPARE(card->size(), panel);
        QCOMPARE(card->geometry().center(), w.host->rect().center());
        QCOMPARE(w.host->geometry(), w.content->rect());
        // The panel follows the window.
        w.window.resize(window + QSize(-100, -60));
        QTRY_COMPARE(card->size(),
                     LockedPanel::panelSize(QSizeF(w.content->size()), maxWidth, maxHeight).toSize());
    }

    void sheetTakesItsSizeCappedByTheWindow()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QWidget* small = sheet(460, 300);
        w.host->presentSheet(small);
        QCOMPARE(cardOf(small)->size(), QSize(462, 302)); // the content plus the 1-pixel border
        QWidget* big = sheet(2000, 2000);
        w.host->presentSheet(big);
        QCOMPARE(cardOf(big)->size(), QSize(1100 - 40, 700 - 40));
        QCOMPARE(w.host->count(), 2);
        QCOMPARE(w.host->topContent(), big);
    }

    void backdropSwallowsClicksAndKeys()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        auto* content = new QWidget;
        w.host->presentPanel(content);
        QWidget* backdrop = w.backdrop();
        for (auto button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            QTest::mouseClick(backdrop, button, {}, w.below->geometry().center());
        QCOMPARE(w.belowClicks, 0);
        // A panel ignores Escape (its content decides) and outside presses.
        QTest::keyClick(backdrop, Qt::Key_Escape);
        QCOMPARE(w.host->count(), 1);
        // Focus cannot go to the content below.
        w.belowField->setFocus();
        QTRY_VERIFY(!w.belowField->hasFocus());
        w.host->close(content);
        QVERIFY(!w.host->isVisible());
        QTest::mouseClick(w.below, Qt::LeftButton);
        QCOMPARE(w.belowClicks, 1);
    }

    // A panel's content decides what Escape does, wherever the focus is in
    // the panel: after a press on the content's background, on a button that
    // takes focus only from Tab, or with no control to hold it at all.
    void escapeReachesThePanelWhereverTheFocusIs_data()
    {
        QTest::addColumn<QString>("press");
        QTest::newRow("background") << "background";
        QTest::newRow("tab-only button") << "button";
        QTest::newRow("backdrop") << "backdrop";
        QTest::newRow("no control") << "none";
    }
    void escapeReachesThePanelWhereverTheFocusIs()
    {
        QFETCH(QString, press);
        struct Page : QWidget {
            int escapes = 0;
            void keyPressEvent(QKeyEvent* event) override
            {
                if (event->key() == Qt::Key_Escape)
                    ++escapes;
                else
                    QWidget::keyPressEvent(event);
            }
        };
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        auto* page = new Page;
        auto* layout = new QVBoxLayout(page);
        QLineEdit* field = nullptr;
        QPushButton* button = nullptr;
        if (press != u"none") {
            field = new QLineEdit(page);
            button = new QPushButton(QStringLiteral("Add"), page);
            button->setFocusPolicy(Qt::TabFocus);
            layout->addWidget(field);
            layout->addWidget(button);
        }
        layout->addStretch(1);
        w.host->presentPanel(page);
        if (field)
            QTRY_VERIFY(field->hasFocus());
        if (press == u"background")
            QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(page->width() / 2, page->height() - 10));
        else if (press == u"button")
            QTest::mouseClick(button, Qt::LeftButton);
        else if (press == u"backdrop")
            QTest::mouseClick(w.backdrop(), Qt::LeftButton, {}, QPoint(5, 5));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        if (field)
            QCOMPARE(focus, field);
        QTest::keyClick(focus, Qt::Key_Escape);
        QCOMPARE(page->escapes, 1);
        QCOMPARE(w.host->count(), 1);
    }

    void sheetEscapeAndOutsideClicks_data()
    {
        QTest::addColumn<bool>("outsideClick");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("closes");
        QTest::newRow("left, asked for") << true << int(Qt::LeftButton) << true;
        QTest::newRow("right, asked for") << true << int(Qt::RightButton) << true;
        QTest::newRow("middle, asked for") << true << int(Qt::MiddleButton) << false;
        QTest::newRow("left, not asked for") << false << int(Qt::LeftButton) << false;
    }
    void sheetEscapeAndOutsideClicks()
    {
        QFETCH(bool, outsideClick);
        QFETCH(int, button);
        QFETCH(bool, closes);
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QWidget* field = nullptr;
        QWidget* content = sheet(400, 300, &field);
        int closed = 0;
        OverlayOptions options;
        options.dismissOnOutsideClick = outsideClick;
        options.onClosed = [&closed] { ++closed; };
        w.host->presentSheet(content, options);
        QVERIFY(field->hasFocus());

        // A press inside the sheet reaches its controls and keeps it open.
        QTest::mouseClick(field, Qt::LeftButton);
        QCOMPARE(w.host->count(), 1);

        QTest::mouseClick(w.backdrop(), Qt::MouseButton(button), {}, QPoint(5, 5));
        QCOMPARE(w.host->count(), closes ? 0 : 1);
        QCOMPARE(closed, closes ? 1 : 0);
        QCOMPARE(w.belowClicks, 0);
        if (!closes) {
            // Escape closes a sheet.
            QTest::keyClick(field, Qt::Key_Escape);
            QCOMPARE(w.host->count(), 0);
            QCOMPARE(closed, 1);
        }
    }

    void nestedSheetsCloseOneAtATime()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QWidget* lowerField = nullptr;
        QWidget* lower = sheet(600, 400, &lowerField);
        OverlayOptions options;
        options.dismissOnOutsideClick = true;
        w.host->presentSheet(lower, options);
        QWidget* upper = sheet(300, 200);
        w.host->presentSheet(upper, options);
        // A press outside the upper sheet closes only it.
        QTest::mouseClick(w.backdrop(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(w.host->count(), 1);
        QCOMPARE(w.host->topContent(), lower);
        QTRY_VERIFY(lowerField->hasFocus());
        // Content closes itself from inside.
        QVERIFY(OverlayHost::dismiss(lowerField));
        QCOMPARE(w.host->count(), 0);
        QVERIFY(!OverlayHost::dismiss(w.below));
    }

    void customEscapeAndHostLookup()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QCOMPARE(OverlayHost::of(w.below), w.host);
        int escapes = 0;
        OverlayOptions options;
        options.onEscape = [&escapes] { ++escapes; };
        QWidget* field = nullptr;
        w.host->presentSheet(sheet(300, 200, &field), options);
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(escapes, 1);
        QCOMPARE(w.host->count(), 1);
        QVERIFY(w.host->close(w.host->topContent()));
        QCOMPARE(w.host->count(), 0);
    }

    // Closing an overlay gives the keyboard back to the widget it was opened
    // from: through a sheet and a panel stacked on it, and not to a widget that
    // went away or hid meanwhile.
    void focusReturnsToWhereTheOverlayCameFrom_data()
    {
        QTest::addColumn<QString>("opener"); // what happens to the opener while the overlay is up
        QTest::newRow("opener stays") << "stays";
        QTest::newRow("opener hidden") << "hidden";
        QTest::newRow("opener deleted") << "deleted";
    }
    void focusReturnsToWhereTheOverlayCameFrom()
    {
        QFETCH(QString, opener);
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.belowField->setFocus();
        QVERIFY(w.belowField->hasFocus());

        QWidget* sheetField = nullptr;
        QWidget* lower = sheet(600, 400, &sheetField);
        w.host->presentSheet(lower);
        QVERIFY(sheetField->hasFocus());
        // A panel opened from inside the sheet returns to the sheet's field.
        auto* panel = new QWidget;
        auto* panelButton = new QPushButton(QStringLiteral("Inside"), panel);
        panelButton->setObjectName("inside");
        w.host->presentPanel(panel);
        QVERIFY(panelButton->hasFocus());
        w.host->close(panel);
        QVERIFY(sheetField->hasFocus());

        QPointer<QLineEdit> field = w.belowField;
        if (opener == QStringLiteral("hidden"))
            w.belowField->hide();
        else if (opener == QStringLiteral("deleted"))
            delete w.belowField;
        QTest::keyClick(sheetField, Qt::Key_Escape);
        QCOMPARE(w.host->count(), 0);
        if (opener == QStringLiteral("stays"))
            QCOMPARE(QApplication::focusWidget(), field.data());
        else
            QVERIFY(!field || !field->hasFocus());
        QVERIFY(!w.host->isVisible());
    }

    // Tab and Shift+Tab go round the top overlay's controls, the first after
    // the last and the last before the first; neither a control behind the
    // overlays nor one of the overlay under it takes the focus, not even for
    // a moment. Closing the top one puts the focus straight back on the
    // control it was opened from, also when that is not the first.
    void tabGoesRoundTheTopOverlay()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        auto* lower = new QWidget;
        lower->setFixedSize(600, 400);
        auto* lowerFirst = new QLineEdit(lower);
        auto* lowerSecond = new QPushButton(QStringLiteral("Open"), lower);
        lowerSecond->move(0, 40);
        w.host->presentSheet(lower);
        QVERIFY(lowerFirst->hasFocus());
        lowerSecond->setFocus(Qt::TabFocusReason);

        auto* upper = new QWidget;
        upper->setFixedSize(300, 200);
        auto* field = new QLineEdit(upper);
        auto* disabled = new QPushButton(QStringLiteral("Disabled"), upper);
        disabled->setEnabled(false);
        auto* ok = new QPushButton(QStringLiteral("OK"), upper);
        w.host->presentSheet(upper);
        QVERIFY(field->hasFocus());

        FocusTrail trail;
        QTest::keyClick(field, Qt::Key_Tab);
        QTest::keyClick(ok, Qt::Key_Tab);
        QTest::keyClick(field, Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(ok, Qt::Key_Tab, Qt::ShiftModifier);
        QApplication::processEvents();
        QCOMPARE(trail.reached(), (QList<QWidget*>{ok, field, ok, field}));

        trail.clear();
        QVERIFY(w.host->close(upper));
        QApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), lowerSecond);
        QCOMPARE(trail.reached(), QList<QWidget*>{lowerSecond});
    }

    // A content that closes the overlay it showed over itself as it goes (a
    // full task view and its edit panel) may go with the window: the host
    // it reaches is still whole.
    void contentClosingAnotherAsTheWindowGoes()
    {
        struct Owner : QWidget {
            QPointer<QWidget> shownOver;
            ~Owner() override
            {
                if (shownOver)
                    OverlayHost::dismiss(shownOver);
            }
        };
        int closed = 0;
        {
            Window w;
            QVERIFY(QTest::qWaitForWindowExposed(&w.window));
            auto* owner = new Owner;
            w.host->presentPanel(owner);
            OverlayOptions options;
            options.onClosed = [&closed] { ++closed; };
            w.host->presentSheet(sheet(300, 200), options);
            owner->shownOver = w.host->topContent();
            // The owner's own panel is closed, its deletion still pending.
            w.host->close(owner);
        }
        QCOMPARE(closed, 0);
    }
};

} // namespace tst_OverlayHost

ZELVANE_TEST_MAIN(tst_OverlayHost::TestOverlayHost)
#include "tst_OverlayHost.moc"
