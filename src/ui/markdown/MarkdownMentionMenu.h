#pragma once

// The editor's Mention menu: a board's members, however many, as one list
// in the menu, filled each time it opens (a board can have members by the
// ten thousand, and a menu entry for each would cost seconds).

#include "core/model/BoardMember.h"

#include <QList>
#include <QMenu>

namespace zelvane {

class ChoiceList;

class MarkdownMentionMenu : public QMenu {
    Q_OBJECT
public:
    explicit MarkdownMentionMenu(QWidget* parent = nullptr);

    void setMembers(const QList<BoardMember>& members);

signals:
    // A member picked: the markup that mentions them.
    void mentioned(const QString& markup);

private:
    void fill();

    QList<BoardMember> m_members;
    ChoiceList* m_list;
};

} // namespace zelvane
