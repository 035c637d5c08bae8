#pragma once

// What the painter answers of the events on its selection service and on its host's service: the results record
// of the results view, the command states a view reports, and whether a data source is the painter's.

#include "kz/devservices/selection.h"
#include "kz/sqlpainter/context.h"

#include "support/com_object.h"

namespace kz {

struct KZWS_CommandStateList;

class CPDV_PainterEvents : public ComObject<IKZ_Subscriber> {
public:
    explicit CPDV_PainterEvents(tagPDVContext* context) : m_context(context) {}
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    // The painter is going: events that still arrive are not answered.
    void Detach() { m_context = nullptr; }

private:
    tagPDVContext* m_context;
};

// The painter's results record, made on first use.
tagPDVResultsInfo* PDV_ResultsInfo(tagPDVContext* context);
void PDV_FreeResultsInfo(tagPDVContext* context);
// Enabled, Checked and Unchecked of each command, on the sheet's menu.
void PDV_ApplyCommandStates(const KZWS_CommandStateList& states, tagPDVContext* context);
// Whether a data source has the painter's data source's key.
bool PDV_IsOwnDataSource(IUnknown* source, tagPDVContext* context);

} // namespace kz
