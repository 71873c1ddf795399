#pragma once

// The editor's Write/Preview switch: a pair of tabs, heard as a tab list with
// two tabs, the shown one selected. It is one Tab stop (the selected tab);
// the arrow keys select the other tab, as in a tab bar.

#include <QToolButton>
#include <QWidget>

namespace zelvane {

// One tab of the pair; a class of its own so that screen readers hear a tab.
class MarkdownModeTab : public QToolButton {
    Q_OBJECT
public:
    MarkdownModeTab(const QString& text, QWidget* parent);
};

class MarkdownModeTabs : public QWidget {
    Q_OBJECT
public:
    explicit MarkdownModeTabs(QWidget* parent = nullptr);

    bool isPreview() const { return m_preview; }
    void setPreview(bool preview);

signals:
    void previewChanged(bool preview);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MarkdownModeTab* m_write = nullptr;
    MarkdownModeTab* m_previewTab = nullptr;
    bool m_preview = false;
};

} // namespace zelvane
