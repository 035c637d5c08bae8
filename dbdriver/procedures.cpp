// Procedure calls with typed arguments, and the identity of the last insert.

#include "dbdriver/driver.h"
#include "dbdriver/resource_ids.h"

#include "kz/database/types.h"
#include "support/text.h"

#include <cstring>

namespace kz::qvj {

using namespace db;

void LastIdentity(tagDBRequest* request)
{
    if (!request->connection || !request->clientConnection || !request->data)
        return;
    struct Into {
        tagDBRequest* request;
        bool decimal;
    } into{request, request->mode == 4};
    QueryRows(
        request, L"select @@identity ", 1,
        [](void* context, const std::wstring* values, const bool* nulls) {
            auto* target = static_cast<Into*>(context);
            if (nulls[0])
                return;
            if (!target->decimal) {
                const auto number = ParseInt(values[0]);
                *reinterpret_cast<int32_t*>(target->request->data) = number.value_or(0);
                return;
            }
            tagDBDecimal decimal{};
            const std::string narrow(values[0].begin(), values[0].end());
            if (!DecimalFromText(narrow, decimal)) {
                FailWith(target->request, IDS_QVJ_DECIMAL_CONVERSION);
                return;
            }
            std::memcpy(reinterpret_cast<void*>(target->request->data), &decimal, sizeof decimal);
        },
        &into);
    request->result = 1;
}

} // namespace kz::qvj

namespace kz::qvj {

void RemoteProcedureCall(tagDBRequest* request)
{
    Fail(request, L"This server's procedures are called by their statements (exec), not with typed arguments.");
}

} // namespace kz::qvj
