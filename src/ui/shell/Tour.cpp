/*
 * Walks the reader through a fixed list of steps, one at a time, with m_step as the only record of
 * where they are. The constructor makes the labels empty and showStep() fills them from the
 * current step. forward() and back() change the index first, then redraw, then announce, because
 * both later calls read m_step. Buttons and keys lead into the same methods, and both ways out of
 * the tour meet in finish().
 */
#include "ui/shell/Tour.h"

#include "core/platform/Settings.h"
#include "core/platform/Tr.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Button.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/ListAnnouncement.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/Symbol.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/shell/ShellStyle.h"

#include <QKeyEvent>
#include <QSettings>

namespace zelvane {

const QString GuidedTour::seenKey = Settings::tourSeenKey;

// Built on the first call and kept for the rest of the run, so the texts are translated once, and
// references into the list stay valid. The counter and the last-step checks follow its size.
const QList<GuidedTour::Step>& GuidedTour::steps()
{
    static const QList<Step> all = {
        {QStringLiteral("rectangle.split.3x1"), Tr::tr("Your board"),
         Tr::tr("Columns are the stages your work passes through. Drag cards between them and drag the "
                "handle on a column to reorder it.")},
        {QStringLiteral("arrow.triangle.pull"), Tr::tr("Pull request columns"),
         Tr::tr("Link a pull request to a task and it moves by itself as the PR is approved, closed or "
                "merged. Column types decide where.")},
        {QStringLiteral("square.grid.2x2"), Tr::tr("Views"),
         Tr::tr("Switch between Board and Grid from View in the control bar. Each board remembers its "
                "view.")},
        {QStringLiteral("line.3.horizontal.decrease.circle"), Tr::tr("Filters"),
         Tr::tr("Filter by member, label or PR. Filters only change what you see.")},
        {QStringLiteral("person.2"), Tr::tr("Sharing"),
         Tr::tr("Invite people from Board > Members in the menu bar. On Public and Semi-Private boards you "
                "can share a single task with a 7-day link.")},
        {QStringLiteral("text.bubble"), Tr::tr("Reviews"),
         Tr::tr("Open a task to read the PR, its checks and files, then comment, approve, request changes, "
                "close or merge.")},
    };
    return all;
}

GuidedTour::GuidedTour(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("guidedTour"));
    // The tour keeps the focus, so Return and Escape reach it whatever is pressed.
    setFocusPolicy(Qt::StrongFocus);
    // Heard as a dialog named after its step.
    setAccessibleRole(this, QAccessible::Dialog);
    setFixedWidth(ShellStyle::tourWidth);

    m_symbol = new Symbol(
        QString(), ShellStyle::tourSymbol, [](const QPalette& p) { return Theme::primary(p); }, this);
    m_title =
        Text(QString(), &Theme::ink).font(Theme::heading(ShellStyle::tourTitleSize)).heading().make(this);
    m_title->setAlignment(Qt::AlignCenter);
    m_text = Text(QString(), &Theme::muted).wrap().make(this);
    m_text->setAlignment(Qt::AlignCenter);
    m_counter = Text(QString(), &Theme::muted).style(Theme::TextStyle::caption).make(this);
    m_counter->setObjectName(QStringLiteral("tourCounter"));
    m_counter->setAlignment(Qt::AlignCenter);

    m_skip = new Button(Tr::tr("Skip"), this);
    m_back = new Button(Tr::tr("Back"), this);
    m_forward = new Button(Tr::tr("Next"), ControlEmphasis::primary, this);
    layout::Column{
        layout::Margins{ShellStyle::tourPadding},
        layout::Spacing{ShellStyle::tourSpacing},
        layout::Cell{m_symbol, 0, Qt::AlignHCenter},
        m_title,
        m_text,
        m_counter,
        layout::Row{layout::Spacing{ShellStyle::tourButtonSpacing}, m_skip, layout::Stretch{}, m_back,
                    m_forward},
    }
        .attachTo(this);

    connect(m_skip, &QAbstractButton::clicked, this, &GuidedTour::skip);
    connect(m_back, &QAbstractButton::clicked, this, &GuidedTour::back);
    connect(m_forward, &QAbstractButton::clicked, this, &GuidedTour::forward);
    // Comes last, since it writes to every label and to the Back and Next buttons.
    showStep();
}

// m_step counts from 0 and the reader from 1: index 0 of six steps gives "1 of 6".
QString GuidedTour::counterText() const
{
    return Tr::tr("%1 of %2").arg(m_step + 1).arg(steps().size());
}

// Needs m_step to be a valid index; forward() and back() keep it so by stopping at the ends.
void GuidedTour::showStep()
{
    const Step& s = steps().at(m_step);
    m_symbol->setSymbol(s.symbol);
    m_title->setText(s.title);
    m_text->setText(s.text);
    m_counter->setText(counterText());
    // Heard as a dialog named after its step; its text and counter are
    // labels of their own, read once with it (a description repeating them
    // was heard as well).
    setAccessibleName(s.title);
    // Back goes on the first step: the keyboard moves on to Next rather than
    // to whatever the window's focus chain offers.
    if (m_step == 0 && m_back->hasFocus())
        m_forward->setFocus(Qt::OtherFocusReason);
    // The focus check has to run before this: once hidden, Back no longer holds the focus.
    m_back->setVisible(m_step > 0);
    // Set on every step, so that going back from the last one turns "Done" into "Next" again.
    m_forward->setText(m_step == steps().size() - 1 ? Tr::tr("Done") : Tr::tr("Next"));
}

void GuidedTour::forward()
{
    if (m_step == steps().size() - 1) {
        finish();
        return;
    }
    ++m_step;
    showStep();
    announceStep();
}

void GuidedTour::back()
{
    // The button is hidden on the first step, but this method is public and can still be called
    // there.
    if (m_step == 0)
        return;
    --m_step;
    showStep();
    announceStep();
}

// Next and Back keep the keyboard while the step changes under them: the
// new step is told, since nothing the reader is on changed.
void GuidedTour::announceStep()
{
    const Step& s = steps().at(m_step);
    // For index 3 this reads "Filters. Filter by member, label or PR. Filters only change what you
    // see. 4 of 6".
    announce(this, s.title + QStringLiteral(". ") + s.text + QLatin1Char(' ') + counterText());
}

void GuidedTour::skip()
{
    finish();
}

void GuidedTour::finish()
{
    // Stored before the signal, so a slot called directly by finished() already reads the flag as
    // true.
    QSettings().setValue(seenKey, true);
    emit finished();
    OverlayHost::dismiss(this);
}

void GuidedTour::keyPressEvent(QKeyEvent* event)
{
    // Enter on the number pad arrives with KeypadModifier, so that one is let through. With Shift,
    // Ctrl or Alt held, the keys do nothing here.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_Escape:
            event->accept();
            skip();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            forward();
            return;
        default:
            break;
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace zelvane
