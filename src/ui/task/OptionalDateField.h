#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class QCheckBox;
class QDateEdit;

namespace zelvane {

// An optional calendar date held as "yyyy-MM-dd" text: a switch titled with
// the field's title turns the date on (today) and off (none); while on, a
// date picker beside it changes it. A stored text that is not a date shows
// the picker at today and stays as it is until a date is picked.
class OptionalDateField : public QWidget {
    Q_OBJECT

public:
    explicit OptionalDateField(const QString& title, QWidget* parent = nullptr);

    const std::optional<QString>& value() const { return m_value; }
    // From the owner; emits nothing.
    void setValue(const std::optional<QString>& value);

    // Lines up the pickers of fields stacked one above the other.
    static void alignPickers(const QList<OptionalDateField*>& fields);

signals:
    // The user changed the value.
    void valueChanged();

private:
    void display(const std::optional<QString>& value);

    std::optional<QString> m_value;
    QCheckBox* m_toggle;
    QDateEdit* m_picker;
};

} // namespace zelvane
