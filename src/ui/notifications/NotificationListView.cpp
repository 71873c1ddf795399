/*
 * Shows the store's events under a title and a scope control, with a spinner or an empty text in
 * place of the rows when there are none to show. The control only writes the scope to the store;
 * the store's signals lead to refresh(), which reads everything back and updates control, rows and
 * height. A row chosen by click or key ends in open(), which passes its event to the caller's
 * action. A timer that runs only while the widget is shown repaints the rows.
 */
#include "ui/notifications/NotificationListView.h"

#include "core/notifications/BoardNotificationStore.h"
#include "core/platform/Tr.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Divider.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/SegmentedControl.h"
#include "ui/kit/Spinner.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/notifications/NotificationListModel.h"
#include "ui/notifications/NotificationListStyle.h"
#include "ui/notifications/NotificationRowDelegate.h"

#include <QKeyEvent>
#include <QListView>

namespace zelvane {

namespace {

using S = NotificationListStyle;

// The rows: Return, Enter and Space open the current row like a click.
class RowsView : public QListView {
public:
    RowsView(std::function<void(int)> open, QWidget* parent) : QListView(parent), m_open(std::move(open)) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        // Without a current row these keys go on to the base class like the others.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
            currentIndex().isValid()) {
            // The action may close the list, so the handler returns at once and touches no member
            // after it.
            m_open(currentIndex().row());
            return;
        }
        QListView::keyPressEvent(event);
    }

private:
    std::function<void(int)> m_open;
};

} // namespace

// The store is held by reference and must outlive this widget. The board is fixed here for the
// widget's life, so another board needs a new list.
NotificationListView::NotificationListView(BoardNotificationStore& store, std::optional<QString> boardId,
                                           OpenAction onOpen, QWidget* parent, Clock now)
    : QWidget(parent), m_store(store), m_boardId(std::move(boardId)), m_onOpen(std::move(onOpen)),
      m_model(new NotificationListModel(store.lastSeen(), std::move(now), this))
{
    setObjectName(QStringLiteral("notificationList"));
    setFixedWidth(S::width);
    setAutoFillBackground(false);

    auto* title = Text(Tr::tr("Notifications"), &Theme::ink).font(S::titleFont()).heading().make(this);
    title->setObjectName(QStringLiteral("notificationTitle"));
    QStringList labels;
    // Segments follow the order of allCases(), so a segment's index is also its scope's index
    // there. The activated handler and refresh() both depend on that.
    for (NotificationScope scope : NotificationScopes::allCases())
        labels << NotificationScopes::label(scope);
    m_scope = new SegmentedControl(Tr::tr("Show"), labels, this);
    m_scope->setObjectName(QStringLiteral("notificationScope"));
    auto* divider = new Divider(Qt::Horizontal, this);

    m_loading = new QWidget(this);
    m_loading->setObjectName(QStringLiteral("notificationLoading"));
    layout::Row{
        layout::Margins{S::bodyInset},
        layout::Cell{new Spinner(Spinner::Size::regular, m_loading), 0, Qt::AlignCenter},
    }
        .attachTo(m_loading);

    m_empty = Text(QString(), &Theme::muted).font(S::emptyFont()).wrap().make(this);
    m_empty->setObjectName(QStringLiteral("notificationEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setContentsMargins(S::bodyInset, S::bodyInset, S::bodyInset, S::bodyInset);

    m_rows = new RowsView([this](int row) { open(row); }, this);
    m_rows->setObjectName(QStringLiteral("notificationRows"));
    m_rows->setAccessibleName(Tr::tr("Notifications"));
    m_rows->setModel(m_model);
    m_rows->setItemDelegate(new NotificationRowDelegate(*m_model, m_rows));
    m_rows->setFrameShape(QFrame::NoFrame);
    // Rows are laid out for the full width; like every list here, it
    // scrolls by wheel and keys without a bar.
    m_rows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A feed of thousands of events is laid out a batch of rows at a time,
    // the first batch at once, so the list shows without holding the window.
    m_rows->setLayoutMode(QListView::Batched);
    m_rows->setBatchSize(100);
    // With no selection, the current index alone marks the keyboard's place; refresh() carries it
    // over.
    m_rows->setSelectionMode(QAbstractItemView::NoSelection);
    m_rows->setMouseTracking(true);
    // Tab reaches the rows, but a click on them does not take the focus.
    m_rows->setFocusPolicy(Qt::TabFocus);
    m_rows->viewport()->setAutoFillBackground(false);
    m_rows->setAutoFillBackground(false);
    connect(m_rows, &QListView::clicked, this, [this](const QModelIndex& index) { open(index.row()); });

    layout::Column{
        layout::noMargins,
        layout::noSpacing,
        layout::Row{layout::Margins{S::headerInset}, title, layout::Stretch{}, m_scope},
        divider,
        m_loading,
        m_empty,
        m_rows,
    }
        .attachTo(this);

    connect(m_scope, &SegmentedControl::activated, this, [this](int index) {
        // The rows are not touched here: they change when the store's scopeRawChanged reaches
        // refresh(). An index outside the list gives a default scope, as value() does not assert.
        m_store.setScopeRaw(NotificationScopes::rawValue(NotificationScopes::allCases().value(index)));
    });
    connect(&m_store, &BoardNotificationStore::itemsChanged, this, &NotificationListView::refresh);
    connect(&m_store, &BoardNotificationStore::loadedChanged, this, &NotificationListView::refresh);
    connect(&m_store, &BoardNotificationStore::scopeRawChanged, this, &NotificationListView::refresh);

    m_clock.setInterval(1000);
    // A repaint is enough, since the elapsed times are read anew while painting; the model has not
    // changed.
    connect(&m_clock, &QTimer::timeout, m_rows->viewport(), qOverload<>(&QWidget::update));
    // The store may already hold events, and its signals tell only of later changes, so the first
    // fill is made directly.
    refresh();
}

void NotificationListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_clock.start();
}

void NotificationListView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_clock.stop();
}

