#pragma once

// Draws one markdown text: headings, paragraphs with inline markup and
// mentions, list and task items, quotes, callouts, code, tables, collapsible
// sections, images, videos and rules. It fills the width it is given, grows
// to the height of its content, lets its text be selected and copied, and
// keeps nothing but the text: a new text redraws it from scratch.
//
// Text from the service shows only as the markdown formats it: raw HTML stays
// literal, links open in the browser only for http, https and mailto, and
// images and videos load from the service's media addresses without any
// session token.

#include <QString>
#include <QWidget>

namespace zelvane {

class APIClient;
class MarkdownBlocksView;

class MarkdownView : public QWidget {
    Q_OBJECT
public:
    // Media addresses resolve against `api`'s service.
    MarkdownView(const QString& source, QWidget* parent, const APIClient& api);

    const QString& source() const { return m_source; }
    void setSource(const QString& source);

protected:
    void changeEvent(QEvent* event) override;

private:
    void followTheme();

    const APIClient& m_api;
    QString m_source;
    MarkdownBlocksView* m_blocks = nullptr;
};

} // namespace zelvane
