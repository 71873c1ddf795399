#pragma once

// The "Discard your changes?" question as a test sees it: the one on show in
// a window, and a press on one of its answers.

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QWidget>

namespace zelvane {

// The question on show in `window`, if any.
inline QWidget* discardQuestion(const QWidget* window)
{
    for (QWidget* box : window->findChildren<QWidget*>(QStringLiteral("discardDialog")))
        if (box->isVisible())
            return box;
    return nullptr;
}

// Presses `button` ("keepEditing" or "discardChanges") of the question on
// show, after checking its title.
inline void answerDiscardQuestion(const QWidget* window, const QString& button)
{
    QWidget* box = discardQuestion(window);
    QVERIFY(box);
    auto* title = box->findChild<QLabel*>(QStringLiteral("discardTitle"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Discard your changes?"));
    box->findChild<QAbstractButton*>(button)->click();
}

} // namespace zelvane
