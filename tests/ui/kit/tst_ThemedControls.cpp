/*
 * Drives the themed widgets with events, keys and focus changes, then reads back state, size
 * hints, palettes or grabbed pixels. Expected looks are computed from Theme and Surface with the
 * palette in use, while the visibility checks measure contrast between painted pixels. The tests
 * share one QApplication, whose style, palette and Return handling outlive the test that sets
 * them, so the palette-switching contrast tests end by restoring the palette they began with.
 * Easing, activation and popups need the event loop, hence the QTRY waits; a plain QCOMPARE
 * expects the change to be there already.
 */
#include "DarkPalette.h"
#include "PixelContrast.h"
#include "Screenshots.h"
#include "TestMain.h"
#include "ui/kit/AppStyle.h"
#include "ui/kit/PageHeader.h"
#include "ui/kit/ReturnPressesButtons.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QShortcut>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

using namespace zelvane;

namespace tst_ThemedControls {
using namespace zelvane::PixelContrast;

// The themed controls as widgets: a button's role and state pick its look,
// hover feedback settles on the hovered look, the menu button's label rules,
// and texts shown as plain text.
class TestThemedControls : public QObject {
    Q_OBJECT

    static QString rgba(const QColor& c) { return c.name(QColor::HexArgb); }
    // Sends the hover event straight to the widget, so the result does not depend on where the
    // real pointer is. The event is a plain QEvent without a position: the receiver learns only
    // that hovering began or ended.
    static void hover(QWidget* w, bool on)
    {
        QEvent e(on ? QEvent::HoverEnter : QEvent::HoverLeave);
        QApplication::sendEvent(w, &e);
    }

private slots:
    // The button is built as primary and then given the destructive role; the effective emphasis,
    // the text colour and both fills must come from the role.
    void destructiveRoleWinsOverEmphasis()
    {
        Button button(QStringLiteral("Delete"), ControlEmphasis::primary);
        button.setDestructiveRole(true);
        const QPalette p = button.palette();
        QCOMPARE(button.surfaceState().emphasis, ControlEmphasis::destructive);
        // The red as text on its own highlight: made readable there.
        QCOMPARE(rgba(button.currentLook().text), rgba(Theme::readableOnTint(Theme::destructive(p), 0.2, p)));
        // At rest the fill is the theme's ordinary one at half its own alpha: the alpha is
        // multiplied, not replaced, so a fill of alpha 0.8 would rest at 0.4.
        QColor rest = Theme::fill(p);
        rest.setAlphaF(rest.alphaF() * 0.5f);
        QCOMPARE(rgba(button.currentLook().fill), rgba(rest));
        button.setDown(true);
        // Pressed, the fill is the red itself at a fixed alpha of 0.2, the same tint the text
        // colour was made readable on above. It is read without waiting, so pressing may not ease
        // in.
        QColor pressed = Theme::destructive(p);
        pressed.setAlphaF(0.2f);
        QCOMPARE(rgba(button.currentLook().fill), rgba(pressed));
    }

    // The hovered state flips at once while the painted look moves towards it over time. The test
    // therefore checks the state directly and waits for the look, in both directions.
    void hoverEasesIntoTheHoveredLook()
    {
        Button button(QStringLiteral("Hover me"));
        button.show();
        const SurfaceLook rest = button.currentLook();
        hover(&button, true);
        // A copy of the state taken after the hover began. Feeding it to Surface::look gives the
        // look the easing must end on, without knowing any colour here.
        SurfaceState hovered = button.surfaceState();
        QVERIFY(hovered.hovered);
        const QString target = rgba(Surface::look(hovered, button.palette()).fill);
        QTRY_COMPARE(rgba(button.currentLook().fill), target);
        hover(&button, false);
        QTRY_COMPARE(rgba(button.currentLook().fill), rgba(rest.fill));

        // A disabled or primary control does not change on hover.
        Button primary(QStringLiteral("Go"), ControlEmphasis::primary);
        // Proving that nothing changes needs a point in time to look at; the easing button hovered
        // below supplies it.
        const QString before = rgba(primary.currentLook().fill);
        hover(&primary, true);
        // A control that does ease, hovered just after, has reached its look:
        // an easing of the primary one would have ended too.
        hover(&button, true);
        QTRY_COMPARE(rgba(button.currentLook().fill), target);
        QCOMPARE(rgba(primary.currentLook().fill), before);
    }

