/*
 * Defines the logging categories and turns caught errors into text. A stored exception is rethrown
 * to recover its type, then passed down the overloads from the general to the specific.
 */
#include "core/logging/Log.h"

#include "core/api/APIError.h"
#include "core/model/JsonDecoder.h"

namespace zelvane {

Q_LOGGING_CATEGORY(lcService, "zelvane.service")
Q_LOGGING_CATEGORY(lcSession, "zelvane.session")
Q_LOGGING_CATEGORY(lcBoard, "zelvane.board")
Q_LOGGING_CATEGORY(lcMarkdown, "zelvane.markdown")
Q_LOGGING_CATEGORY(lcPlatform, "zelvane.platform")
Q_LOGGING_CATEGORY(lcUi, "zelvane.ui")

QString Log::describe(const std::exception_ptr& error)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so it is answered here.
    if (!error)
        return QStringLiteral("no error");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return describe(caught);
    } catch (...) {
        return QStringLiteral("an unknown error");
    }
}

QString Log::describe(const std::exception& error)
{
    // Overloads are chosen by static type, so an APIError caught as std::exception must be found
    // by a cast.
    if (const auto* apiError = dynamic_cast<const APIError*>(&error))
        return describe(*apiError);
    if (const auto* decoding = dynamic_cast<const DecodingError*>(&error))
        return decoding->description();
    return QString::fromLocal8Bit(error.what());
}

QString Log::describe(const APIError& error)
{
    return error.description();
}

} // namespace zelvane
