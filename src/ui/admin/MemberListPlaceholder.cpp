/*
 * Holds two ready-made messages, one for an empty member list and one for a failed load, and shows
 * exactly one of them. Two store signals lead to updateState(), which works out the choice afresh
 * from the store and keeps no state of its own.
 */
#include "ui/admin/MemberListPlaceholder.h"

#include "core/board/BoardStore.h"
#include "core/platform/Tr.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/UnavailableContentView.h"

#include <QVBoxLayout>

namespace zelvane {

MemberListPlaceholder::MemberListPlaceholder(BoardStore& store, QWidget* parent)
    : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("memberListPlaceholder"));
    QBoxLayout* column = layout::Column{layout::noMargins}.attachTo(this);
    m_empty =
        new UnavailableContentView(Tr::tr("No members yet"), QStringLiteral("person.crop.circle.badge.plus"),
                                   Tr::tr("Share the board invite link to add collaborators."), this);
    m_empty->setObjectName(QStringLiteral("noMembers"));
    column->addWidget(m_empty);
    m_failed = new UnavailableContentView(Tr::tr("Couldn't load the members."),
                                          QStringLiteral("exclamationmark.triangle"), QString(), this);
    m_failed->setObjectName(QStringLiteral("membersUnavailable"));
    column->addWidget(m_failed);

    connect(&store, &BoardStore::membersLoadedChanged, this, &MemberListPlaceholder::updateState);
    connect(&store, &BoardStore::isLoadingChanged, this, &MemberListPlaceholder::updateState);
    updateState();
}

// Not loaded and not loading gives the failure. Not loaded but still loading gives the empty
// message, and so does a loaded list, even while a reload runs.
void MemberListPlaceholder::updateState()
{
    // While the board's first load runs, nothing has failed yet.
    const bool failed = !m_store->membersLoaded() && !m_store->isLoading();
    m_empty->setVisible(!failed);
    m_failed->setVisible(failed);
}

} // namespace zelvane
