#include "ui/kit/ListAnnouncement.h"

#include "ui/kit/AccessibleRole.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <utility>

namespace zelvane {

namespace {

std::function<void(QAccessibleEvent*)>& listener()
{
    static std::function<void(QAccessibleEvent*)> heard;
    return heard;
}

void send(QAccessibleEvent& event)
{
    QAccessible::updateAccessibility(&event);
    if (listener())
        listener()(&event);
}

} // namespace

void announceListItem(QWidget* list, int child, bool selects)
{
    if (child < 0)
        return;
    QAccessibleEvent focus(list, QAccessible::Focus);
    focus.setChild(child);
    send(focus);
    if (!selects)
        return;
    QAccessibleEvent selection(list, QAccessible::Selection);
    selection.setChild(child);
    send(selection);
}

void announceFocusBack(QWidget* widget)
{
    QAccessibleEvent focus(widget, QAccessible::Focus);
    send(focus);
}

void announceListChanged(QWidget* list)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(list, QAccessible::ObjectReorder);
    send(event);
}

namespace {

constexpr int typingPauseMs = 600;

// The window's one notification object, made the first time.
QWidget* announcerOf(QWidget* context)
{
    QWidget* window = context->window();
    auto* announcer = window->findChild<QWidget*>(QStringLiteral("announcer"), Qt::FindDirectChildrenOnly);
    if (announcer)
        return announcer;
    announcer = new QWidget(window);
    announcer->setObjectName(QStringLiteral("announcer"));
    announcer->setAttribute(Qt::WA_TransparentForMouseEvents);
    announcer->setFocusPolicy(Qt::NoFocus);
    announcer->setGeometry(0, 0, 1, 1);
    setAccessibleRole(announcer, QAccessible::Notification);
    auto* pause = new QTimer(announcer);
    pause->setObjectName(QStringLiteral("announcerPause"));
    pause->setSingleShot(true);
    pause->setInterval(typingPauseMs);
    QObject::connect(pause, &QTimer::timeout, announcer, [announcer] {
        announce(announcer, announcer->property("pendingAnnouncement").toString());
    });
    return announcer;
}

} // namespace

namespace {

void sayNow(QWidget* context, const QString& text)
{
    QWidget* announcer = announcerOf(context);
    announcer->hide();
    announcer->setAccessibleName(text);
    // Under everything, painting nothing: only its coming on show is heard.
    announcer->lower();
    announcer->show();
    if (listener()) {
        QAccessibleEvent shown(announcer, QAccessible::ObjectShow);
        listener()(&shown);
    }
}

} // namespace

void announce(QWidget* context, const QString& text)
{
    if (!context || text.isEmpty())
        return;
    // A dialog of ours that has the keyboard is answering (the save dialog
    // as the file is written): a reader stops speaking when that window
    // goes, so what is said before is cut off. It is said once the dialog
    // has gone or let go of the keyboard, whichever is heard first.
    QWindow* focus = QGuiApplication::focusWindow();
    const QWindow* own = context->window()->windowHandle();
    if (!focus || !own || focus == own || focus->modality() == Qt::NonModal) {
        sayNow(context, text);
        return;
    }
    const auto said = std::make_shared<bool>(false);
    const auto sayOnce = [context, text, said] {
        if (!std::exchange(*said, true))
            sayNow(context, text);
    };
    QObject::connect(focus, &QWindow::visibleChanged, context, sayOnce, Qt::SingleShotConnection);
    QObject::connect(focus, &QObject::destroyed, context, sayOnce, Qt::SingleShotConnection);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, context, sayOnce, Qt::SingleShotConnection);
}

void announceAfterTyping(QWidget* context, const QString& text)
{
    if (!context)
        return;
    QWidget* announcer = announcerOf(context);
    announcer->setProperty("pendingAnnouncement", text);
    announcer->findChild<QTimer*>(QStringLiteral("announcerPause"))->start();
}

void setListAnnouncementListener(std::function<void(QAccessibleEvent*)> heard)
{
    listener() = std::move(heard);
}

} // namespace zelvane
