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
    if (!error)
        return QStringLiteral("no error");
    try {
        std::rethrow_exception(error);
    } catch (const APIError& apiError) {
        return apiError.description();
    } catch (const DecodingError& decoding) {
        return decoding.description();
    } catch (const std::exception& other) {
        return QString::fromLocal8Bit(other.what());
    } catch (...) {
        return QStringLiteral("an unknown error");
    }
}

} // namespace zelvane
