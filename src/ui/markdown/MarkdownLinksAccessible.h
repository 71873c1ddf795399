#pragma once

class QWidget;

namespace zelvane {

class MarkdownWrappingText;

// What screen readers get of the links of a rich markdown text: the text
// keeps Qt's own interface (its words, caret and selection), and the
// viewport it draws on holds one child per link, heard as a link named by
// its words that a screen reader can follow. The link the keyboard is on
// (Tab moves between them) is the viewport's focused child.
namespace MarkdownLinksAccessible {

// Makes the viewports of markdown texts report their links; once per
// process, from the texts' constructors.
void install();

// Tells screen readers that the keyboard moved to link `index` of `text`.
void announce(MarkdownWrappingText* text, int index);

} // namespace MarkdownLinksAccessible

} // namespace zelvane