    // The buttons carry the same text, so a difference in size hint can come only from the control
    // size. Mini is smaller both ways; large is expected to ask for exactly the regular size.
    void sizesFollowTheControlSize()
    {
        Button regular(QStringLiteral("Same text"));
        Button mini(QStringLiteral("Same text"));
        mini.setControlSize(ControlSize::mini);
        QVERIFY(mini.sizeHint().height() < regular.sizeHint().height());
        QVERIFY(mini.sizeHint().width() < regular.sizeHint().width());
        Button large(QStringLiteral("Same text"));
        large.setControlSize(ControlSize::large);
        QCOMPARE(large.sizeHint(), regular.sizeHint());
    }

    // A Qt button derives its shortcut from an ampersand in its text, so "R&D" set unescaped would
    // claim Alt+D. The empty shortcut shows that the ampersand was escaped, and text() must still
    // return it unescaped.
    void textsArePlain()
    {
        // "&" is a character, never a mnemonic that would grab Alt+<key>.
        Button button(QStringLiteral("Tom & Jerry"));
        QCOMPARE(button.text(), QStringLiteral("Tom & Jerry"));
        QVERIFY(button.shortcut().isEmpty());
        LinkButton link(QStringLiteral("R&D"));
        QCOMPARE(link.text(), QStringLiteral("R&D"));
        QVERIFY(link.shortcut().isEmpty());
        // QLabel guesses the format by default and would take these tags for rich text, so the
        // format has to be set explicitly.
        Chip chip(QStringLiteral("<b>bold</b>"), Qt::red);
        QCOMPARE(chip.textFormat(), Qt::PlainText);
    }

    // An icon-only menu button moves its title to the tooltip, as nothing else shows it; a titled
    // one has no tooltip. The accessible name is the title in both cases.
    void menuButtonLabel()
    {
        Menu iconOnly(QStringLiteral("Options"), QStringLiteral("ellipsis"));
        iconOnly.setIconOnly(true);
        QCOMPARE(iconOnly.toolTip(), QStringLiteral("Options"));
        QCOMPARE(iconOnly.accessibleName(), QStringLiteral("Options"));
        Menu titled(QStringLiteral("Options"), QStringLiteral("ellipsis"));
        QCOMPARE(titled.toolTip(), QString());
        QCOMPARE(titled.accessibleName(), QStringLiteral("Options"));
        QVERIFY(iconOnly.sizeHint().width() < titled.sizeHint().width());

        Menu wide(QStringLiteral("Sort"));
        wide.setMinWidth(160);
        // The least width applies to the content, with 10 more on either side, so the hint has to
        // reach 160 + 2 * 10 = 180.
        QVERIFY(wide.sizeHint().width() >= 160 + 2 * 10);
        Menu narrow(QStringLiteral("Sort"));
        // The counter-check: the same title without a least width stays under 160, so the text
        // alone cannot satisfy the check above.
        QVERIFY(narrow.sizeHint().width() < 160);

        // Pressing it opens its menu.
        QWidget window;
        auto* menuButton = new Menu(QStringLiteral("Group"), QStringLiteral("rectangle.3.group"), &window);
        menuButton->menu()->addAction(QStringLiteral("None"));
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Only a press is sent, so the menu has to open on the press and not on a completed click.
        QTest::mousePress(menuButton, Qt::LeftButton);
        QTRY_VERIFY(menuButton->menu()->isVisible());
        menuButton->menu()->hide();
        // No release was ever sent. The button can come up only because its menu closed.
        QTRY_VERIFY(!menuButton->isDown());
    }

