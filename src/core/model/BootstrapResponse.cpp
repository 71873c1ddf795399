#include "core/model/BootstrapResponse.h"

#include "core/model/JsonDecoderRuns.h"

namespace zelvane {

BootstrapResponse BootstrapResponse::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return BootstrapResponse{
        .columns = o.required<QList<Column>>(u"columns"),
        // A large board's tasks are most of its decode.
        .tasks = decodeLongList<Task>(o.requiredMember(u"tasks")),
        .labels = o.required<QList<TaskLabel>>(u"labels"),
    };
}

} // namespace zelvane