void NotificationListView::refresh()
{
    const NotificationScope scope = m_store.scope();
    m_scope->setCurrentIndex(int(NotificationScopes::allCases().indexOf(scope)));

    const QList<BoardNotification> events = m_store.items(scope, m_boardId);
    // Exactly one of the three widgets is visible: the spinner until the store has loaded,
    // whatever items it holds, then the empty text or the rows.
    const bool loading = !m_store.loaded();
    m_loading->setVisible(loading);
    m_empty->setVisible(!loading && events.isEmpty());
    m_rows->setVisible(!loading && !events.isEmpty());
    m_empty->setText(scope == NotificationScope::board ? Tr::tr("No task movements on this board yet.")
                                                       : Tr::tr("No task movements yet."));

    // A poll rebuilds the rows; the keyboard stays on the event it was on,
    // wherever new ones put it.
    const QModelIndex current = m_rows->currentIndex();
    // The id has to be taken before setEvents(), which replaces the events and invalidates
    // `current`. If three newer events arrive above row 2, the search finds the same id at row 5.
    // If the event is gone, no row is current.
    const QString currentID = current.isValid() ? m_model->event(current.row()).id : QString();
    m_model->setEvents(events, scope == NotificationScope::all);
    for (int row = 0; !currentID.isEmpty() && row < m_model->rowCount(); ++row) {
        if (m_model->event(row).id == currentID) {
            m_rows->setCurrentIndex(m_model->index(row));
            break;
        }
    }
    // As tall as the rows, up to the cap; beyond it the rows scroll.
    int height = 0;
    // Measuring stops once the cap is reached, so a long feed costs only a few size hints. Rows of
    // 50 pixels stop the loop after nine, at 450, and the minimum below cuts that to 420; three
    // such rows give 150.
    for (int row = 0; row < m_model->rowCount() && height < S::maxRowsHeight; ++row)
        height += m_rows->sizeHintForRow(row);
    m_rows->setFixedHeight(std::min(height, int(S::maxRowsHeight)));
}

void NotificationListView::open(int row)
{
    // QList::at() checks its range only by a debug assertion, so the row is tested before the
    // event is read.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy: the action may close the list and with it the model.
    const BoardNotification event = m_model->event(row);
    m_onOpen(event);
}

} // namespace zelvane
