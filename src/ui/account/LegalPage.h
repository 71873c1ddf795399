#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

namespace zelvane {

// The legal page: the service's terms and privacy policy, the licence
// notices of the free software this build is made of, the ways to reach
// support and the documentation, and the program's version. Every row opens
// its page in the browser; the page keeps no state.
class LegalPage : public QWidget {
    Q_OBJECT

public:
    struct Document {
        QString title;
        QString detail;
        QString symbol;
        QUrl url;
    };

    explicit LegalPage(QWidget* parent = nullptr);

    static QList<Document> documents();
    // The libraries the program links (each shows in `ldd` of the built app)
    // and the icon font it loads, each row opening its licence notice.
    static QList<Document> licences();
};

} // namespace zelvane
