#pragma once

#include "core/model/BoardMember.h"
#include "core/model/Task.h"
#include "core/model/TaskLabel.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

namespace zelvane {

// The measures of a task card at one zoom factor: every font size, spacing
// and padding is its value at 100 % times the factor; radii and borders stay.
struct TaskCardStyle {
    qreal zoom = 1.0;
    QFont title;     // 13 z, medium
    QFont small;     // 10 z
    QFont smallBold; // 10 z, semibold
    QFont capsule;   // the reviewer capsule's font; not zoomed
    qreal padding = 10;
    qreal rowSpacing = 6;
    qreal itemSpacing = 6;
    qreal titleSpacing = 4;
    // Between a count's symbol and its number: the symbol's square already
    // holds room around its glyph, so a hairline gap keeps the pair one item.
    static constexpr qreal iconGap = 2;

    static TaskCardStyle forZoom(qreal zoom);
    // The application's font at a pixel size (rounded, at least 1) and weight.
    static QFont font(qreal pixelSize, QFont::Weight weight = QFont::Normal);
};

// Where everything of one card goes, relative to the card's top-left corner,
// for one task at one width and zoom. Pure: built from the task and the
// style alone, so it can be cached per task revision.
struct TaskCardLayout {
    struct Text {
        QString text;
        QRectF rect;
    };
    struct Chip {
        TaskLabel label;
        QRectF rect;
    };
    QSizeF size;
    QList<Text> titleLines;
    std::optional<QRectF> lock;
    QList<Text> descriptionLines;
    bool hasDescription = false;
    QList<Chip> chips;
    std::optional<Text> moreLabels; // "+N"
    std::optional<QRectF> checklistBar;
    std::optional<Text> checklistText;
    int checklistDone = 0;
    int checklistTotal = 0;
    std::optional<QRectF> reviewerCapsule; // whole capsule, the picker's hit area
    QString reviewerSummary;
    bool reviewerChevron = false; // the capsule opens the picker
    std::optional<Text> status;
    std::optional<QRectF> statusCapsule;
    std::optional<Text> pullRequest; // "#N", icon before it
    std::optional<Text> assignees;   // count, icon before it
    std::optional<Text> reviewers;   // count, icon before it
    std::optional<Text> author;
    std::optional<Text> date;

    // `members` names the reviewer in the capsule; the capsule shows only
    // when `showReviewerCapsule`, with a chevron when `reviewersAssignable`.
    // `plainDescription`, when given, is the description already converted
    // to plain text; `dateText`, the footer's date already worked out
    // (TaskCardPainter::dateText).
    static TaskCardLayout build(const Task& task, qreal width, const TaskCardStyle& style,
                                bool showReviewerCapsule, const QList<BoardMember>& members = {},
                                bool reviewersAssignable = false, const QString* plainDescription = nullptr,
                                const QString* dateText = nullptr);
    // The description as the card shows it: plain text of at least as many
    // characters as the card's lines can hold. A description within
    // `convertedWhole` characters is converted whole; a longer one from
    // its start only (ending at a line end where one is near), so that a
    // description of pages costs no more than the lines it fills.
    static constexpr qsizetype convertedWhole = 100'000;
    static QString plainDescription(const QString& markdown);
    // A guess at the height `build` gives, from the task's rows and the
    // length of its texts, without shaping any of them: a stand-in for
    // cards out of view until they are laid out.
    // Made once for a list's width and style (the font measures it needs
    // cost more than the guess), then asked for each card.
    class HeightGuess {
    public:
        HeightGuess(qreal width, const TaskCardStyle& style, bool showReviewerCapsule);
        qreal operator()(const Task& task) const;

    private:
        TaskCardStyle m_style;
        qreal m_inner = 0;
        bool m_reviewers = false;
        qreal m_titleLetter = 0;
        qreal m_titleLine = 0;
        qreal m_smallLetter = 0;
        qreal m_smallLine = 0;
        qreal m_boldLine = 0;
    };
};

} // namespace zelvane
