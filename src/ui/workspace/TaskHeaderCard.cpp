#include "ui/workspace/TaskHeaderCard.h"

#include "core/platform/Tr.h"
#include "core/workspace/FullTaskController.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/LongText.h"
#include "ui/kit/Text.h"
#include "ui/kit/TextRole.h"
#include "ui/kit/Theme.h"
#include "ui/workspace/FullTaskWidgets.h"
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
    explicit NumberChip(const QString& id)
    {
        setTextFormat(Qt::PlainText);
        setText(QStringLiteral("#") + id);
        setFont(monospaced(Theme::font(Theme::TextStyle::caption)));
        setContentsMargins(WorkspaceStyle::numberChipPadding);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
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
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.end();
        QLabel::paintEvent(event);
    }
};

} // namespace

TaskHeaderCard::TaskHeaderCard(FullTaskController& controller, QWidget* parent)
    : FullTaskCard(controller, WorkspaceStyle::headerCardSpacing, parent)
{
    setObjectName(QStringLiteral("headerCard"));
    for (auto signal : {&FullTaskController::liveTaskChanged, &FullTaskController::liveBoardChanged})
        connect(&controller, signal, this, &FullTaskCard::scheduleRebuild);
}

std::optional<QString> TaskHeaderCard::creatorName(const std::optional<TaskAuthor>& author)
{
    if (!author)
        return std::nullopt;
    return author->name ? author->name : author->email;
}

void TaskHeaderCard::build()
{
    const Task task = controller().liveTask();
    const QString board = controller().boardName().isEmpty() ? Tr::tr("Board") : controller().boardName();
    content()->addWidget(Text(board, &Theme::muted).style(Theme::TextStyle::callout).wrap().make());

    auto* chips = new QHBoxLayout;
    chips->setSpacing(WorkspaceStyle::headerChipSpacing);
    chips->addWidget(new NumberChip(task.id));
    if (task.status && !task.status->isEmpty())
        chips->addWidget(statusChip(*task.status));
    chips->addWidget(Text(controller().columnName(), &Theme::muted)
                         .font(Theme::font(Theme::TextStyle::caption, QFont::Medium))
                         .elided(),
                     1);
    content()->addLayout(chips);

    QLabel* title = Text(LongText::forWrappingLabel(task.title), &Theme::ink)
                        .font(Theme::heading(WorkspaceStyle::taskTitleSize))
                        .wrap()
                        .heading()
                        .selectable()
                        .make();
    title->setObjectName(QStringLiteral("taskTitle"));
    content()->addWidget(title);

    auto* meta = new QHBoxLayout;
    meta->setSpacing(WorkspaceStyle::headerMetaSpacing);
    if (const std::optional<QString> creator = creatorName(task.createdBy))
        meta->addWidget(symbolText(QStringLiteral("person"), Tr::tr("Created by ") + *creator,
                                   Theme::font(Theme::TextStyle::callout), &Theme::muted));
    if (const std::optional<QString> date = formattedDate(task.createdAt))
        meta->addWidget(symbolText(QStringLiteral("calendar"), *date, Theme::font(Theme::TextStyle::callout),
                                   &Theme::muted));
    meta->addStretch(1);
    content()->addLayout(meta);
}

} // namespace zelvane
