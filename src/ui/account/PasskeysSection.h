#pragma once

#include <QWidget>

namespace zelvane {

class AppState;

// The user's passkeys on the security page.
class PasskeysSection : public QWidget {
    Q_OBJECT

public:
    explicit PasskeysSection(AppState& app, QWidget* parent = nullptr);

private:
    AppState& m_app;
};

} // namespace zelvane