    // The menu holds the pointer while it is open, so the button never sees
    // it leave: closing the menu settles the hover by where the pointer is.
    void menuButtonHoverFollowsThePointerWhenItsMenuCloses()
    {
        QWidget window;
        auto* menuButton = new Menu(QStringLiteral("View"), QStringLiteral("eye"), &window);
        menuButton->menu()->addAction(QStringLiteral("Board"));
        menuButton->move(20, 20);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Both outcomes run on the same button: first the pointer ends up elsewhere and the hover
        // must go, then it ends on the button and the hover must stay.
        for (const bool pointerOnButton : {false, true}) {
            // Each round begins hovered, so the first one proves that closing the menu clears the
            // state rather than that it was never set.
            hover(menuButton, true);
            QTest::mousePress(menuButton, Qt::LeftButton);
            QTRY_VERIFY(menuButton->menu()->isVisible());
            // The pointer moves while the menu is still open, before the hover is settled. Offset
            // (300, 200) from a button at (20, 20) is (320, 220) in the window: inside its 400 by
            // 300, but off the button.
            QCursor::setPos(menuButton->mapToGlobal(pointerOnButton ? QPoint(5, 5) : QPoint(300, 200)));
            menuButton->menu()->hide();
            QTRY_COMPARE(menuButton->surfaceState().hovered, pointerOnButton);
        }
    }

