#pragma once

#include "core/async/Requests.h"
#include "core/board/TaskGrouping.h"
#include "core/model/Board.h"
#include "ui/board/BoardExportFormat.h"

#include <QWidget>

class QActionGroup;

namespace zelvane {

class AppState;
class Button;
class Menu;

// The strip of controls above the board: Filter, Group, View, Labels, PNG,
// PDF, then Add Column, Add Task and Help at the right end. It shows the
// widest of its four densities that fits; narrower densities draw more of
// the controls as bare icons (title as tooltip), and none is ever hidden.
// It keeps no state: the board screen sets what it shows and takes its
// requests through the signals.
class BoardControlBar : public QWidget {
    Q_OBJECT

public:
    enum class Density { full, compact, icons, minimal };
    Q_ENUM(Density)

    BoardControlBar(AppState& app, const Board& board, QWidget* parent = nullptr);

    void setBoard(const Board& board);
    void setFiltersShown(bool shown);
    void setFiltersActive(bool active);
    // The Filter toggle: the keyboard's way back from the filter bar.
    QWidget* filterToggle() const;
    void setGrouping(TaskGrouping grouping);
    void setCanAddTask(bool can);

    Density density() const { return m_density; }
    // The width a density needs on one line.
    int idealWidth(Density density) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void filtersShownChanged(bool shown);
    void groupingChanged(TaskGrouping grouping);
    void addTaskRequested();
    void addColumnRequested();
    void exportRequested(BoardExportFormat format);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Control {
        Button* button;
        QString title;
        // The first density in which it is drawn as an icon only.
        Density iconFrom;
    };
    // A control at the end of the bar's list; a menu's title shows as its
    // button's text.
    Button* addButton(const QString& title, const QString& symbol, Density iconFrom);
    Menu* addMenu(const QString& title, const QString& symbol, Density iconFrom);
    void buildGroupMenu();
    void buildViewMenu();
    void buildHelpMenu();
    void applyDensity(Density density);
    void chooseDensity();
    void place();
    void refreshFilter();
    QCoro::Task<void> setViewMode(QString mode);

    AppState& m_app;
    Board m_board;
    bool m_filtersShown = false;
    bool m_filtersActive = false;
    TaskGrouping m_grouping;
    Density m_density = Density::full;
    QList<Control> m_controls;
    int m_trailingFrom = 0; // index of the first control at the right end
    Button* m_filter;
    Menu* m_group;
    Menu* m_view;
    Button* m_addTask;
    QActionGroup* m_groupOptions;
    QActionGroup* m_viewOptions;
    Requests m_requests{this, lcBoard()};
};

} // namespace zelvane
