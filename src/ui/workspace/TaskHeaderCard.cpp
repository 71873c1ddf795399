/*
 * Shows what identifies a task at the top of its view: board, number, status, column, title,
 * creator and creation date. The constructor makes the widgets empty, connects the controller's
 * task and board changes to the base's scheduleRebuild, and calls refresh() once to fill them.
 * Parts that may be missing are hidden rather than filled with a placeholder. The creator rule in
 * creatorName() is shared with the details card and the sidebar, so a change to it shows in all
 * three.
 */
#include "ui/workspace/TaskHeaderCard.h"

#include "core/platform/Tr.h"
#include "core/text/ShownText.h"
#include "core/workspace/FullTaskController.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/LongText.h"
#include "ui/kit/Text.h"
#include "ui/kit/TextRole.h"
#include "ui/kit/Theme.h"
#include "ui/workspace/FullTaskWidgets.h"
#include "ui/workspace/StatusChip.h"
#include "ui/workspace/WorkspaceStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace zelvane {

using namespace FullTaskWidgets;

namespace {

// "#" and the whole task id on a tinted capsule.
class NumberChip : public QLabel {
public:
    NumberChip()
    {
        // Left to itself, QLabel guesses the format, and an id that looks like markup would be
        // rendered as such.
        setTextFormat(Qt::PlainText);
        setFont(monospaced(Theme::font(Theme::TextStyle::caption)));
        setContentsMargins(WorkspaceStyle::numberChipPadding);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        // The 0.12 is the opacity of the fill in paintEvent(); change both together, or the text
        // colour is worked out for another background.
        setTextRole(this,
                    [](const QPalette& p) { return Theme::readableOnTint(Theme::primary(p), 0.12, p); });
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = Theme::primary(palette());
        fill.setAlphaF(0.12f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        // A radius of half the height makes the ends round: 10 for a chip 20 high.
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        // Ended before the base class paints the text, because QLabel opens its own painter and a
        // widget can have just one active at a time.
        painter.end();
        QLabel::paintEvent(event);
    }
};

} // namespace

TaskHeaderCard::TaskHeaderCard(FullTaskController& controller, QWidget* parent)
    : FullTaskCard(controller, WorkspaceStyle::headerCardSpacing, parent)
{
    setObjectName(QStringLiteral("headerCard"));
    m_board = Text(QString(), &Theme::muted).style(Theme::TextStyle::callout).wrap().make();
    content()->addWidget(m_board);

    m_number = new NumberChip;
    m_status = new StatusChip;
    m_status->setObjectName(QStringLiteral("taskStatus"));
    // Takes the row's spare width through the stretch of 1 below and is elided when that is too
    // little, so a long column name does not widen the card.
    m_column =
        Text(QString(), &Theme::muted).font(Theme::font(Theme::TextStyle::caption, QFont::Medium)).elided();
    content()->addLayout(layout::Row{
        layout::Spacing{WorkspaceStyle::headerChipSpacing},
        m_number,
        m_status,
        layout::Cell{m_column, 1},
    }
                             .layout());

    m_title = Text(QString(), &Theme::ink)
                  .font(Theme::heading(WorkspaceStyle::taskTitleSize))
                  .wrap()
                  .heading()
                  .selectable()
                  .make();
    m_title->setObjectName(QStringLiteral("taskTitle"));
    content()->addWidget(m_title);

    const QFont callout = Theme::font(Theme::TextStyle::callout);
    m_creator = symbolText(QStringLiteral("person"), QString(), callout, &Theme::muted);
    m_created = symbolText(QStringLiteral("calendar"), QString(), callout, &Theme::muted);
    content()->addLayout(layout::Row{
        layout::Spacing{WorkspaceStyle::headerMetaSpacing},
        m_creator,
        m_created,
        layout::Stretch{},
    }
                             .layout());

    for (auto signal : {&FullTaskController::liveTaskChanged, &FullTaskController::liveBoardChanged})
        connect(&controller, signal, this, &FullTaskCard::scheduleRebuild);
    // Shown filled in from its first frame.
    refresh();
}

std::optional<QString> TaskHeaderCard::creatorName(const std::optional<TaskAuthor>& author)
{
    if (!author)
        return std::nullopt;
    return author->name ? author->name : author->email;
}

void TaskHeaderCard::refresh()
{
    const Task task = controller().liveTask();
    m_board->setText(controller().boardName().isEmpty() ? Tr::tr("Board") : controller().boardName());
    m_number->setText(QStringLiteral("#") + task.id);
    // A missing status and an empty one are treated alike: the chip is hidden, where the details
    // card would write "pending" for a missing one.
    const bool hasStatus = task.status && !task.status->isEmpty();
    if (hasStatus)
        m_status->setStatus(*task.status);
    m_status->setVisible(hasStatus);
    setLabelText(m_column, controller().columnName());
    m_title->setText(LongText::forWrappingLabel(task.title));

    const std::optional<QString> creator = creatorName(task.createdBy);
    // Without a creator the old text stays in the hidden line, and it is set anew before the line
    // is shown again. The date below works the same way.
    if (creator)
        setSymbolText(m_creator, Tr::tr("Created by ") + ShownText::label(*creator));
    m_creator->setVisible(creator.has_value());
    const std::optional<QString> date = formattedDate(task.createdAt);
    if (date)
        setSymbolText(m_created, *date);
    m_created->setVisible(date.has_value());
}

} // namespace zelvane
