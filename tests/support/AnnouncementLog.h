#pragma once

// Records what the painted lists announce to screen readers while it lives
// (the keyboard's item, as focused and selected), through the kit's one
// announcement helper: on the offscreen platform no accessibility bridge
// runs to hear it.

#include "ui/kit/ListAnnouncement.h"

#include <QAccessible>
#include <QList>
#include <QString>
#include <QStringList>

namespace zelvane {

class AnnouncementLog {
public:
    struct Heard {
        QAccessible::Event type;
        QString name;           // the item's name when it was announced
        QAccessible::Role role; // likewise its role
        QString description;    // and its description
    };

    AnnouncementLog()
    {
        setListAnnouncementListener([this](QAccessibleEvent* event) {
            QAccessibleInterface* face = event->accessibleInterface();
            m_heard.append({event->type(), face ? face->text(QAccessible::Name) : QString(),
                            face ? face->role() : QAccessible::NoRole,
                            face ? face->text(QAccessible::Description) : QString()});
        });
    }
    ~AnnouncementLog() { setListAnnouncementListener({}); }
    AnnouncementLog(const AnnouncementLog&) = delete;
    AnnouncementLog& operator=(const AnnouncementLog&) = delete;

    const QList<Heard>& heard() const { return m_heard; }
    void clear() { m_heard.clear(); }

    // The focus and selection events, as "focus Name" and "selection Name".
    QStringList focusAndSelection() const
    {
        QStringList out;
        for (const Heard& h : m_heard) {
            if (h.type == QAccessible::Focus)
                out << QStringLiteral("focus ") + h.name;
            else if (h.type == QAccessible::Selection)
                out << QStringLiteral("selection ") + h.name;
        }
        return out;
    }

    // The texts announced as notifications, in order.
    QStringList announced() const
    {
        QStringList out;
        for (const Heard& h : m_heard)
            if (h.type == QAccessible::ObjectShow && h.role == QAccessible::Notification)
                out << h.name;
        return out;
    }

private:
    QList<Heard> m_heard;
};

} // namespace zelvane
