// The wizard page of an ADO data set's tables. No ADO data set support stands behind this system, so the data set
// cannot be opened and the caller is told so, as for any data set that does not open.

#include "kz/shell/context.h"
#include "kz/sqlpainter/exports.h"
#include "sqlpainter/resources.h"
#include "support/text.h"

namespace kz {

namespace {

constexpr size_t kErrorTextLength = 256;

} // namespace

KZ_API wchar_t* PDVADO_Create(tagThis*, HWND, int, const wchar_t*, const wchar_t*, wchar_t* errorText)
{
    if (errorText && !*errorText)
        CopyText(errorText, kErrorTextLength, LoadText(PDV_TEXT_NO_DATA_SETS));
    return nullptr;
}

} // namespace kz
