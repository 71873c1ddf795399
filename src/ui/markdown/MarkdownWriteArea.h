#pragma once

// The write area of the markdown editor: a plain-text editor whose paste
// and drop take files. Pasting file addresses offers the files and inserts
// no text; pasting a picture held only as image data offers it as
// "pasted-image.png"; anything else pastes as plain characters. Dropping
// local files offers them (the drop is refused when none of them can be
// read). Addresses that are not local files are never fetched.

#include "core/board/PendingUpload.h"
#include "ui/kit/LongTextEdit.h"

#include <QList>
#include <QUrl>

namespace zelvane {

class MarkdownWriteArea : public LongTextEdit {
    Q_OBJECT
public:
    explicit MarkdownWriteArea(QWidget* parent = nullptr);

    bool isTargeted() const { return m_targeted; }

signals:
    // Local files pasted or dropped, in order; not yet read.
    void filesOffered(const QList<QUrl>& files);
    // A picture pasted without any text, as PNG.
    void imagePasted(const PendingUpload& image);

protected:
    bool event(QEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setTargeted(bool targeted);

    bool m_targeted = false;
};

} // namespace zelvane
