#pragma once

#include "core/async/Requests.h"
#include "ui/kit/HeldInput.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;

namespace zelvane {

class AppState;
class ErrorLine;
class ThemedLabel;
class Button;
class TextField;

// The profile page: the account's name and e-mail address, loaded from the
// service as the page appears and saved back with "Save". A loaded value
// fills a field only while the user has not typed in it. A save outlives the
// page: its reply still updates the app state's name and address. Values
// that differ from the ones last loaded or saved are held input.
class ProfileSheet : public QWidget, public HeldInput {
    Q_OBJECT

public:
    explicit ProfileSheet(AppState& app, QWidget* parent = nullptr);

    bool isValid() const;
    bool holdsInput() const override;
    void save();

private:
    void load();
    QCoro::Task<void> fill();
    QCoro::Task<void> send(QString name, QString email);
    static QCoro::Task<void> saveProfile(AppState& app, QString name, QString email);
    void updateState();
    void showError(const QString& text);
    void showSaved();

    AppState& m_app;
    Requests m_requests{this, lcSession()};
    TextField* m_name;
    TextField* m_email;
    ErrorLine* m_error;
    ThemedLabel* m_saved;
    Button* m_save;
    bool m_saving = false;
    bool m_nameEdited = false;
    bool m_emailEdited = false;
    // What the service last said the fields hold.
    QString m_storedName;
    QString m_storedEmail;
};

} // namespace zelvane
