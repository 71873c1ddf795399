#pragma once

// What a choice list (ui/kit/ChoiceList.h) or a chip row of the new-task
// panel offers, read the way a test compares it, and a row clicked as the
// user clicks it.

#include "FreeWaits.h"
#include "ui/kit/ChoiceList.h"
#include "ui/task/FlexibleChipRow.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QStringList>
#include <QTest>

namespace zelvane {

// The rows' texts in order, a chosen one followed by "*".
inline QStringList choiceTexts(const ChoiceList* list)
{
    QStringList out;
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        QString text = index.data(Qt::DisplayRole).toString();
        if (index.data(Qt::CheckStateRole).toInt() == Qt::Checked)
            text += QLatin1Char('*');
        out.append(text);
    }
    return out;
}

// Scrolls the row of `id` into view and clicks it; false when none shows it.
inline bool clickChoice(ChoiceList* list, const QString& id)
{
    const int row = list->rowOf(id);
    if (row < 0)
        return false;
    const QModelIndex index = list->model()->index(row, 0);
    // A list shown a moment ago takes its size and lays its rows out on its
    // next turns: the row is clicked where it then stands.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    list->doItemsLayout();
    list->scrollTo(index);
    if (!waitFor([&] { return list->indexAt(list->visualRect(index).center()) == index; }))
        return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    return true;
}

// Clicks the chip of `id`; false when the row has none.
inline bool clickChip(FlexibleChipRow* row, const QString& id)
{
    const QRect rect = row->chipRect(id);
    if (rect.isEmpty())
        return false;
    QTest::mouseClick(row, Qt::LeftButton, {}, rect.center());
    return true;
}

} // namespace zelvane