    // A window that becomes active hands focus to its first control; a
    // ring shows only for focus the keyboard moved there, and it stands out
    // on every kind of button, filled ones too.
    void focusRingOnlyForKeyboardFocus_data()
    {
        // One row per emphasis, because a ring that stands out on a pale fill can vanish on a
        // filled one.
        QTest::addColumn<ControlEmphasis>("emphasis");
        QTest::newRow("secondary") << ControlEmphasis::secondary;
        QTest::newRow("primary") << ControlEmphasis::primary;
        QTest::newRow("destructive") << ControlEmphasis::destructive;
    }
    void focusRingOnlyForKeyboardFocus()
    {
        QFETCH(ControlEmphasis, emphasis);
        // The largest difference of one channel between two pictures: a
        // ring a user can see changes some pixel by a good deal.
        const auto strongest = [](const QImage& a, const QImage& b) {
            // Both pictures must have the same size, as b is read at a's coordinates. A pixel
            // going from (200, 200, 200) to (120, 190, 200) differs by 80, 10 and 0 and counts as
            // 80. Inside this test the lambda hides the three-argument strongest() that other
            // tests call.
            int most = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                    most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                     std::abs(qBlue(p) - qBlue(q))});
                }
            return most;
        };
        QWidget window;
        auto* first = new Button(QStringLiteral("Refresh"), emphasis, &window);
        // The second button is somewhere for the focus to go, so that it can come back to the
        // first one by keyboard.
        auto* second = new Button(QStringLiteral("Share"), &window);
        first->move(10, 10);
        second->move(10, 60);
        window.resize(200, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Activating the window may already have focused the first button, so the focus is dropped
        // before the resting picture is taken.
        first->clearFocus();
        const QImage resting = first->grab().toImage();
        // The reason Qt gives when a window's activation hands out focus. The picture must then
        // equal the resting one exactly, to the pixel.
        first->setFocus(Qt::ActiveWindowFocusReason);
        QTRY_VERIFY(first->hasFocus());
        QCOMPARE(first->grab().toImage(), resting);
        // The focus has to leave first: setting it on a widget that already has it would not
        // deliver a new focus event with the keyboard reason.
        second->setFocus(Qt::TabFocusReason);
        first->setFocus(Qt::BacktabFocusReason);
        QTRY_VERIFY(first->hasFocus());
        // More than 80 of 255 in some channel is required; a faint change of shade would pass a
        // mere "not equal" check.
        QVERIFY2(strongest(first->grab().toImage(), resting) > 80, "the focus ring is hard to see");
        second->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!first->hasFocus());
        QCOMPARE(first->grab().toImage(), resting);
    }

    // Return presses the button the keyboard is on, as Space does, before
    // any Return shortcut of its window; a toggle keeps Space alone.
    void returnPressesTheFocusedButton()
    {
        // Installed on the application, so it also has to serve the plain QToolButton below, which
        // is not one of the themed controls.
        installReturnPressesButtons(qApp);
        QWidget window;
        auto* save = new Button(QStringLiteral("Save"), ControlEmphasis::primary, &window);
        auto* tool = new QToolButton(&window);
        tool->setText(QStringLiteral("Open"));
        auto* toggle = new Button(QStringLiteral("Bold"), &window);
        toggle->setCheckable(true);
        tool->move(0, 50);
        toggle->move(0, 100);
        int shortcutPresses = 0;
        auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Return), &window);
        // Counts how often Return gets past the focused button to the window.
        connect(shortcut, &QShortcut::activated, &window, [&] { ++shortcutPresses; });
        window.resize(200, 160);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        for (QAbstractButton* button :
             {static_cast<QAbstractButton*>(save), static_cast<QAbstractButton*>(tool)}) {
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Return);
            QTRY_COMPARE(clicked.size(), 1);
            // The keypad's Enter is a key code of its own and arrives with the keypad modifier, so
            // it is tried separately from Return.
            QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
            QTRY_COMPARE(clicked.size(), 2);
        }
        // Four key presses have gone to the two buttons by now, and none may have reached the
        // shortcut as well.
        QCOMPARE(shortcutPresses, 0);
        toggle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toggle, Qt::Key_Return);
        // A checkable button ignores Return, so its state stays and the same key press goes on to
        // the window's shortcut, which fires for the first time.
        QVERIFY(!toggle->isChecked());
        QCOMPARE(shortcutPresses, 1);
    }

    // The parts are found by object name, so renaming them in pageHeader breaks this test.
    void pageHeaderParts()
    {
        // The header is built without a parent, so the unique_ptr owns it and deletes it with its
        // children.
        std::unique_ptr<QWidget> plain(
            pageHeader(QStringLiteral("Members"), QStringLiteral("People on this board.")));
        QCOMPARE(plain->findChild<QLabel*>(QStringLiteral("pageHeaderTitle"))->text(),
                 QStringLiteral("Members"));
        QCOMPARE(plain->findChild<QLabel*>(QStringLiteral("pageHeaderSubtitle"))->text(),
                 QStringLiteral("People on this board."));
        QCOMPARE(plain->findChildren<QAbstractButton*>().size(), 0);
        std::unique_ptr<QWidget> withAction(pageHeader(QStringLiteral("Members"), QStringLiteral("People."),
                                                       new Button(QStringLiteral("Invite"))));
        // The button passed in is found among the header's descendants, so it is deleted with the
        // header and needs no owner here.
        QCOMPARE(withAction->findChildren<Button*>().size(), 1);
    }

    // Placeholders and empty check boxes stand 3:1 against what they are
    // drawn on (WCAG 1.4.11), in a light palette and in dark desktop palettes
    // that keep the light default's placeholder grey, and they follow a
    // switch between them while shown.
    void placeholdersAndCheckBoxesStandOut()
    {
        AppStyle::install();
        // Read after the style is installed, so that it is the palette the style works with; the
        // last statement of the test puts it back.
        const QPalette light = QApplication::palette();
        // Starting from a copy lets the roles outside the list below carry over from the light
        // palette.
        QPalette dark = light; // a desktop theme that sets the main roles only
        for (auto [role, rgb] : {std::pair{QPalette::Window, 0x1E1E20},
                                 {QPalette::WindowText, 0xEEEEEE},
                                 {QPalette::Base, 0x28282B},
                                 {QPalette::Text, 0xEEEEEE},
                                 {QPalette::Button, 0x2E2E31},
                                 {QPalette::ButtonText, 0xEEEEEE}})
            dark.setColor(role, QColor::fromRgb(QRgb(rgb)));
        QPalette deep = dark; // fields darker than the window
        for (auto [role, rgb] : {std::pair{QPalette::Window, 0x353535},
                                 {QPalette::WindowText, 0xFFFFFF},
                                 {QPalette::Base, 0x232323},
                                 {QPalette::Text, 0xFFFFFF}})
            deep.setColor(role, QColor::fromRgb(QRgb(rgb)));

        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* filter = new TextField(QStringLiteral("Filter boards"));
        auto* plain = new QLineEdit;
        plain->setPlaceholderText(QStringLiteral("Item"));
        plain->setFrame(false);
        auto* notes = new QTextEdit;
        notes->setPlaceholderText(QStringLiteral("What is this board for?"));
        auto* box = new QCheckBox(QStringLiteral("Lock task"));
        for (QWidget* w : {static_cast<QWidget*>(filter), static_cast<QWidget*>(plain),
                           static_cast<QWidget*>(notes), static_cast<QWidget*>(box)})
            layout->addWidget(w);
        window.resize(320, 260);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The light palette comes round twice, so a colour adjusted for a dark palette and then
        // left behind fails in the last round.
        const std::pair<const char*, QPalette> palettes[] = {
            {"light", light}, {"dark", dark}, {"deep", deep}, {"light again", light}};
        for (const auto& [name, palette] : palettes) {
            QApplication::setPalette(palette);
            // Lets the widgets handle the palette change and anything posted for it before the
            // picture is taken.
            QApplication::processEvents();
            const QImage shot = window.grab().toImage();
            // Placeholders: the role on the field's own background, and the
            // placeholder's strongest painted pixel.
            for (QWidget* field : {static_cast<QWidget*>(filter), static_cast<QWidget*>(plain),
                                   static_cast<QWidget*>(notes->viewport())}) {
                const QRect area(field->mapTo(&window, QPoint(0, 0)), field->size());
                // Five pixels in from the right edge at mid height: inside the frame and beyond
                // the end of the short placeholder, so this is the bare field.
                const QRgb background = shot.pixel(area.right() - 5, area.center().y());
                // The placeholder of the text edit belongs to the edit itself, not to its
                // viewport, so the role is read from the edit although the pixels are the
                // viewport's.
                const QColor role = (field == notes->viewport() ? static_cast<QWidget*>(notes) : field)
                                        ->palette()
                                        .color(QPalette::PlaceholderText);
                const QString what = QStringLiteral("%1, %2").arg(
                    QLatin1String(name), QLatin1String(field->metaObject()->className()));
                // The role may be translucent, so it is first laid over the background; comparing
                // its raw colour would overstate the contrast.
                QVERIFY2(contrast(over(role, background), background) >= 3.0, qPrintable(what));
                // Searches the left half only, two pixels in, so that a frame line is not taken
                // for text. A field 240 wide at x = 0 is searched from 2 to 119.
                const QRgb painted = strongest(shot, area.adjusted(2, 2, -area.width() / 2, -2), background);
                QVERIFY2(contrast(painted, background) >= 3.0,
                         qPrintable(what + QStringLiteral(" (painted)")));
            }
            // The empty box: its outline against the window around it and
            // the field colour inside it.
            QStyleOptionButton option;
            // Gives the style the box's own rectangle, state and palette. The indicator it returns
            // is in the box's coordinates and is moved by the box's position, as the box sits
            // directly in the window.
            option.initFrom(box);
            const QRect indicator = box->style()
                                        ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)
                                        .translated(box->pos());
            const int y = indicator.center().y();
            const QRgb outside = shot.pixel(indicator.left() - 3, y);
            const QRgb inside = shot.pixel(indicator.center());
            // The outline may be blended across two pixels, so the one differing more from the
            // inside stands for it.
            const QRgb edge = strongest(shot, QRect(indicator.left(), y, 2, 1), inside);
            // The outline is tested against both neighbours, as one that matches either side would
            // no longer show where the box ends.
            QVERIFY2(contrast(edge, outside) >= 3.0 && contrast(edge, inside) >= 3.0,
                     qPrintable(QStringLiteral("%1: box %2 in %3 on %4")
                                    .arg(QLatin1String(name), QColor(edge).name(), QColor(inside).name(),
                                         QColor(outside).name())));
        }
        QApplication::setPalette(light);
    }

    // Tooltips show in the theme's card and ink, not the platform's yellow,
    // with an outline that stands 3:1 against their fill and the window, and
    // each new one follows a switch between light and dark.
    void toolTipsTakeTheTheme()
    {
        AppStyle::install();
        const QPalette light = QApplication::palette();
        QWidget window;
        window.resize(320, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Each round shows the same text at the same place, so only the palette differs.
        const std::pair<const char*, QPalette> palettes[] = {
            {"light", light}, {"dark", darkPalette()}, {"light again", light}};
        for (const auto& [name, palette] : palettes) {
            QApplication::setPalette(palette);
            QToolTip::showText(window.mapToGlobal(QPoint(20, 20)), QStringLiteral("Zoom in (Ctrl +)"),
                               &window);
            QWidget* tip = nullptr;
            // The tooltip's class is private to Qt, so it is found among the top-level widgets by
            // class name. The extra parentheses let the macro take an assignment as its condition.
            QTRY_VERIFY((tip = [] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->inherits("QTipLabel") && w->isVisible())
                        return w;
                return static_cast<QWidget*>(nullptr);
            }()));
            const QImage shot = tip->grab().toImage();
            const QString what = QLatin1String(name);
            if (const QString dir = screenshotFolder(); !dir.isEmpty())
                shot.save(dir + QStringLiteral("/tooltip-%1.png").arg(QString(what).replace(u' ', u'-')));
            // Near the top right corner, inside the outline and clear of the text.
            const QRgb fill = shot.pixel(shot.width() - 3, 2);
            QCOMPARE(QColor(fill).name(), Theme::card(palette).name());
            // The leftmost column at mid height, where the outline runs straight and no rounded
            // corner interferes.
            const QRgb edge = shot.pixel(0, shot.height() / 2);
            QVERIFY2(contrast(edge, fill) >= 3.0, qPrintable(what));
            QVERIFY2(contrast(edge, Theme::background(palette).rgb()) >= 3.0, qPrintable(what));
            // The outline is left out by two pixels, since it could otherwise pass for the
            // strongest text pixel. Text has to reach 4.5:1, more than the 3:1 asked of the
            // outline.
            const QRgb text = strongest(shot, shot.rect().adjusted(2, 2, -2, -2), fill);
            QVERIFY2(contrast(text, fill) >= 4.5, qPrintable(what));
            // Qt owns the tooltip and may delete it at any moment after hiding, so it is watched
            // through a QPointer.
            const QPointer<QWidget> shown(tip);
            QToolTip::hideText();
            QTRY_VERIFY(!shown || !shown->isVisible());
            // Carries out the pending deletion now, so that the next round cannot find the old
            // tooltip, made under the previous palette.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QApplication::setPalette(light);
    }

    // A field that keeps a placeholder colour of its own, set again on every
    // palette change, keeps it: the style does not take turns with it.
    void aFieldsOwnPlaceholderColourStays()
    {
        AppStyle::install();
        // Stands for a widget that defends its own placeholder colour. A style that put its colour
        // back after every palette change would start an endless exchange with it.
        class OwnColour : public QPlainTextEdit {
        public:
            bool event(QEvent* e) override
            {
                // The colour test ends the recursion: setPalette() sends another PaletteChange
                // into this function, which then finds red and changes nothing.
                if (e->type() == QEvent::PaletteChange &&
                    palette().color(QPalette::PlaceholderText) != QColor(Qt::red)) {
                    QPalette p = palette();
                    p.setColor(QPalette::PlaceholderText, Qt::red);
                    setPalette(p);
                }
                return QPlainTextEdit::event(e);
            }
        };
        const QPalette before = QApplication::palette();
        OwnColour field;
        field.setPlaceholderText(QStringLiteral("Write in Markdown…"));
        QPalette red = field.palette();
        red.setColor(QPalette::PlaceholderText, Qt::red);
        field.setPalette(red);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QPalette dark = before;
        dark.setColor(QPalette::Window, Qt::black);
        dark.setColor(QPalette::WindowText, Qt::white);
        // The dark palette leaves the placeholder role alone; the field must come through this
        // switch and the one back with its red.
        QApplication::setPalette(dark);
        QCOMPARE(field.palette().color(QPalette::PlaceholderText), QColor(Qt::red));
        QApplication::setPalette(before);
        QCOMPARE(field.palette().color(QPalette::PlaceholderText), QColor(Qt::red));
    }

    // The menu bar entered from the keyboard (Alt alone) shows which title
    // the keyboard is on, and the mark follows the arrows.
    void menuBarMarksTheTitleWithTheKeyboard()
    {
        AppStyle::install();
        QMainWindow window;
        QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
        file->addAction(QStringLiteral("New"));
        QMenu* edit = window.menuBar()->addMenu(QStringLiteral("&Edit"));
        edit->addAction(QStringLiteral("Undo"));
        auto* field = new QLineEdit;
        window.setCentralWidget(field);
        window.resize(400, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Puts the focus in the field first, so that Escape at the end has a place to return it
        // to.
        field->setFocus();
        QMenuBar* bar = window.menuBar();
        const QRect fileTitle = bar->actionGeometry(file->menuAction());
        const QRect editTitle = bar->actionGeometry(edit->menuAction());
        // A point of the title's background, clear of its text.
        const auto background = [bar](const QRect& title) {
            // The bar is painted anew for each call, so the lambda reports the present state and
            // not the one at its creation.
            return bar->grab().toImage().pixel(title.left() + 2, title.center().y());
        };
        const QRgb plain = background(fileTitle);
        QCOMPARE(background(editTitle), plain);

        // Alt goes down and up with no key in between, which enters the menu bar; another key in
        // between would make it a shortcut.
        QTest::keyPress(field, Qt::Key_Alt);
        QTest::keyRelease(field, Qt::Key_Alt);
        QTRY_VERIFY(bar->hasFocus());
        QCOMPARE(bar->activeAction(), file->menuAction());
        // Entering the bar selects a title without opening its menu, so no popup may be there to
        // show the user where the keyboard is.
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY2(contrast(background(fileTitle), plain) >= 1.5,
                 qPrintable(QColor(background(fileTitle)).name()));
        // Checked along with the marked title, so a change of colour across the whole bar does not
        // count as a mark.
        QCOMPARE(background(editTitle), plain);

        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(bar->activeAction(), edit->menuAction());
        QVERIFY(contrast(background(editTitle), plain) >= 1.5);
        QCOMPARE(background(fileTitle), plain);

        QTest::keyClick(bar, Qt::Key_Escape);
        // Escape hands the focus back to the field, and the mark has to go with it.
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QCOMPARE(background(editTitle), plain);
    }

    // The menu bar's overflow button, whose icon the style hands over
    // without reading it, shows the base style's picture when the menus do
    // not fit, at the screen's scale too.
    void menuBarOverflowShowsTheStylesPicture_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("2x") << 2.0;
    }

    void menuBarOverflowShowsTheStylesPicture()
    {
        QFETCH(qreal, scale);
        AppStyle::install();
        QMainWindow window;
        // Twelve titles cannot fit into the 160 pixels set below, which forces the overflow button
        // to appear.
        for (int i = 0; i < 12; ++i)
            window.menuBar()->addMenu(QStringLiteral("Menu %1").arg(i))->addAction(QStringLiteral("Item"));
        window.resize(160, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The object name Qt gives to the menu bar's own extension button; there is no public
        // accessor for it.
        auto* overflow = window.menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(overflow);
        QTRY_VERIFY(overflow->isVisible());
        QVERIFY(!overflow->icon().isNull());
        // The application's style has to be a proxy, as the expected picture is asked of the style
        // underneath it.
        auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
        QVERIFY(style);
        const QIcon expected = style->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
        const QSize size(16, 16);
        // The second argument is the device pixel ratio: at 2 the 16 by 16 icon is requested with
        // up to 32 by 32 device pixels, so an icon kept only at single scale would differ.
        QCOMPARE(overflow->icon().pixmap(size, scale).toImage(), expected.pixmap(size, scale).toImage());
        QCOMPARE(overflow->icon().availableSizes(), expected.availableSizes());
    }

    void themedLabelFollowsThePalette()
    {
        // The label is given a function instead of a colour, so it can work the colour out again
        // for each new palette.
        ThemedLabel label(QStringLiteral("Muted"), [](const QPalette& p) { return Theme::muted(p); });
        label.show();
        QPalette light = QApplication::palette();
        light.setColor(QPalette::WindowText, Qt::black);
        QApplication::setPalette(light);
        // The expected colour is computed from the palette handed to the application, not from the
        // label's own, whose WindowText is already the result.
        QTRY_COMPARE(rgba(label.palette().color(QPalette::WindowText)), rgba(Theme::muted(light)));
        QPalette dark = light;
        dark.setColor(QPalette::WindowText, Qt::white);
        dark.setColor(QPalette::Window, Qt::black);
        QApplication::setPalette(dark);
        QTRY_COMPARE(rgba(label.palette().color(QPalette::WindowText)), rgba(Theme::muted(dark)));
    }
};

} // namespace tst_ThemedControls

// The class with Q_OBJECT lives in a source file, so moc's output for it has to be included after
// the class.
ZELVANE_TEST_MAIN(tst_ThemedControls::TestThemedControls)
#include "tst_ThemedControls.moc"
