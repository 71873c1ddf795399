#pragma once

// Stands where a picture of someone else's text would be while its host is
// not trusted to be asked for it: it names the host, and offers to load this
// picture or every picture from that host. Both buttons take the keyboard
// and are heard with their texts.

#include "ui/kit/Card.h"

namespace zelvane {

class PicturePlaceholder : public Card {
    Q_OBJECT
public:
    // `alt` is the picture's own description; `host` where it would come from.
    PicturePlaceholder(const QString& host, const QString& alt, QWidget* parent = nullptr);

signals:
    void loadOnce();
    void alwaysLoad();
};

} // namespace zelvane
