/*
 * Turns a board's repository text into a provider and a checked path, and builds request page
 * addresses from them. parse() lets only paths through that pass isCleanPath(), and pullURL()
 * relies on that, as it checks nothing itself.
 */
#include "core/pullrequests/BoardRepo.h"

#include <QStringList>
#include <QUrl>

namespace zelvane {

namespace {

constexpr QStringView gitlabPrefix = u"gitlab:";

} // namespace

bool BoardRepo::isCleanPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    for (const QChar c : path) {
        if (c == u'?' || c == u'#' || c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    // The split keeps empty parts, so "/a", "a/" and "a//b" all fail below. Dot segments must be
    // refused here because percent-encoding leaves dots unchanged.
    const QStringList segments = path.split(QLatin1Char('/'));
    for (const QString& segment : segments) {
        if (segment.isEmpty() || segment == u"." || segment == u"..")
            return false;
    }
    return true;
}

std::optional<BoardRepo> BoardRepo::parse(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    BoardRepo repo;
    if (text->startsWith(gitlabPrefix)) {
        repo.isGitLab = true;
        repo.path = text->mid(gitlabPrefix.size());
    } else {
        repo.path = *text;
    }
    // Checked after the prefix is cut, so "gitlab:" alone leaves an empty path and gives none.
    if (!isCleanPath(repo.path))
        return std::nullopt;
    return repo;
}

QString BoardRepo::pullURL(const QString& number) const
{
    QString out = QString::fromLatin1(isGitLab ? gitlabWebBase : githubWebBase);
    const QStringList segments = path.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (i > 0)
            out += QLatin1Char('/');
        // Encoded one by one to keep the "/" between segments: "gitlab:a/b/c" with number 12 ends
        // in "a/b/c/-/merge_requests/12".
        out += QString::fromLatin1(QUrl::toPercentEncoding(segments[i]));
    }
    out += isGitLab ? QStringLiteral("/-/merge_requests/") : QStringLiteral("/pull/");
    out += QString::fromLatin1(QUrl::toPercentEncoding(number));
    return out;
}

std::optional<QString> BoardRepo::requestNumber(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    QString ascii;
    ascii.reserve(text.size());
    // Whole code points, since some scripts' digits take two UTF-16 units. Leading zeros stay:
    // "007" remains "007".
    for (const char32_t c : text.toUcs4()) {
        if (QChar::category(c) != QChar::Number_DecimalDigit)
            return std::nullopt;
        const int value = QChar::digitValue(c);
        if (value < 0 || value > 9)
            return std::nullopt;
        ascii += QChar(u'0' + value);
    }
    return ascii;
}

} // namespace zelvane
