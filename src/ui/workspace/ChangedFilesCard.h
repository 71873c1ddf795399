#pragma once

#include "ui/workspace/FullTaskCard.h"

#include <QList>

class QLabel;

namespace zelvane {

class ChangedFileRow;

// What the linked request changed, one row per file; hidden while the
// details list no files. A file's row stays while the request lists it and
// shows its new counts in place, so a push keeps the focus on its "View".
class ChangedFilesCard : public FullTaskCard {
    Q_OBJECT

public:
    explicit ChangedFilesCard(FullTaskController& controller, QWidget* parent = nullptr);

protected:
    void refresh() override;

private:
    QLabel* m_title;
    QList<ChangedFileRow*> m_rows;
};

} // namespace zelvane
