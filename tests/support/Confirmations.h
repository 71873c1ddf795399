#pragma once

// The program's confirmations as a test sees them: questions in the window's
// overlay host, found by name, read, and answered with a press on one of
// their two answers.

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QWidget>

namespace zelvane {

// The answers of every confirmation.
inline QString confirmAnswer()
{
    return QStringLiteral("confirmAction");
}
inline QString cancelAnswer()
{
    return QStringLiteral("confirmCancel");
}

// The confirmation named `name` on show in `widget`'s window, if any.
inline QWidget* shownConfirmation(const QWidget* widget, const QString& name)
{
    for (QWidget* question : widget->window()->findChildren<QWidget*>(name))
        if (question->isVisible() && question->findChild<QAbstractButton*>(cancelAnswer()))
            return question;
    return nullptr;
}

// The question a confirmation asks ("Title"), or the line under it ("Detail").
inline QString confirmationText(const QWidget* question, const QString& part = QStringLiteral("Title"))
{
    const auto* label = question->findChild<QLabel*>(question->objectName() + part);
    return label ? label->text() : QString();
}

// Waits for the confirmation named `name` in `widget`'s window, checks that
// it stands inside the window rather than in one of its own and, when given,
// that it asks `question`; then presses `answer` (confirmAnswer() or
// cancelAnswer()).
inline void answerConfirmation(const QWidget* widget, const QString& name, const QString& answer,
                               const QString& question = {})
{
    QWidget* shown = nullptr;
    QTRY_VERIFY2((shown = shownConfirmation(widget, name)), qPrintable(name));
    QVERIFY(!shown->isWindow());
    if (!question.isNull())
        QCOMPARE(confirmationText(shown), question);
    auto* button = shown->findChild<QAbstractButton*>(answer);
    QVERIFY2(button, qPrintable(answer));
    button->click();
}

} // namespace zelvane
