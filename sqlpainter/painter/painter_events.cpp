/*
 * Answers events sent to a painter and keeps the results record that some of the answers rest on.
 * Notify picks the work by event code and reads its untyped data as that code requires. The record
 * hangs on the painter's context: it is made on first request, lent to whoever asks, and stays the
 * context's until PDV_FreeResultsInfo.
 */
#include "sqlpainter/painter/painter_events.h"
#include "kz/devservices/data_sources.h"
#include "kz/painters/events.h"
#include "kz/runtime/context.h"
#include "kz/shared/memory.h"
#include "kz/shell/sheets.h"
#include "sqlpainter/resources.h"
#include "sqlpainter/syntax/texts.h"
#include "support/text.h"

namespace kz {

namespace {

// The hosts whose painters keep their results in the results view.
constexpr UINT kResultsViewHosts = mode::EclipseHosted | mode::PlugOut;

// Null when the source is null, is no data source or gives no profile name.
ComPtr<IKZ_String> KeyOf(IUnknown* source)
{
    ComPtr<IKZ_DataSource> known;
    ComPtr<IKZ_String> key;
    if (source && SUCCEEDED(source->QueryInterface(IID_IKZ_DataSource, reinterpret_cast<void**>(known.GetAddressOf()))))
        known->GetProfileName(key.GetAddressOf());
    return key;
}

} // namespace

// The result is S_OK even for events not handled; only a written answer tells the sender that
// something was done, so other paths leave it untouched.
HRESULT CPDV_PainterEvents::Notify(EventCode code, void* data, LONG* answer)
{
    if (!m_context)
        return S_OK;
    switch (code) {
    case pdv_event::ResultsRecord:
        if (auto** place = static_cast<tagPDVResultsInfo**>(data)) {
            *place = PDV_ResultsInfo(m_context);
            *answer = *place ? 1 : 0;
        }
        break;
    case event::CommandStatesChanged:
        if (data) {
            PDV_ApplyCommandStates(*static_cast<const KZWS_CommandStateList*>(data), m_context);
            *answer = 1;
        }
        break;
    case event::BeforeLayoutChange:
        // The results view is laid out again: what it showed goes; the layout change goes on.
        if (m_context->resultsInfo && m_context->shellContext && m_context->shellContext->InMode(kResultsViewHosts)
            && m_context->resultsInfo->presentation) {
            // The field is cleared before the release, so code that runs during it cannot find the
            // old pointer in the record.
            std::exchange(m_context->resultsInfo->presentation, nullptr)->Release();
        }
        break;
    case pdv_event::IsOwnDataSource:
        *answer = PDV_IsOwnDataSource(static_cast<IUnknown*>(data), m_context) ? 1 : 0;
        break;
    default: break;
    }
    return S_OK;
}

tagPDVResultsInfo* PDV_ResultsInfo(tagPDVContext* context)
{
    if (!context->resultsInfo) {
        auto* info = static_cast<tagPDVResultsInfo*>(shr_MemAlloc(context->heap, sizeof(tagPDVResultsInfo)));
        if (!info)
            return nullptr;
        *info = {};
        // The record was zeroed first, so its presentation and data source read as absent until
        // set. Title and caption get separate copies because each is freed on its own.
        const std::wstring title = LoadText(PDV_TEXT_RESULTS);
        info->title = PDV_HeapText(context, title);
        info->caption = PDV_HeapText(context, title);
        info->painter = context->painterWindow;
        context->resultsInfo = info;
    }
    return context->resultsInfo;
}

void PDV_FreeResultsInfo(tagPDVContext* context)
{
    // Detached from the context first: a second call finds nothing to free, and a later request
    // makes a new record.
    tagPDVResultsInfo* info = std::exchange(context->resultsInfo, nullptr);
    if (!info)
        return;
    for (IUnknown* held : {info->presentation, info->dataSource}) {
        if (held)
            held->Release();
    }
    shr_MemFree(context->heap, info->title);
    shr_MemFree(context->heap, info->caption);
    shr_MemFree(context->heap, info);
}

void PDV_ApplyCommandStates(const KZWS_CommandStateList& states, tagPDVContext* context)
{
    HMENU menu = context->shellContext ? KZ_SheetGetMenu(context->shellContext, context->painterWindow) : nullptr;
    if (!menu)
        return;
    // The sender's count is capped so that the loop stays within the list's arrays.
    const uint32_t count = std::min(states.count, KZWS_CommandStateList::kCapacity);
    for (uint32_t i = 0; i < count; ++i) {
        const UINT command = states.ids[i];
        const uint32_t state = states.states[i];
        // Without the Enabled bit a command is grayed: a state of Checked alone both grays and
        // ticks it. With neither check bit the mark stays as it was.
        EnableMenuItem(menu, command, MF_BYCOMMAND | (state & KZWS_CommandStateList::Enabled ? MF_ENABLED : MF_GRAYED));
        if (state & KZWS_CommandStateList::Checked)
            CheckMenuItem(menu, command, MF_BYCOMMAND | MF_CHECKED);
        else if (state & KZWS_CommandStateList::Unchecked)
            CheckMenuItem(menu, command, MF_BYCOMMAND | MF_UNCHECKED);
    }
}

bool PDV_IsOwnDataSource(IUnknown* source, tagPDVContext* context)
{
    const ComPtr<IKZ_String> theirs = KeyOf(source);
    const ComPtr<IKZ_String> ours = KeyOf(context->dataSource);
    int order = 1;
    // A missing key on either side means no match, so two sources without keys do not count as the
    // same.
    return theirs && ours && SUCCEEDED(theirs->Compare(ours.Get(), &order)) && order == 0;
}

} // namespace kz
