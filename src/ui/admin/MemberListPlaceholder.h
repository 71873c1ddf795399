#pragma once

#include "core/board/BoardStoreRef.h"

#include <QWidget>

namespace zelvane {

class BoardStore;
class UnavailableContentView;

// What the members page shows where its member list would be while the store
// lists no members: the empty state once a member list has loaded, and that
// the members couldn't be loaded while none has. The store's member request
// fails silently, so without this a failure would read as a board without
// members. A later reload that brings the list replaces the failure.
class MemberListPlaceholder : public QWidget {
    Q_OBJECT

public:
    explicit MemberListPlaceholder(BoardStore& store, QWidget* parent = nullptr);

private:
    void updateState();

    BoardStoreRef m_store;
    UnavailableContentView* m_empty;
    UnavailableContentView* m_failed;
};

} // namespace zelvane
