#pragma once

#include "core/model/Board.h"
#include "core/model/BoardPane.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QScrollArea;
class QBoxLayout;

namespace zelvane {

class AppState;
class SettingsSelection;
struct ScreenMakers;
class TextField;

// The settings panel, shown by the main window in a locked panel while its
// selection holds a pane: a header with the close button, a sidebar of
// grouped, searchable panes and the chosen pane's page. A pane change
// rebuilds only the page; the search text and the sidebar stay. A page
// holding unsaved input is asked about before another pane replaces it. Below
// 640 wide the sidebar shrinks to symbols, without the search field.
class SettingsPanel : public QWidget {
    Q_OBJECT

public:
    struct Entry {
        BoardPane pane;
        QString keywords;
    };
    struct Group {
        QString title;
        QList<Entry> entries;
    };

    static constexpr int compactBelow = 640;
    static constexpr int sidebarWidth = 230;
    static constexpr int compactSidebarWidth = 56;

    // `makers` builds the pages other parts of the program provide; it
    // outlives the panel.
    SettingsPanel(AppState& app, const ScreenMakers& makers, SettingsSelection& selection,
                  QWidget* parent = nullptr);

    // The sidebar's groups in display order.
    static const QList<Group>& groups();
    // Title + " " + keywords, lower-cased, contains the lower-cased search;
    // everything matches an empty search. The search is not trimmed.
    static bool matches(BoardPane pane, const QString& keywords, const QString& search);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSidebar();
    void followSelection();
    void closePanel();
    // The close button and Escape: ask first while the page holds input.
    void leave();
    void choosePane(BoardPane pane);
    void rebuildSidebar();
    void updateDetail();
    void focusPage();
    QWidget* pageStart() const;
    std::optional<Board> selectedBoard() const;
    QString pageKey() const;
    QWidget* makePage();
    QWidget* boardPage(BoardPane pane);
    QWidget* securityPage();

    AppState& m_app;
    const ScreenMakers& m_makers;
    SettingsSelection& m_selection;
    bool m_compact = false;

    QWidget* m_contentRow;
    QWidget* m_sidebar;
    TextField* m_search;
    QWidget* m_rows = nullptr;
    QBoxLayout* m_sidebarLayout;
    QBoxLayout* m_detailLayout;
    QPointer<QWidget> m_page;
    QString m_pageKey;
};

} // namespace zelvane
