#pragma once

#include "core/model/Board.h"
#include "core/model/GitHubRepo.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace zelvane {

// The six settings of a board as the settings page edits them; a missing
// value reads as its default (empty texts, "private", false).
struct BoardSettingsValues {
    QString name;
    QString description;
    QString visibility = QStringLiteral("private");
    QString githubRepo; // empty: no linked repository
    bool requireMergeVerification = false;
    bool autoCreateTasksFromPRs = false;

    static BoardSettingsValues of(const Board& board);
    friend bool operator==(const BoardSettingsValues&, const BoardSettingsValues&) = default;
};

// The settings page's form: the user's edits over the board's values as last
// seen. It never reverts what someone else changed: each new board record is
// taken in with follow(), which moves every field the user has not edited to
// the new value and keeps the user's edits, so Save sends the user's values
// for the fields they changed and the latest known values for the others.
class BoardSettingsForm {
public:
    // Takes every value from the board; nothing is edited afterwards.
    void load(const Board& board);
    // A newer record of the same board.
    void follow(const Board& board);

    BoardSettingsValues edited;

    const BoardSettingsValues& base() const { return m_base; }
    bool isDirty() const { return edited != m_base; }
    // Save is possible: something changed and the trimmed name is not empty.
    bool canSave() const;

    // The body of the board update: "name" trimmed, "description" as typed,
    // "visibility", "githubRepo" trimmed or null when empty, and both
    // switches.
    QJsonObject fields() const;

    // The visibility menu's title: "Semi-Private" for "semi_public", else the
    // value with each word capitalised ("Private", "Public").
    static QString visibilityTitle(const QString& visibility);
    static QString visibilityHelp(const QString& visibility);
    // The repository choices: every GitHub repository's display name, then
    // "gitlab:" + every GitLab repository's, filtered by the search text
    // (case-insensitive, untrimmed, "gitlab:" included); duplicates stay.
    static QStringList repoChoices(const QList<GitHubRepo>& github, const QList<GitHubRepo>& gitlab,
                                   const QString& search);
    // The linked-repository menu's options after "None": the current value
    // first (when set), then the choices other than it.
    static QStringList repoOptions(const QString& current, const QStringList& choices);
    static bool isGitLab(const QString& repo) { return repo.startsWith(QLatin1String("gitlab:")); }

private:
    BoardSettingsValues m_base;
};

} // namespace zelvane
