#pragma once

#include "ui/kit/Chip.h"

namespace zelvane {

// A status word in a chip: "_" as spaces, each word capitalised, in the
// word's status colour. The colour is looked up from the word it shows when
// it paints: two words written alike ("in progress", "in_progress") can have
// different colours, and a chip set to the other one must not keep the old.
class StatusChip : public Chip {
    Q_OBJECT

public:
    explicit StatusChip(const QString& word = QString(), QWidget* parent = nullptr);

    const QString& status() const { return m_word; }
    void setStatus(const QString& word);

private:
    QString m_word;
};

} // namespace zelvane
