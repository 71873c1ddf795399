#include "core/model/BootstrapResponse.h"

namespace zelvane {

BootstrapResponse BootstrapResponse::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return BootstrapResponse{
        .columns = o.required<QList<Column>>(u"columns"),
        .tasks = o.required<QList<Task>>(u"tasks"),
        .labels = o.required<QList<TaskLabel>>(u"labels"),
    };
}

} // namespace zelvane
