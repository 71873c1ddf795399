#pragma once

// The editor's Preview: the rendered text (or "Nothing to preview") with an
// 8-pixel margin, on a rounded fill, as high as its content between the
// editor's least height and max(360, least height); longer text scrolls.

#include <QScrollArea>

namespace zelvane {

class APIClient;
class MarkdownView;

class MarkdownEditorPreview : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int maxHeight = 360;

    MarkdownEditorPreview(const APIClient& api, QWidget* parent = nullptr);

    void setMarkdown(const QString& text);
    void setMinHeight(int minHeight);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitHeight();

    QWidget* m_content = nullptr;
    MarkdownView* m_view = nullptr;
    int m_minHeight = 120;
};

} // namespace zelvane
