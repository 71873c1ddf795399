#pragma once

#include <QList>
#include <QWidget>

class QMenu;
class QToolButton;

namespace zelvane {

// The row of format tools. When the editor is too narrow for all of them,
// the tools that do not fit make room for a "more" tool at the row's end,
// whose menu holds them: no tool is ever cut off or out of sight. The owner
// says which tools it wants shown at all (the mention tool only while there
// are members to mention); the strip decides which of those fit.
class MarkdownToolStrip : public QWidget {
    Q_OBJECT
public:
    explicit MarkdownToolStrip(QWidget* parent = nullptr);

    // Adds a tool at the row's end; the strip becomes its parent.
    void addTool(QToolButton* tool);
    void setToolWanted(QToolButton* tool, bool wanted);

    // Every tool in order, the "more" tool last.
    QList<QToolButton*> buttons() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Tools went into the "more" menu or came back out of it.
    void arrangementChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();
    void fillMenu();

    struct Tool {
        QToolButton* button;
        bool wanted = true;
    };
    QList<Tool> m_tools;
    QToolButton* m_more;
    QMenu* m_menu;
};

} // namespace zelvane
