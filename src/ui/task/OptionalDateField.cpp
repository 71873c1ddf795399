/*
 * Keeps an optional date as text in m_value and shows it with a check box and a date picker. A
 * user's change goes from either widget into m_value and out as valueChanged(), while setValue()
 * goes the other way and stays silent. The switch and setValue() both draw through display(),
 * which blocks the widgets' signals so that showing a value is not taken for an edit.
 */
#include "ui/task/OptionalDateField.h"

#include "core/platform/LocaleDates.h"
#include "core/task/TaskDates.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/task/TaskPanelWidgets.h"

#include <QCheckBox>
#include <QDateEdit>

namespace zelvane {

namespace {

// Tab leaves the date for the next control, as everywhere in the panel; the
// arrows move between day, month and year.
class OptionalDatePicker : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

} // namespace

OptionalDateField::OptionalDateField(const QString& title, QWidget* parent) : QWidget(parent)
{
    m_toggle = new QCheckBox(title, this);
    m_toggle->setObjectName(QStringLiteral("dateToggle"));
    m_picker = new OptionalDatePicker(this);
    m_picker->setObjectName(QStringLiteral("datePicker"));
    m_picker->setCalendarPopup(true);
    m_picker->setDisplayFormat(LocaleDates::numericFormat());
    m_picker->setAccessibleName(title);
    TaskPanelWidgets::scrollPastOnWheel(m_picker);
    layout::Row{layout::noMargins, m_toggle, m_picker, layout::Stretch{}}.attachTo(this);
    display(std::nullopt);

    connect(m_toggle, &QCheckBox::toggled, this, [this](bool on) {
        m_value = on ? std::optional<QString>(TaskDates::today()) : std::nullopt;
        display(m_value);
        emit valueChanged();
    });
    connect(m_picker, &QDateEdit::dateChanged, this, [this](QDate date) {
        // With the date off, a change in the picker must not turn it on; only the switch does
        // that.
        if (!m_value)
            return;
        m_value = TaskDates::write(date);
        emit valueChanged();
    });
}

void OptionalDateField::setValue(const std::optional<QString>& value)
{
    if (value == m_value)
        return;
    m_value = value;
    display(value);
}

void OptionalDateField::alignPickers(const QList<OptionalDateField*>& fields)
{
    int width = 0;
    for (const OptionalDateField* field : fields)
        width = qMax(width, field->m_toggle->sizeHint().width());
    for (OptionalDateField* field : fields)
        field->m_toggle->setMinimumWidth(width);
}

void OptionalDateField::display(const std::optional<QString>& value)
{
    // Without the blockers, showing "2031-05-09" in a field that is off would run the toggled
    // handler, which would replace the date with today's and emit valueChanged().
    const QSignalBlocker blockToggle(m_toggle);
    const QSignalBlocker blockPicker(m_picker);
    m_toggle->setChecked(bool(value));
    m_picker->setVisible(bool(value));
    if (value)
        m_picker->setDate(TaskDates::read(*value).value_or(QDate::currentDate()));
}

} // namespace zelvane
