#include "ui/task/LeftBoardNote.h"

#include "ui/kit/Text.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zelvane {

LeftBoardNote::LeftBoardNote(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_text = Text(QString(), &Theme::muted).style(Theme::TextStyle::caption).wrap().make(this);
    m_text->setObjectName(QStringLiteral("leftBoardNote"));
    layout->addWidget(m_text);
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
