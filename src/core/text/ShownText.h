#pragma once

// The one path from a text another person wrote (a name, a title, an
// address, a file name, a comment's author) to what the screen lays out. Qt
// lays out a whole text before it elides it, so a name of a megabyte holds
// the GUI thread, and a width that follows it ends past what a window can
// hold; a direction override in a name turns around the words after it,
// even words that are not its own ("Mallory" + U+202E + "nimdA" reads
// "Mallory Admin"). These functions bound the length, take out what can
// fool the reader, and keep the text's direction inside itself. Ordinary
// text comes back as it is.

#include <QString>
#include <QStringView>

namespace zelvane::ShownText {

// The most characters of one text a screen lays out; the rest is "…". Far
// more than any label shows on one line or a few.
inline constexpr qsizetype longest = 2'000;

// The most characters of an entry in a menu or a drop-down: the list is as
// wide as its widest entry.
inline constexpr qsizetype longestEntry = 80;

// The direction controls, and the isolate that closes another's text.
inline constexpr char16_t firstStrongIsolate = u'\u2068';
inline constexpr char16_t popDirectionalIsolate = u'\u2069';

// The text cut to `limit` characters and "…", its direction controls not
// counted (a name behind ten thousand of them still shows): the first step
// of every path below, and of a file name.
QString cut(QStringView text, qsizetype limit);

// A text shown on one line: a name, an address, a file name, a menu entry.
// Cut to `limit` characters and "…"; the direction controls are taken out
// (a name has no need of them, and they are how one reads as another);
// line breaks and tabs become spaces, other control characters and
// invisible spaces show as U+FFFD. Not yet isolated: see `isolated`.
QString line(QStringView text, qsizetype limit = longest);

// A text that may run over several lines (a title, a plain description):
// cut to `limit` characters and "…"; its own direction controls stay, but at
// most as many as can take effect, and an isolate closed only where it was
// opened; control characters other than line breaks and tabs show as
// U+FFFD. Isolated already, where it needs to be.
QString prose(QStringView text, qsizetype limit = longest);

// An address as a link target or request address shows it: a line, with a
// host in letters other than ASCII shown in its ASCII form ("xn--…"), so
// "аpple.com" in Cyrillic letters does not read as "apple.com".
QString address(QStringView text, qsizetype limit = longest);

// `text` (made by `line` or cut from it) closed in an isolate when its
// direction could reach the text around it: when it holds a right-to-left
// letter or a direction control. Text of left-to-right letters and neutral
// characters only comes back as it is.
QString isolated(const QString& text);

// A line, isolated: the text for a label, a tooltip, a window title, a
// menu entry or an accessible name.
inline QString label(QStringView text, qsizetype limit = longest)
{
    return isolated(line(text, limit));
}

// A menu or drop-down entry.
inline QString entry(QStringView text)
{
    return label(text, longestEntry);
}

} // namespace zelvane::ShownText
