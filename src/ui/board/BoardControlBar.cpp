/*
 * Fits one row of buttons and menus to the width it is given and reports what the user asks for.
 * Building a control appends it to `m_controls`, and that list with each entry's title and icon
 * threshold drives measuring, drawing and placing alike. A resize or a new grouping title goes
 * through chooseDensity, which measures candidates with idealWidth and ends in place, directly or
 * by way of applyDensity. Filter and Group clicks leave as signals and come back through the
 * setters, while a view mode goes to the service and Labels and the tour go to the navigator.
 */
#include "ui/board/BoardControlBar.h"

#include "ui/board/BoardStyle.h"

#include "core/platform/Browser.h"
#include "core/platform/Tr.h"
#include "core/session/AppLinks.h"
#include "core/session/AppState.h"
#include "ui/kit/Button.h"
#include "ui/kit/Menu.h"
#include "ui/kit/RoundedFrame.h"
#include "ui/kit/Theme.h"

#include <QActionGroup>
#include <QPainter>

namespace zelvane {

BoardControlBar::BoardControlBar(AppState& app, const Board& board, QWidget* parent)
    : QWidget(parent), m_app(app), m_board(board)
{
    setObjectName(QStringLiteral("boardControlBar"));
    // The controls stand in the order made: the leading group, then from
    // `m_trailingFrom` the group at the trailing end.
    m_filter = addButton(Tr::tr("Filter"), QString(), Density::compact);
    m_filter->setHeardAsToggle(true);
    // The click emits the opposite of the last value set and leaves `m_filtersShown` alone; the
    // button changes when setFiltersShown is called in answer.
    connect(m_filter, &Button::clicked, this, [this] { emit filtersShownChanged(!m_filtersShown); });
    buildGroupMenu();
    buildViewMenu();
    Button* labels = addButton(Tr::tr("Labels"), QStringLiteral("tag"), Density::compact);
    connect(labels, &Button::clicked, this, [this] { m_app.navigator().setBoardPane(BoardPane::labels); });
    Button* png = addButton(QStringLiteral("PNG"), QStringLiteral("photo"), Density::compact);
    connect(png, &Button::clicked, this, [this] { emit exportRequested(BoardExportFormat::png); });
    Button* pdf = addButton(QStringLiteral("PDF"), QStringLiteral("doc.richtext"), Density::compact);
    connect(pdf, &Button::clicked, this, [this] { emit exportRequested(BoardExportFormat::pdf); });

    // Six controls are in the list by now, so the trailing group begins at index 6. A control
    // added above this line joins the leading group, one added below it the trailing group.
    m_trailingFrom = int(m_controls.size());
    Button* addColumn =
        addButton(Tr::tr("Add Column"), QStringLiteral("rectangle.badge.plus"), Density::icons);
    connect(addColumn, &Button::clicked, this, &BoardControlBar::addColumnRequested);
    m_addTask = addButton(Tr::tr("Add Task"), QStringLiteral("plus"), Density::minimal);
    m_addTask->setEmphasis(ControlEmphasis::primary);
    connect(m_addTask, &Button::clicked, this, &BoardControlBar::addTaskRequested);
    buildHelpMenu();

    // These calls read the menus, the action groups and `m_controls`, so they come after
    // everything is built.
    setGrouping(TaskGrouping::none);
    setBoard(board);
    refreshFilter();
    // setGrouping has already picked a density from the width a new widget happens to have. This
    // puts the bar back to full titles until a resize brings its real width.
    applyDensity(Density::full);
}

Button* BoardControlBar::addButton(const QString& title, const QString& symbol, Density iconFrom)
{
    auto* b = new Button(title, this);
    b->setSymbol(symbol);
    b->setControlSize(ControlSize::mini);
    b->setObjectName(QStringLiteral("bar:") + title);
    b->setAccessibleName(title);
    // The title is kept beside the button because an icon-only button has its text emptied;
    // applyDensity takes it from here to put it back.
    m_controls.append({b, title, iconFrom});
    return b;
}

Menu* BoardControlBar::addMenu(const QString& title, const QString& symbol, Density iconFrom)
{
    auto* m = new Menu(title, symbol, this);
    m->setControlSize(ControlSize::mini);
    m->setObjectName(QStringLiteral("bar:") + title);
    m_controls.append({m, title, iconFrom});
    return m;
}

void BoardControlBar::buildGroupMenu()
{
    m_group = addMenu(Tr::tr("Group"), QStringLiteral("rectangle.3.group"), Density::icons);
    m_group->menu()->addSection(Tr::tr("Group"));
    m_groupOptions = new QActionGroup(this);
    for (const TaskGrouping& grouping : TaskGrouping::allCases()) {
        QAction* option = m_group->menu()->addAction(grouping.title());
        option->setCheckable(true);
        // The raw value travels with the action, so the handler below and setGrouping match
        // options by value and not by their translated titles.
        option->setData(grouping.rawValue());
        m_groupOptions->addAction(option);
    }
    // `triggered` comes from the user's choice and not from setChecked, so setGrouping can tick an
    // option without sending groupingChanged again.
    connect(m_groupOptions, &QActionGroup::triggered, this, [this](QAction* option) {
        if (const auto grouping = TaskGrouping::fromRawValue(option->data().toString()))
            emit groupingChanged(*grouping);
    });
}

void BoardControlBar::buildViewMenu()
{
    m_view = addMenu(Tr::tr("View"), QStringLiteral("eye"), Density::icons);
    m_view->menu()->addSection(Tr::tr("View"));
    m_viewOptions = new QActionGroup(this);
    for (const auto& [title, value] : {std::pair{Tr::tr("Board"), QStringLiteral("traditional")},
                                       std::pair{Tr::tr("Grid"), QStringLiteral("grid")}}) {
        QAction* option = m_view->menu()->addAction(title);
        option->setCheckable(true);
        option->setData(value);
        m_viewOptions->addAction(option);
    }
    connect(m_viewOptions, &QActionGroup::triggered, this, [this](QAction* option) {
        const QString value = option->data().toString();
        // The bar changes nothing itself: the screen follows the board list
        // once the service has answered. A failure is only logged, and the
        // option shown stays the board's.
        m_requests.start(setViewMode(value), [](const std::exception_ptr& error) {
            qCWarning(lcBoard).noquote() << "Changing the board's view mode failed:" << Log::describe(error);
        });
        // Qt has already ticked the option picked. Setting the same board again moves the tick
        // back to the board's present mode, where it stays until setBoard brings a changed one.
        setBoard(m_board);
    });
}

void BoardControlBar::buildHelpMenu()
{
    Menu* help = addMenu(Tr::tr("Help"), QStringLiteral("questionmark.circle"), Density::compact);
    connect(help->menu()->addAction(Tr::tr("Replay Tutorial")), &QAction::triggered, this,
            [this] { m_app.navigator().setShowTour(true); });
    connect(help->menu()->addAction(Tr::tr("Zelvane Help")), &QAction::triggered, this,
            [] { Browser::open(AppLinks::docs()); });
    connect(help->menu()->addAction(Tr::tr("Support")), &QAction::triggered, this,
            [] { Browser::open(AppLinks::support()); });
}

// Asks the service to change the board's view mode; the outcome shows only
// through the board list.
QCoro::Task<void> BoardControlBar::setViewMode(QString mode)
{
    // Just the one field is put in the update. The result of the call is not used here, so success
    // changes nothing in the bar by itself.
    QJsonObject fields;
    fields.insert(QLatin1String("viewMode"), mode);
    co_await m_requests.settle(m_app.updateBoard(m_board.id, fields));
}

// Needs the View menu built, since it ticks its options. A mode other than "grid", or none at all,
// counts as "traditional", so one of the two options is ticked whatever the service sends.
void BoardControlBar::setBoard(const Board& board)
{
    m_board = board;
    const QString mode = board.viewMode.value_or(QString()) == QLatin1String("grid")
                             ? QStringLiteral("grid")
                             : QStringLiteral("traditional");
    for (QAction* option : m_viewOptions->actions())
        option->setChecked(option->data().toString() == mode);
}

void BoardControlBar::setFiltersShown(bool shown)
{
    m_filtersShown = shown;
    refreshFilter();
}

QWidget* BoardControlBar::filterToggle() const
{
    return m_filter;
}

void BoardControlBar::setFiltersActive(bool active)
{
    m_filtersActive = active;
    refreshFilter();
}

// The filled symbol tells that filters are active; the selected look also comes on when the filter
// bar is merely open. With the bar closed and a filter still active, the button therefore stays
// marked.
void BoardControlBar::refreshFilter()
{
    m_filter->setSymbol(m_filtersActive ? QStringLiteral("line.3.horizontal.decrease.circle.fill")
                                        : QStringLiteral("line.3.horizontal.decrease"));
    m_filter->setSelected(m_filtersShown || m_filtersActive);
}

void BoardControlBar::setGrouping(TaskGrouping grouping)
{
    m_grouping = grouping;
    const QString title =
        grouping == TaskGrouping::none ? Tr::tr("Group") : Tr::tr("Group: ") + grouping.title();
    m_group->setTitle(title);
    m_group->setAccessibleName(Tr::tr("Group"));
    m_group->setSelected(grouping != TaskGrouping::none);
    for (QAction* option : m_groupOptions->actions())
        option->setChecked(option->data().toString() == grouping.rawValue());
    // The list's copy of the title must change too: applyDensity and idealWidth read that one, and
    // would otherwise bring back or measure the old text.
    for (Control& control : m_controls)
        if (control.button == m_group)
            control.title = title;
    // The first call puts the new title on the button at the present density. The second is needed
    // because a longer title, such as "Group: " with a name after it, may no longer fit, and a
    // shorter one may leave room for a wider density.
    applyDensity(m_density);
    chooseDensity();
}

void BoardControlBar::setCanAddTask(bool can)
{
    m_addTask->setEnabled(can);
}

void BoardControlBar::applyDensity(Density density)
{
    m_density = density;
    for (const Control& control : m_controls) {
        // Densities compare by their order in the enum, full being 0 and minimal 3. A control with
        // `iconFrom` compact (1) shows its title at full (0 >= 1 is false) and only its icon from
        // compact on; Add Task, with minimal, keeps its title longest.
        const bool iconOnly = int(density) >= int(control.iconFrom);
        if (auto* menu = qobject_cast<Menu*>(control.button)) {
            menu->setTitle(control.title);
            menu->setIconOnly(iconOnly);
        } else {
            control.button->setText(iconOnly ? QString() : control.title);
            control.button->setToolTip(iconOnly ? control.title : QString());
        }
    }
    place();
}

int BoardControlBar::idealWidth(Density density) const
{
    // Starts with the padding at both ends and the least space between the two groups; the
    // controls and the gaps between them are added below.
    int width = 2 * BoardStyle::controlBarPaddingX + BoardStyle::controlGroupsMinSpace;
    for (const Control& control : m_controls) {
        const bool iconOnly = int(density) >= int(control.iconFrom);
        if (auto* menu = qobject_cast<Menu*>(control.button)) {
            // Measured through a twin so the bar's own controls stay as shown.
            Menu twin(control.title, menu->symbol());
            twin.setControlSize(ControlSize::mini);
            twin.setIconOnly(iconOnly);
            width += twin.sizeHint().width();
        } else {
            Button twin(iconOnly ? QString() : control.title);
            twin.setSymbol(control.button->symbol());
            twin.setControlSize(ControlSize::mini);
            width += twin.sizeHint().width();
        }
    }
    // Nine controls count eight gaps. One of these falls between the groups, on top of their
    // minimum space, so the result is one gap more than place strictly needs.
    return width + BoardStyle::controlSpacing * (int(m_controls.size()) - 1);
}

void BoardControlBar::chooseDensity()
{
    // Minimal is also the answer when nothing fits. If the four densities needed 900, 700, 500 and
    // 400, a bar 600 wide would take icons, and one 300 wide would still take minimal.
    Density chosen = Density::minimal;
    for (Density d : {Density::full, Density::compact, Density::icons, Density::minimal}) {
        if (idealWidth(d) <= width()) {
            chosen = d;
            break;
        }
    }
    // Even with the density unchanged the controls are placed again, because the trailing group
    // hangs on the bar's right edge.
    if (chosen != m_density)
        applyDensity(chosen);
    else
        place();
}

// Lays the leading group from the left and the trailing group from the right, each control at its
// size hint and centred on the tallest. With a height of 24, a control 20 high sits 2 below the
// top padding.
void BoardControlBar::place()
{
    int height = 0;
    for (const Control& control : m_controls)
        height = qMax(height, control.button->sizeHint().height());
    const int padY = BoardStyle::controlBarPaddingY;
    const int gap = BoardStyle::controlSpacing;
    int x = BoardStyle::controlBarPaddingX;
    for (int i = 0; i < m_trailingFrom; ++i) {
        Button* b = m_controls[i].button;
        const QSize hint = b->sizeHint();
        b->setGeometry(x, padY + (height - hint.height()) / 2, hint.width(), hint.height());
        x += hint.width() + gap;
    }
    int right = width() - BoardStyle::controlBarPaddingX;
    for (int i = int(m_controls.size()) - 1; i >= m_trailingFrom; --i) {
        Button* b = m_controls[i].button;
        const QSize hint = b->sizeHint();
        right -= hint.width();
        // `x` already includes the gap after the last leading control, so the gap is taken off
        // again. If that control ends at 86 with a gap of 6, `x` is 92, and a minimum space of 20
        // keeps the trailing control from starting before 106.
        b->setGeometry(qMax(x + BoardStyle::controlGroupsMinSpace - gap, right),
                       padY + (height - hint.height()) / 2, hint.width(), hint.height());
        right -= gap;
        if (right < x)
            x = right; // overlapping is better than hiding a control
    }
}

QSize BoardControlBar::sizeHint() const
{
    int height = 0;
    for (const Control& control : m_controls)
        height = qMax(height, control.button->sizeHint().height());
    // The width is that of full titles whatever density is shown, so a layout offers the bar room
    // to widen again.
    return QSize(idealWidth(Density::full), height + 2 * BoardStyle::controlBarPaddingY);
}

QSize BoardControlBar::minimumSizeHint() const
{
    // A minimum width of 0 lets the window shrink the bar below even its minimal density; only the
    // height is insisted on.
    return QSize(0, sizeHint().height());
}

void BoardControlBar::resizeEvent(QResizeEvent*)
{
    chooseDensity();
}

void BoardControlBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor fill = Theme::card(palette());
    // Scales the theme colour's own alpha instead of replacing it, so a card colour that is
    // already translucent stays so in proportion.
    fill.setAlphaF(fill.alphaF() * 0.92);
    QColor border = Theme::border(palette());
    border.setAlphaF(border.alphaF() * 0.85);
    RoundedFrame::paint(painter, QRectF(rect()), BoardStyle::controlBarRadius, fill, border);
}

} // namespace zelvane
