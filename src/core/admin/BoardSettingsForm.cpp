/*
 * Reduces a board record to six plain values, keeps the user's edits apart from the values last
 * seen on the board, and builds the update body from the edited copy. load() sets both copies,
 * follow() merges a newer record into them field by field, and canSave() and fields() only read.
 * The static functions supply menu texts and repository options and touch no form state.
 */
#include "core/admin/BoardSettingsForm.h"

#include "core/platform/Tr.h"
#include "core/text/TrimBlanks.h"

namespace zelvane {

BoardSettingsValues BoardSettingsValues::of(const Board& board)
{
    BoardSettingsValues v;
    v.name = board.name;
    v.description = board.description.value_or(QString());
    v.visibility = board.visibility.value_or(QStringLiteral("private"));
    v.githubRepo = board.githubRepo.value_or(QString());
    v.requireMergeVerification = board.requireMergeVerification.value_or(false);
    v.autoCreateTasksFromPRs = board.autoCreateTasksFromPRs.value_or(false);
    return v;
}

void BoardSettingsForm::load(const Board& board)
{
    m_base = BoardSettingsValues::of(board);
    edited = m_base;
}

namespace {

// Merges one field: a value still equal to the old base counts as untouched and takes the new one.
// With base "A" and next "B", an edited "A" becomes "B", while an edited "C" stays "C".
template <typename T> void followField(T& edited, const T& base, const T& next)
{
    if (edited == base)
        edited = next;
}

} // namespace

void BoardSettingsForm::follow(const Board& board)
{
    const BoardSettingsValues next = BoardSettingsValues::of(board);
    followField(edited.name, m_base.name, next.name);
    followField(edited.description, m_base.description, next.description);
    followField(edited.visibility, m_base.visibility, next.visibility);
    followField(edited.githubRepo, m_base.githubRepo, next.githubRepo);
    followField(edited.requireMergeVerification, m_base.requireMergeVerification,
                next.requireMergeVerification);
    followField(edited.autoCreateTasksFromPRs, m_base.autoCreateTasksFromPRs, next.autoCreateTasksFromPRs);
    // The base moves only after every field was compared with the old one. Moved earlier, an
    // untouched field would differ from it and be kept as if the user had edited it.
    m_base = next;
}

bool BoardSettingsForm::canSave() const
{
    // isDirty() compares the name untrimmed, so an added trailing space alone already counts as a
    // change.
    return isDirty() && !trimBlanks(edited.name, LineBreaks::trim).isEmpty();
}

QJsonObject BoardSettingsForm::fields() const
{
    const QString repo = trimBlanks(edited.githubRepo, LineBreaks::trim);
    QJsonObject fields;
    fields.insert(QStringLiteral("name"), trimBlanks(edited.name, LineBreaks::trim));
    fields.insert(QStringLiteral("description"), edited.description);
    fields.insert(QStringLiteral("visibility"), edited.visibility);
    // The explicit null keeps the key in the body, so a cleared link is sent rather than left out.
    fields.insert(QStringLiteral("githubRepo"),
                  repo.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(repo));
    fields.insert(QStringLiteral("requireMergeVerification"), edited.requireMergeVerification);
    fields.insert(QStringLiteral("autoCreateTasksFromPRs"), edited.autoCreateTasksFromPRs);
    return fields;
}

QString BoardSettingsForm::visibilityTitle(const QString& visibility)
{
    if (visibility == QLatin1String("semi_public"))
        return Tr::tr("Semi-Private");
    // Each word: first letter upper case, the rest lower case.
    QString title = visibility.toLower();
    // Only white space starts a new word: "team only" becomes "Team Only", but "team_only" becomes
    // "Team_only".
    bool startOfWord = true;
    for (QChar& c : title) {
        if (c.isSpace()) {
            startOfWord = true;
        } else if (startOfWord) {
            c = c.toUpper();
            startOfWord = false;
        }
    }
    return title;
}

QString BoardSettingsForm::visibilityHelp(const QString& visibility)
{
    if (visibility == QLatin1String("public"))
        return Tr::tr("Anyone with the link can view. Only members can change anything.");
    if (visibility == QLatin1String("semi_public"))
        return Tr::tr("Members only, but single tasks can be shared with a 7-day link.");
    // Also the answer for a value that is not known here.
    return Tr::tr("Members only. Shared links stop working.");
}

QStringList BoardSettingsForm::repoChoices(const QList<GitHubRepo>& github, const QList<GitHubRepo>& gitlab,
                                           const QString& search)
{
    QStringList all;
    for (const GitHubRepo& repo : github)
        all.append(repo.displayName());
    // isGitLab() recognises these choices by the prefix.
    for (const GitHubRepo& repo : gitlab)
        all.append(QStringLiteral("gitlab:") + repo.displayName());
    if (search.isEmpty())
        return all;
    const QString needle = search.toLower();
    QStringList matching;
    for (const QString& choice : all) {
        if (choice.toLower().contains(needle))
            matching.append(choice);
    }
    return matching;
}

QStringList BoardSettingsForm::repoOptions(const QString& current, const QStringList& choices)
{
    QStringList options;
    // Added even when the choices lack it, so a search that filters out the linked repository does
    // not drop it from the menu.
    if (!current.isEmpty())
        options.append(current);
    for (const QString& choice : choices) {
        if (choice != current)
            options.append(choice);
    }
    return options;
}

} // namespace zelvane
