/*
 * Decodes the open requests offered for linking and prepares their menu text. PullsResponse
 * carries the list, and each PullOption can title itself and compare its address.
 */
#include "core/pullrequests/PullOption.h"

#include "core/model/ModelHash.h"
#include "core/platform/Tr.h"
#include "core/text/ShownText.h"

#include <QTextBoundaryFinder>

namespace zelvane {

namespace {

// The first `limit` user-perceived characters of `text`, + "…" when it has
// more; the text itself otherwise.
QString shortened(const QString& text, int limit)
{
    // Counts graphemes, not code units, so a cut never splits an emoji. The limit must be at least
    // 1, as cut is set when the count reaches it.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype cut = -1;
    while (finder.toNextBoundary() >= 0) {
        ++count;
        if (count == limit)
            cut = finder.position();
        // One boundary past the limit proves there is more text. With limit 3, "abcd" gives
        // "abc…", while "abc" runs out of boundaries and is returned whole.
        if (count > limit)
            return text.left(cut) + QChar(0x2026);
    }
    return text;
}

} // namespace

PullOption::User PullOption::User::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return User{.login = o.optional<QString>(u"login")};
}

size_t qHash(const PullOption::User& user, size_t seed)
{
    return hashFields(seed, user.login);
}

QString PullOption::menuTitle() const
{
    QString out = QLatin1Char('#') + QString::number(number) + QLatin1Char(' ') +
                  ShownText::label(shortened(title, 80));
    // A missing draft value does not equal true, so it adds no suffix.
    if (draft == true)
        out += Tr::tr(" \u00B7 Draft");
    return out;
}

bool PullOption::matches(const QString& address) const
{
    // A trailing slash on one side alone makes the addresses differ.
    return url.toLower() == address.toLower();
}

PullOption PullOption::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return PullOption{
        .number = o.required<qint64>(u"number"),
        .title = o.required<QString>(u"title"),
        .url = o.required<QString>(u"url"),
        .draft = o.optional<bool>(u"draft"),
        .user = o.optional<User>(u"user"),
        .headBranch = o.optional<QString>(u"headBranch"),
        .baseBranch = o.optional<QString>(u"baseBranch"),
        .isUsed = o.optional<bool>(u"isUsed"),
    };
}

size_t qHash(const PullOption& p, size_t seed)
{
    // Covers all fields like equality, not just the number that id() returns.
    return hashFields(seed, p.number, p.title, p.url, p.draft, p.user, p.headBranch, p.baseBranch, p.isUsed);
}

PullsResponse PullsResponse::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    // An empty list is a valid reply; the key itself is required.
    return PullsResponse{.pulls = o.required<QList<PullOption>>(u"pulls")};
}

} // namespace zelvane
