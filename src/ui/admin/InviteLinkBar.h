#pragma once

#include <QList>
#include <QWidget>

namespace zelvane {

class BusyButton;
class Button;

// The members page's four actions on a board's invite link: Copy Link, Email
// Link, Share and Reset Link. The buttons show their titles when the bar has
// the room, and only their symbols (the title as tooltip) when it has not.
class InviteLinkBar : public QWidget {
    Q_OBJECT

public:
    explicit InviteLinkBar(QWidget* parent = nullptr);

    void setResetting(bool resetting);
    bool isIconOnly() const { return m_iconOnly; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void copyRequested();
    void emailRequested();
    void shareRequested();
    void resetRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setIconOnly(bool iconOnly);
    int widthFor(bool iconOnly) const;

    struct Action {
        Button* button;
        QString title;
    };
    QList<Action> m_actions;
    BusyButton* m_reset;
    bool m_iconOnly = false;
};

} // namespace zelvane
