#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace zelvane {

// What one screen held typed and unsaved when the session ended under it:
// where it stood (so that it can open there again) and its texts.
struct HeldDraft {
    // The screens that can open again by themselves; any other shows its
    // texts to be copied.
    enum class Place { other, newTask, editTask, comment };

    Place place = Place::other;
    // What the screen was, as its title or accessible name said.
    QString title;
    std::optional<QString> boardId;
    std::optional<QString> taskId;
    std::optional<QString> columnId;
    // Each text field that held text: its object name, what it is called
    // (its accessible name or placeholder) and the text, in screen order.
    struct Text {
        QString field;
        QString label;
        QString text;
    };
    QList<Text> texts;
};

// Drafts kept across an expired session, for the same user only. They live
// in memory alone: nothing is written anywhere, and they are gone with the
// process. Another user who signs in meanwhile never gets them.
class HeldDrafts {
public:
    // Keeps `drafts` for `userId`, after any kept before.
    void keep(const QString& userId, const QList<HeldDraft>& drafts);
    // The drafts kept for `userId`, handed over once.
    QList<HeldDraft> take(const QString& userId);
    bool holdsFor(const QString& userId) const { return m_byUser.contains(userId); }

private:
    QHash<QString, QList<HeldDraft>> m_byUser;
};

} // namespace zelvane
