#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace zelvane {

// A board's linked repository, parsed from the board's `githubRepo` text: a
// GitHub repository "owner/repo", or a GitLab project "gitlab:" + its path.
//
// Only a clean path counts: one or more non-empty segments separated by "/",
// none of them "." or "..", and no "?", "#" or white space anywhere. Any other
// text is no repository, so a path from the service can never turn into an
// address that points somewhere else.
struct BoardRepo {
    // The providers' web addresses, with the trailing "/".
    static constexpr const char* githubWebBase = "https://github.com/";
    static constexpr const char* gitlabWebBase = "https://gitlab.com/";

    bool isGitLab = false;
    QString path{}; // without the "gitlab:" prefix

    // None for no text, an empty text, or a path that is not clean. The
    // "gitlab:" prefix is matched exactly (letter case included).
    static std::optional<BoardRepo> parse(const std::optional<QString>& text);
    static bool isCleanPath(const QString& path);

    // The web page of request `number` (ASCII digits) of this repository, each
    // path segment percent-encoded.
    QString pullURL(const QString& number) const;

    // A request number: the text is one or more decimal digits of any script.
    // Returns the number in ASCII digits; none for anything else ("½", "²",
    // "Ⅻ" and signs included).
    static std::optional<QString> requestNumber(QStringView text);

    friend bool operator==(const BoardRepo&, const BoardRepo&) = default;
};

} // namespace zelvane
