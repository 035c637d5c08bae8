#pragma once

// Code assistants: registered components that check an object whenever it is saved.

#include "kz/base.h"

namespace kz {

struct IDS_EditableSession;
struct IKZ_ServiceTable;
struct IKZ_String;
struct IMT_TypeQuery;

// What an assistant's create function is asked for. It also answers ICodeCheck.
struct ICodeAssistant : IUnknown {};
KZ_INTERFACE_ID(ICodeAssistant, "{331E3E8E-E5BC-11D1-92C0-00A0247712F1}")

// The export that an assistant's key names as "CreateFunc". It gets the painter's service table.
using CreateCodeAssistantProc = HRESULT (*)(IKZ_ServiceTable* services, REFIID iid, void** assistant);

struct ICodeCheck : IUnknown {
    virtual HRESULT KZ_CALL Attach(IDS_EditableSession* types, IMT_TypeQuery* object) = 0;
    // Fails when the object does. The caller releases the messages.
    virtual HRESULT KZ_CALL Check(uint32_t capacity, IKZ_String** messages, uint32_t* count) = 0;
};
KZ_INTERFACE_ID(ICodeCheck, "{331E3E8D-E5BC-11D1-92C0-00A0247712F1}")

// In the painter's service table, for an assistant that changes the object.
struct ICodeHelper : IUnknown {
    virtual HRESULT KZ_CALL SetModified() = 0;
};
KZ_INTERFACE_ID(ICodeHelper, "{331E3E90-E5BC-11D1-92C0-00A0247712F1}")

} // namespace kz
