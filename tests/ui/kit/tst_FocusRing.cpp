// Every control that draws the focus ring draws it by one rule: after focus
// the keyboard gave, never after a click or for the focus a window hands its
// first control as it becomes active.

#include "TestMain.h"
#include "core/model/BoardPane.h"
#include "core/sidebar/SidebarFolder.h"
#include "core/workspace/ReviewAction.h"
#include "ui/account/SettingsSidebarRow.h"
#include "ui/admin/ColorSwatch.h"
#include "ui/board/BoardZoomControl.h"
#include "ui/kit/Button.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/Menu.h"
#include "ui/kit/SegmentedControl.h"
#include "ui/pullrequests/PullRequestPickerFace.h"
#include "ui/sidebar/SidebarIconButton.h"
#include "ui/sidebar/SidebarSectionHeader.h"
#include "ui/sidebar/SidebarTextButton.h"
#include "ui/task/FlexibleChipRow.h"
#include "ui/task/SignalTile.h"
#include "ui/workspace/ReviewChoiceButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

using namespace zelvane;

namespace tst_FocusRing {

namespace {

struct Control {
    const char* name;
    // Makes the control in `parent` and answers the widget that takes focus.
    std::function<QWidget*(QWidget* parent)> make;
};

const QList<Control>& controls()
{
    static const QList<Control> all{
        {"themed button", [](QWidget* p) -> QWidget* { return new Button(QStringLiteral("Save"), p); }},
        {"colour swatch",
         [](QWidget* p) -> QWidget* {
             return new ColorSwatch(QColor(0xe11d48), 24, ColorSwatch::Ring::border, p);
         }},
        {"signal tile",
         [](QWidget* p) -> QWidget* {
             return new SignalTile(QStringLiteral("Reviewers"), QStringLiteral("2"), true, p);
         }},
        {"settings row",
         [](QWidget* p) -> QWidget* { return new SettingsSidebarRow(BoardPane::profile, false, p); }},
        {"review choice",
         [](QWidget* p) -> QWidget* { return new ReviewChoiceButton(ReviewAction::approve, false, {}, p); }},
        {"sidebar icon button",
         [](QWidget* p) -> QWidget* {
             auto* button = new SidebarIconButton(p);
             button->setFixedSize(24, 24);
             button->setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
             return button;
         }},
        {"sidebar text button",
         [](QWidget* p) -> QWidget* {
             return new SidebarTextButton(QStringLiteral("plus"), QStringLiteral("New Board"), p);
         }},
        {"folder toggle",
         [](QWidget* p) -> QWidget* {
             return new SidebarFolderToggle(SidebarFolder{QStringLiteral("f1"), QStringLiteral("Clients")},
                                            p);
         }},
        {"zoom",
         [](QWidget* p) -> QWidget* {
             return (new BoardZoomControl(100, p))->findChild<QWidget*>(QStringLiteral("zoomOutButton"));
         }},
        {"task chips",
         [](QWidget* p) -> QWidget* {
             auto* row = new FlexibleChipRow(TaskChip::Kind::assignee, p);
             row->setChips(
                 {{QStringLiteral("ada"), QStringLiteral("Ada Lovelace"), QString(), std::nullopt}});
             row->setFixedSize(120, row->heightForWidth(120));
             return row;
         }},
        {"menu button",
         [](QWidget* p) -> QWidget* {
             auto* menu = new Menu(QStringLiteral("Group"), QStringLiteral("square.grid.2x2"), p);
             menu->menu()->addAction(QStringLiteral("None"));
             return menu;
         }},
        {"link button", [](QWidget* p) -> QWidget* { return new LinkButton(QStringLiteral("Open"), p); }},
        {"segment",
         [](QWidget* p) -> QWidget* {
             auto* segments = new SegmentedControl(QStringLiteral("View"),
                                                   {QStringLiteral("Board"), QStringLiteral("Grid")}, p);
             return segments->findChildren<QAbstractButton*>().first();
         }},
        {"pull request picker",
         [](QWidget* p) -> QWidget* {
             auto* face = new PullRequestPickerFace(p);
             face->setTitle(QStringLiteral("No pull request"), true);
             return face;
         }},
    };
    return all;
}

// The largest difference of one channel between two pictures: a ring a
// user can see changes some pixel by a good deal.
int strongest(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

QImage picture(QWidget* w)
{
    return w->grab().toImage();
}

} // namespace

class TestFocusRing : public QObject {
    Q_OBJECT

private slots:
    void ringOnlyAfterKeyboardFocus_data()
    {
        QTest::addColumn<int>("control");
        for (int i = 0; i < controls().size(); ++i)
            QTest::newRow(controls()[i].name) << i;
    }
    void ringOnlyAfterKeyboardFocus()
    {
        QFETCH(int, control);
        QWidget window;
        auto* box = new QVBoxLayout(&window);
        auto* before = new QLineEdit(&window);
        box->addWidget(before);
        QWidget* target = controls()[control].make(&window);
        box->addWidget(target->parentWidget() == &window ? target : target->parentWidget(), 0, Qt::AlignLeft);
        box->addStretch(1);
        window.resize(320, 240);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus(Qt::OtherFocusReason);
        const QImage resting = picture(target);

        // The focus a window hands on as it becomes active.
        target->setFocus(Qt::ActiveWindowFocusReason);
        QTRY_VERIFY(target->hasFocus());
        QCOMPARE(picture(target), resting);

        // A click (which some of them never take focus from); the click may
        // change what the control shows, so the picture to match is the
        // one after it without focus.
        before->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        // A click on a menu button opens its menu: the user closes it first.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        const QImage clicked = picture(target);
        before->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(!target->hasFocus());
        QCOMPARE(clicked, picture(target));

        // Tab from the field before it.
        QTest::keyClick(before, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), target);
        const QImage tabbed = picture(target);
        before->setFocus(Qt::OtherFocusReason);
        QVERIFY2(strongest(tabbed, picture(target)) > 80, "no focus ring after Tab");
    }
};

} // namespace tst_FocusRing

ZELVANE_TEST_MAIN(tst_FocusRing::TestFocusRing)
#include "tst_FocusRing.moc"
