#pragma once

#include "core/model/BoardMember.h"

#include <QWidget>

namespace zelvane {

class Menu;

// One member on the members page: avatar, name and e-mail, the role control
// and the joined date. An editable row offers a role menu and a remove
// button, both disabled while the row is busy; any other row shows a role
// badge.
class MemberRow : public QWidget {
    Q_OBJECT

public:
    MemberRow(const BoardMember& member, bool editable, QWidget* parent = nullptr);

    const BoardMember& member() const { return m_member; }
    void setBusy(bool busy);

signals:
    void roleChosen(const QString& role);
    void removeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BoardMember m_member;
    Menu* m_roleMenu = nullptr;
    QWidget* m_remove = nullptr;
};

} // namespace zelvane
