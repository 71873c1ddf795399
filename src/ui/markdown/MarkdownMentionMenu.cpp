/*
 * Shows the members through a single ChoiceList inside the menu. Members are only stored when set,
 * and the list's choices are built from them on opening; a pick comes back as an id, which is
 * looked up in the stored members to make the markup that is emitted.
 */
#include "ui/markdown/MarkdownMentionMenu.h"

#include "core/markdown/MarkdownSnippets.h"
#include "core/platform/Tr.h"
#include "ui/kit/ChoiceList.h"
#include "ui/kit/MenuCurrentItem.h"

namespace zelvane {

MarkdownMentionMenu::MarkdownMentionMenu(QWidget* parent)
    : QMenu(parent), m_list(new ChoiceList(ChoiceList::Mark::none, this))
{
    m_list->setObjectName(QStringLiteral("mentionList"));
    m_list->setAccessibleName(Tr::tr("Mention"));
    connect(this, &QMenu::aboutToShow, this, &MarkdownMentionMenu::fill);
    // The list starts on its own entry; Escape still tells where the
    // keyboard is back.
    tellFocusBackWhenClosedUnchosen(this);
    m_list->addTo(this);
    connect(m_list, &ChoiceList::picked, this, [this](const QString& id) {
        for (const BoardMember& member : std::as_const(m_members))
            if (member.id == id) {
                // The menu closes before the signal goes out. Returning at the first match means
                // one signal per pick, and an id no longer among the members sends none.
                close();
                emit mentioned(MarkdownSnippets::mentionText(member));
                return;
            }
    });
}

void MarkdownMentionMenu::setMembers(const QList<BoardMember>& members)
{
    m_members = members;
    // An open menu gets no further aboutToShow, so it is refilled here.
    if (isVisible())
        fill();
}

void MarkdownMentionMenu::fill()
{
    QList<ChoiceList::Choice> choices;
    choices.reserve(m_members.size());
    for (const BoardMember& member : std::as_const(m_members))
        choices.append({.id = member.id, .text = MarkdownSnippets::mentionTitle(member)});
    m_list->setChoices(choices);
}

} // namespace zelvane
