/*
 * Appends drafts to a hash entry per user id; taking removes the entry, so holdsFor turns false.
 */
#include "core/session/HeldDrafts.h"

namespace zelvane {

void HeldDrafts::keep(const QString& userId, const QList<HeldDraft>& drafts)
{
    if (userId.isEmpty() || drafts.isEmpty())
        return;
    m_byUser[userId] += drafts;
}

QList<HeldDraft> HeldDrafts::take(const QString& userId)
{
    return m_byUser.take(userId);
}

} // namespace zelvane
