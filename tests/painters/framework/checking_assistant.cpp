// A code assistant for the tests, registered as a user's would be. What it finds is set through its exports, so that
// a test decides whether an object passes, how many findings it reports and whether the assistant attaches at all.

#include "kz/painters/code_assistants.h"
#include "support/com_object.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

struct Verdict {
    bool attaches = true;
    // A check with findings fails.
    uint32_t findings = 0;
    // What the assistant says it filled in, which may be more than it was given room for.
    uint32_t reported = 0;
};

Verdict g_strict;
LONG g_attached = 0;

class CheckingAssistant : public ComObject<ICodeAssistant, ICodeCheck> {
public:
    explicit CheckingAssistant(bool strict) : m_strict(strict) {}

    HRESULT KZ_CALL Attach(IDS_EditableSession*, IMT_TypeQuery* object) override
    {
        if (!object || (m_strict && !g_strict.attaches))
            return E_FAIL;
        InterlockedIncrement(&g_attached);
        return S_OK;
    }

    HRESULT KZ_CALL Check(uint32_t capacity, IKZ_String** messages, uint32_t* count) override
    {
        const Verdict verdict = m_strict ? g_strict : Verdict{};
        const uint32_t filled = std::min(verdict.findings, capacity);
        for (uint32_t index = 0; index < filled; ++index)
            KZStringPtr(Format(L"finding %u", index + 1)).CopyTo(&messages[index]);
        *count = verdict.reported ? verdict.reported : filled;
        return verdict.findings ? E_FAIL : S_OK;
    }

private:
    const bool m_strict;
};

HRESULT Create(bool strict, REFIID iid, void** assistant)
{
    return MakeCom<CheckingAssistant>(strict)->QueryInterface(iid, assistant);
}

} // namespace
} // namespace kz

using namespace kz;

extern "C" {

// The create functions that the assistants' keys name.
__declspec(dllexport) HRESULT CreateStrictAssistant(IKZ_ServiceTable*, REFIID iid, void** assistant)
{
    return Create(true, iid, assistant);
}

__declspec(dllexport) HRESULT CreateLenientAssistant(IKZ_ServiceTable*, REFIID iid, void** assistant)
{
    return Create(false, iid, assistant);
}

// For the strict assistant, from now on.
__declspec(dllexport) void SetStrictVerdict(BOOL attaches, uint32_t findings, uint32_t reported)
{
    g_strict = {attaches != FALSE, findings, reported};
}

// How often an assistant has attached itself to an object.
__declspec(dllexport) LONG AttachedCount()
{
    return g_attached;
}
}
