# Precompiled headers: the Qt, QCoro and standard headers nearly every file
# of a library includes, parsed once per library instead of once per file.
# Sources still include what they use, so switching this off must build.
option(ZELVANE_PCH "Build with precompiled headers" ON)

set(ZELVANE_PCH_CORE
    <QByteArray> <QDateTime> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QJsonValue> <QList>
    <QLoggingCategory> <QMap> <QNetworkAccessManager> <QNetworkReply> <QNetworkRequest> <QObject>
    <QPointer> <QSettings> <QString> <QStringList> <QTimer> <QUrl> <QUrlQuery> <QVariant>
    <QCoro/QCoroTask> <QCoro/QCoroNetworkReply>
    <algorithm> <functional> <memory> <optional> <utility> <vector>)
set(ZELVANE_PCH_UI ${ZELVANE_PCH_CORE}
    <QApplication> <QBoxLayout> <QEvent> <QFont> <QFontMetrics> <QKeyEvent> <QLabel> <QLineEdit>
    <QMouseEvent> <QPainter> <QPainterPath> <QPalette> <QPushButton> <QScrollArea> <QToolButton>
    <QWidget>)
set(ZELVANE_PCH_CORE_TESTS ${ZELVANE_PCH_CORE} <QSignalSpy> <QTest> <QtTest>)
set(ZELVANE_PCH_TESTS ${ZELVANE_PCH_UI} <QSignalSpy> <QTest> <QtTest>)

# Gives `target` the headers of `set`; targets of one kind share one copy
# through REUSE_FROM when their compile flags match (the test programs).
function(zelvane_precompile target set)
    if(ZELVANE_PCH)
        target_precompile_headers(${target} PRIVATE ${${set}})
    endif()
endfunction()
