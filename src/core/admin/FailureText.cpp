/*
 * Rethrows a stored exception to learn its type and turns it into text for the user.
 */
#include "core/admin/FailureText.h"

#include "core/api/APIError.h"
#include "core/model/JsonDecoder.h"
#include "core/platform/Tr.h"

namespace zelvane {

QString failureText(const std::exception_ptr& failure)
{
    try {
        // The pointer must hold an exception; rethrowing a null one is undefined behaviour.
        std::rethrow_exception(failure);
    } catch (const APIError& error) {
        return error.description();
    } catch (const DecodingError& error) {
        return APIError::decoding(error.description()).description();
    } catch (const std::exception& error) {
        return Tr::tr("Something went wrong: ") + QString::fromLocal8Bit(error.what());
    } catch (...) {
        return Tr::tr("Something went wrong.");
    }
}

} // namespace zelvane
