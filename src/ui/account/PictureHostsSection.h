#pragma once

// The security page's say over pictures in other people's texts: the sites
// the user chose to load them from by themselves (each can be removed) and
// the switch that lets every site load. Kept for the service in use, and in
// step with choices made elsewhere (a picture's "Always Load from" button).

#include <QUrl>
#include <QWidget>

class QBoxLayout;
class QCheckBox;

namespace zelvane {

class PictureHostsSection : public QWidget {
    Q_OBJECT
public:
    PictureHostsSection(QUrl service, QWidget* parent = nullptr);

private:
    void rebuildHosts();

    QUrl m_service;
    QCheckBox* m_everySite;
    QWidget* m_hosts = nullptr;
    QBoxLayout* m_layout;
};

} // namespace zelvane
