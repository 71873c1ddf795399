#pragma once

#include "ui/kit/FocusRing.h"

#include <QList>
#include <QListView>
#include <QSet>
#include <QString>
#include <optional>

class QMenu;
class QWidgetAction;

namespace zelvane {

class ChoiceListModel;

// A list of choices that a board can hold by the thousand (its members, its
// labels): one view over a model, so a row costs something only while it
// is drawn, and one Tab stop moved with the arrows (typing a name's first
// letters goes to it). A row is a name on one line (plain text, "…" where it
// is cut) with an optional colour dot, and, in a list of toggles, a mark
// that says whether it is chosen: a check box, or a check mark symbol.
//
// The list never changes its marks by itself: a click or Space on a row
// (Return too, in a list of picks) reports the row, and its owner answers
// with setChosen, so the marks always show what the owner holds.
class ChoiceList : public QListView {
    Q_OBJECT

public:
    struct Choice {
        QString id;
        QString text;
        QString toolTip{}; // plain text; none when empty
        // A label's colour dot before the text: the label's colour text,
        // read only as the row is drawn (the primary colour where it reads
        // as none).
        bool dotted = false;
        std::optional<QString> dotColor{};
    };
    // How a row shows that it is chosen; `none` makes a list of picks.
    enum class Mark { none, checkBox, checkMark };

    explicit ChoiceList(Mark mark, QWidget* parent = nullptr);

    void setChoices(QList<Choice> choices);
    qsizetype count() const;
    void setChosen(const QSet<QString>& ids);
    bool isChosen(const QString& id) const;
    // The row that shows the id; -1 when none does.
    int rowOf(const QString& id) const;

    // Room between two rows (8 unless set).
    void setRowGap(int gap);
    int rowGap() const { return m_rowGap; }
    // One row and the gap below it.
    int rowHeight() const;
    // The list is as tall as its rows, up to this many pixels; beyond it
    // the rows scroll (by wheel and keys: no list here shows a bar).
    void setMaximumListHeight(int pixels);
    // Rows are lit under the pointer and at the keyboard, as in a menu.
    void setMenuLook(bool on);
    bool menuLook() const { return m_menuLook; }
    // Whether the row at the keyboard shows the focus ring.
    bool showsFocusRing() const { return m_focusRing.shows(this); }

    // Puts the list into `menu` as its one item, in the menu's look; the
    // keyboard goes to it when the menu opens, at its first row.
    QWidgetAction* addTo(QMenu* menu);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A row of toggles pressed: its id, and the state the user asks for.
    void toggled(const QString& id, bool chosen);
    // A row of picks pressed.
    void picked(const QString& id);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void press(const QModelIndex& index);

    Mark m_mark;
    ChoiceListModel* m_model;
    int m_rowGap = 8;
    int m_maximumHeight = QWIDGETSIZE_MAX;
    bool m_menuLook = false;
    FocusRing m_focusRing;
};

} // namespace zelvane
