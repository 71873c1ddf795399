/*
 * Joins the line from m_choices and the merge line into one label. Loads and setMergeLine both end
 * in showLines, which rebuilds the text from both sources, so neither overwrites the other.
 */
#include "ui/task/LeftBoardNote.h"

#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/ListAnnouncement.h"
#include "ui/kit/Text.h"

#include <QLabel>

namespace zelvane {

LeftBoardNote::LeftBoardNote(QWidget* parent) : QWidget(parent)
{
    m_text = Text(QString(), &Theme::muted).style(Theme::TextStyle::caption).wrap().make(this);
    m_text->setObjectName(QStringLiteral("leftBoardNote"));
    layout::Column{layout::noMargins, m_text}.attachTo(this);
    // Hidden explicitly, so showing the parent doesn't bring up an empty line.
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

void LeftBoardNote::setMergeLine(const QString& line)
{
    if (line == m_mergeLine)
        return;
    m_mergeLine = line;
    showLines();
}

bool LeftBoardNote::tell(bool changed)
{
    if (changed)
        showLines();
    return changed;
}

void LeftBoardNote::showLines()
{
    QStringList lines{m_choices.line(), m_mergeLine};
    // A null QString equals an empty one, so both kinds go; with only the merge line set, the join
    // adds no leading space.
    lines.removeAll(QString());
    const QString line = lines.join(u' ');
    // The same text again stops here, so it isn't announced twice.
    if (line == m_text->text())
        return;
    m_text->setText(line);
    setVisible(!line.isEmpty());
    if (!line.isEmpty())
        announce(this, line);
}

} // namespace zelvane
