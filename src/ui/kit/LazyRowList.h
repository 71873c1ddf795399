#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAbstractScrollArea;
class QWidgetItem;

namespace zelvane {

// A column of rows, `spacing` apart and each as wide as the list, for lists
// that teammates can fill by the thousand (comments, checklist items,
// attachments). Up to the eager count every row is a widget, built at once
// as in a plain column. Past it only the rows near the part of the list on
// screen are: the others stand in by the height they had at this width (or
// the mean height of the rows measured) until they come near, and once many
// rows are built, those far out of view go again. Rows come into being a
// slice at a time (the "building" property is true meanwhile), so no count
// holds the window for long, and while rows above the view change height
// the view keeps showing the row it showed.
//
// The keyboard goes through it as through a plain column: the first and
// last rows always exist, so Tab and Shift+Tab enter the list at its ends,
// and so do the rows on either side of the one holding the focus, so Tab
// steps from row to row; the rows' Tab stops follow the rows' order. Screen
// readers hear the rows that exist.
class LazyRowList : public QWidget {
    Q_OBJECT

public:
    // Makes row `index`; the list takes it as its child.
    using Maker = std::function<QWidget*(qsizetype index)>;

    explicit LazyRowList(QWidget* parent = nullptr);
    ~LazyRowList() override;

    void setSpacing(int spacing);
    // The most rows a list has and is still built whole.
    void setEagerCount(qsizetype count);
    // The height taken for a row before any row of the list is measured.
    void setEstimatedHeight(int height);

    // Shows one row per key, each made by `make` when it is needed. A row
    // whose key the list showed before keeps its widget (and its height) at
    // its new place; the rows of keys gone are deleted. Keys are unique.
    void setRows(const QStringList& keys, Maker make);
    qsizetype count() const;
    // Row `index`, or null while it is not built.
    QWidget* row(qsizetype index) const;
    // Row `index`, built now where it was not.
    QWidget* buildRow(qsizetype index);
    // The rows that exist, in the list's order.
    QList<QWidget*> builtRows() const;
    // The index of the row that holds `widget` (or is it); -1 for none.
    qsizetype indexOf(const QWidget* widget) const;
    // A row that always exists besides the ends (-1: none), such as the
    // row a list's one Tab stop is on.
    void setKeptRow(qsizetype index);

    static constexpr qsizetype defaultEagerCount = 40;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Rows were built or let go; the rows' Tab stops are in order again.
    void rowsChanged();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row;

    bool isLazy() const { return count() > m_eagerCount; }
    // The height of a row at `width`: measured where it is built, else what
    // it measured last, else the list's estimate.
    int rowHeight(const Row& row, int width) const;
    int estimate() const;
    void measure(Row& row, int width);
    // Places the built rows at this width, keeping the row at the top of
    // the view where it was.
    void relayout();
    // The part of the list on screen, in its own coordinates (empty when
    // none of it shows); before the list is shown, the height of a screen
    // from its top.
    QRect shownRect() const;
    QAbstractScrollArea* scrollArea() const;
    // The row at the top of the view where the view's top lies inside the
    // list; -1 otherwise.
    qsizetype topRow() const;
    // The rows that must exist: the ends, the focus's neighbours and those
    // near the view, nearest first.
    QList<qsizetype> wanted() const;
    // Builds rows for a while, lets go of rows far away, and asks for
    // another turn while it built some.
    void buildSlice();
    void scheduleUpdate();
    bool make(qsizetype index);
    void release(qsizetype index);
    bool releaseFarRows();
    void rowsBuiltOrGone();
    // Chains the rows' Tab stops in the rows' order, after the last stop
    // before the list.
    void orderTabStops();
    void watchAncestors();
    void focusChanged(QWidget* now);
    void payOwedScroll();

    std::vector<Row> m_rows;
    Maker m_make;
    int m_spacing = 0;
    qsizetype m_eagerCount = defaultEagerCount;
    int m_estimatedHeight = 60;
    // Where each row begins at m_layoutWidth, and the list's height there.
    std::vector<int> m_tops;
    int m_layoutWidth = -1;
    int m_layoutHeight = 0;
    int m_meanHeight = 0;
    int m_rowHintWidth = 0;
    int m_rowMinimumWidth = 0;
    qsizetype m_builtCount = 0;
    mutable int m_hintWidth = -1;
    mutable int m_hintHeight = 0;
    qsizetype m_focusRow = -1;
    qsizetype m_keptRow = -1;
    bool m_updateQueued = false;
    // Scrolling owed to keep the view's top row in place, done once the
    // list's new height has reached its scroll area.
    int m_owedScroll = 0;
    QList<QPointer<QWidget>> m_ancestors;
};

} // namespace zelvane
