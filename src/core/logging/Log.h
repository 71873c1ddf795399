#pragma once

#include <QLoggingCategory>
#include <QString>
#include <exception>

namespace zelvane {

class APIError;

// One category per area. Each logs every level by default, so a fault report
// can leave out what it does not need (QT_LOGGING_RULES="zelvane.ui.debug=false").
// Nothing logged here may hold
// the session token, a cookie, a request body or a one-time code: log an
// error's description, an address's path or an identifier, never a payload.
Q_DECLARE_LOGGING_CATEGORY(lcService)
Q_DECLARE_LOGGING_CATEGORY(lcSession)
Q_DECLARE_LOGGING_CATEGORY(lcBoard)
Q_DECLARE_LOGGING_CATEGORY(lcMarkdown)
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcUi)

namespace Log {

// The text of a caught error, for the user and for the log alike: an
// APIError's description, a decoding error's path and problem, a standard
// exception's what(), or a fixed text for anything else.
QString describe(const std::exception_ptr& error);
QString describe(const std::exception& error);
QString describe(const APIError& error);

} // namespace Log

} // namespace zelvane
