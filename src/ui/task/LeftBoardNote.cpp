#include "ui/task/LeftBoardNote.h"

#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/Text.h"

#include <QLabel>

namespace zelvane {

LeftBoardNote::LeftBoardNote(QWidget* parent) : QWidget(parent)
{
    m_text = Text(QString(), &Theme::muted).style(Theme::TextStyle::caption).wrap().make(this);
    m_text->setObjectName(QStringLiteral("leftBoardNote"));
    layout::Column{layout::noMargins, m_text}.attachTo(this);
    hide();
}

bool LeftBoardNote::membersLoaded(const QList<BoardMember>& members, const QList<QSet<QString>*>& chosen,
                                  const QList<QSet<QString>*>& alsoFrom)
{
    return tell(m_choices.membersLoaded(members, chosen, alsoFrom));
}

bool LeftBoardNote::labelsLoaded(const QList<TaskLabel>& labels, const QList<QSet<QString>*>& chosen,
                                 const QList<QSet<QString>*>& alsoFrom)
{
    return tell(m_choices.labelsLoaded(labels, chosen, alsoFrom));
}

bool LeftBoardNote::tell(bool changed)
{
    if (changed) {
        const QString line = m_choices.line();
        m_text->setText(line);
        setVisible(!line.isEmpty());
    }
    return changed;
}

} // namespace zelvane
