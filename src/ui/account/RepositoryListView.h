#pragma once

#include "core/model/GitHubRepo.h"
#include "ui/kit/FocusRing.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QUrl>
#include <optional>

namespace zelvane {

// A provider's repositories, one painted row each (only the visible rows are
// drawn, so long lists cost little): a lock for a private repository, else a
// book; the name; and, when the repository has a page, a link arrow that
// opens it in the browser. With no rows it shows the empty text, if any.
//
// From the keyboard the list is one Tab stop over its links: the arrows move
// between them, Return or Space opens the one the keyboard is on. A screen
// reader hears each row's link as an action named "Open " + the name.
class RepositoryListView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit RepositoryListView(const QString& provider, QWidget* parent = nullptr);

    void setRepos(const QList<GitHubRepo>& repos);
    void setEmptyText(const QString& text);
    // The most height the list asks for before it scrolls; 0: no cap.
    void setMaximumContentHeight(int height);

    int count() const { return int(m_rows.size()); }
    // The link arrow of a row in viewport coordinates; empty without a link.
    QRect linkRect(int row) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class RepositoryListAccessible;
    struct Row {
        QString name;
        bool isPrivate;
        std::optional<QUrl> url;
    };
    int rowHeight() const;
    int contentHeight() const;
    int rowAt(const QPoint& viewportPos) const;
    void updateScrollRange();
    QRect rowRect(int row) const;
    // The next row with a link from `row` in `step`'s direction; -1 when none.
    int linkRowFrom(int row, int step) const;
    void setCurrent(int row);
    void openRow(int row);

    QString m_provider;
    QList<Row> m_rows;
    QString m_emptyText;
    int m_maxContentHeight = 0;
    int m_current = -1; // the row whose link the keyboard is on
    FocusRing m_focusRing;
};

} // namespace zelvane
