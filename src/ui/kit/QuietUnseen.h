#pragma once

namespace zelvane {

// While one lives, screen readers are told nothing of widgets outside a
// window on screen: those being built, with no parent yet or in a widget
// never shown, before they are put in place (each name a widget is given
// would otherwise reach a reader as a change, and content built aside to be
// compared with what shows is mostly thrown away unseen). What is put into
// a shown window is told as usual from then on. Declare it before the
// widgets built under it, so that they go while it still lives.
class QuietUnseen {
public:
    QuietUnseen();
    ~QuietUnseen();
    QuietUnseen(const QuietUnseen&) = delete;
    QuietUnseen& operator=(const QuietUnseen&) = delete;
};

} // namespace zelvane
