#pragma once

#include "core/async/Requests.h"
#include "core/platform/Tr.h"
#include "core/pullrequests/BoardRepo.h"
#include "core/pullrequests/PullOption.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class QLineEdit;
class QMenu;

namespace zelvane {

class APIClient;
class ErrorLine;
class FieldSurface;
class PullRequestPickerFace;
class ThemedLabel;

// The pull-request address control of the task forms. With a linked
// repository it offers a dropdown of that repository's open requests, which
// writes the chosen request's address; without one, or when the list cannot
// be loaded, a plain address field. The address belongs to the form: it is
// changed only by typing, by "No pull request" or by choosing an option, and
// every such change is reported through urlChanged.
//
// The list loads when the picker is first shown and again whenever the board
// or its linked repository changes; a load overtaken by a newer one, or one
// still running when the picker goes away, changes nothing and shows no error.
class PullRequestPicker : public QWidget {
    Q_OBJECT

public:
    static inline const QString defaultPlaceholder = Tr::tr("GitHub PR or GitLab MR URL");

    PullRequestPicker(APIClient& api, QString boardId, std::optional<QString> linkedRepo, QString url = {},
                      QString placeholder = defaultPlaceholder, QWidget* parent = nullptr);

    QString url() const { return m_url; }
    // Sets the address without reporting it back.
    void setUrl(const QString& url);

    // A different board or linked repository empties the list and loads anew.
    void setBoard(const QString& boardId, const std::optional<QString>& linkedRepo);

    // "merge request" for a GitLab project, else "pull request".
    QString noun() const;
    // The text on the dropdown's face.
    QString selectionTitle() const;

signals:
    void urlChanged(const QString& url);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadPulls();
    QCoro::Task<void> fetchPulls();
    void applyUrl(const QString& url);
    void refresh();
    void fillMenu(QMenu* menu);

    APIClient& m_api;
    QString m_boardId;
    std::optional<QString> m_linkedRepo;
    std::optional<BoardRepo> m_repo;
    QString m_url;
    QList<PullOption> m_pulls;
    bool m_loading = false;
    std::optional<QString> m_loadError;
    // A new era with every load: a load overtaken by a newer one applies nothing.
    Requests m_requests{this, lcService()};
    bool m_shown = false;

    FieldSurface* m_fieldSurface;
    QLineEdit* m_field;
    PullRequestPickerFace* m_face;
    ErrorLine* m_error;
};

} // namespace zelvane
