#pragma once

// The output window's service, which the shell registers in its table: the channel for the progress and the results of
// long operations. Each view is a tab of the output window.

#include "kz/shared/service_table.h"
#include "kz/shared/string_object.h"

namespace kz {

struct RuntimeContext;

// What a line carries besides its text.
struct OutputLineRecord {
    enum class Kind { Linked = 1, Data } kind;
    // Where the link is opened; null for the current block.
    RuntimeContext* context;
    IKZ_String* link;
    int value;
};

struct IKZ_MessagingView : IUnknown {
    virtual HRESULT KZ_CALL Clear() = 0;
    virtual HRESULT KZ_CALL AddLine(IKZ_String* text) = 0;
    // The link is an entry URL.
    virtual HRESULT KZ_CALL AddLinkedLine(IKZ_String* text, IKZ_String* link, RuntimeContext* context) = 0;
    virtual HRESULT KZ_CALL AddDataLine(IKZ_String* text, int value) = 0;
    virtual HRESULT KZ_CALL OpenLink(const OutputLineRecord* line, BOOL editSource) = 0;
    // Both run the pending messages first, so that the user's command can arrive.
    virtual HRESULT KZ_CALL IsSkipRequested(BOOL* requested) = 0;
    virtual HRESULT KZ_CALL IsStopRequested(BOOL* requested) = 0;
    virtual HRESULT KZ_CALL GetTabName(IKZ_String** name) = 0;
    // Shows the output window. A subtitle brackets the operation with two lines; it may be null.
    virtual HRESULT KZ_CALL BeginOperation(IKZ_String* title, IKZ_String* subtitle) = 0;
    virtual HRESULT KZ_CALL IsInOperation(BOOL* running) = 0;
    virtual HRESULT KZ_CALL GetOperationTitle(IKZ_String** title) = 0;
    virtual HRESULT KZ_CALL EndOperation() = 0;
    // A detail brackets the step with two lines; it may be null.
    virtual HRESULT KZ_CALL BeginStep(IKZ_String* title, IKZ_String* detail) = 0;
    virtual HRESULT KZ_CALL IsInStep(BOOL* running) = 0;
    virtual HRESULT KZ_CALL GetStepTitle(IKZ_String** title) = 0;
    virtual HRESULT KZ_CALL EndStep() = 0;
    // Enables the frame's Next and Previous commands when the view has links.
    virtual HRESULT KZ_CALL UpdateNavigationMenu() = 0;
    virtual HRESULT KZ_CALL SetHasLinks(BOOL hasLinks) = 0;
    // Attaches to the output window, if there is one, and clears the tab when "AutoClearOutput" is set.
    virtual HRESULT KZ_CALL Prepare() = 0;
};
KZ_INTERFACE_ID(IKZ_MessagingView, "{4D291CD1-070B-11D3-810B-00104BA05E59}")

// Declared with the service's interfaces; nothing implements its operations (each answers E_NOTIMPL).
struct IKZ_MessagingProgress : IUnknown {
    virtual HRESULT KZ_CALL Begin(IKZ_String* title, int total) = 0;
    virtual HRESULT KZ_CALL Advance(int done) = 0;
    virtual HRESULT KZ_CALL SetText(IKZ_String* text) = 0;
    virtual HRESULT KZ_CALL End() = 0;
};
KZ_INTERFACE_ID(IKZ_MessagingProgress, "{4D291CD2-070B-11D3-810B-00104BA05E59}")

struct IKZ_MessagingService : IUnknown {
    // Makes the view when the name is new.
    virtual HRESULT KZ_CALL GetView(IKZ_String* tabName, void* reserved, IKZ_MessagingView** view) = 0;
    virtual HRESULT KZ_CALL GetLastView(IKZ_MessagingView** view) = 0;
    // Views that are made afterwards copy their lines into the file.
    virtual HRESULT KZ_CALL OpenLogFile(IKZ_String* path) = 0;
    virtual HRESULT KZ_CALL CloseLogFile() = 0;
    virtual HRESULT KZ_CALL ClearAll() = 0;
    // Both fail when there is no such tab.
    virtual HRESULT KZ_CALL HasTab(IKZ_String* tabName) = 0;
    virtual HRESULT KZ_CALL CloseTab(IKZ_String* tabName) = 0;
};
KZ_INTERFACE_ID(IKZ_MessagingService, "{4D291CD0-070B-11D3-810B-00104BA05E59}")

} // namespace kz
