/*
 * Gives COM its entry points for the word processor's controls. DllGetClassObject picks a maker
 * function by class id and wraps it in a ClassFactory, whose CreateInstance calls it. Factories
 * and LockServer count in g_locks through ModuleLock, and DllCanUnloadNow lets the module go only
 * at 0.
 */
#include "platform/wordproc/module.h"

#include "kz/wordproc/word_processor.h"
#include "platform/wordproc/controls.h"
#include "support/com_object.h"

namespace kz::wp {

namespace {

// Changed only by interlocked calls, since objects may come and go on several threads.
LONG g_locks = 0;

using Maker = HRESULT (*)(REFIID, void**);

class ClassFactory : public ComObject<IClassFactory> {
public:
    explicit ClassFactory(Maker maker) : m_maker(maker) { ModuleLock(true); }

    HRESULT KZ_CALL CreateInstance(IUnknown* outer, REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return m_maker(id, object);
    }

    HRESULT KZ_CALL LockServer(BOOL lock) override
    {
        ModuleLock(lock != FALSE);
        return S_OK;
    }

private:
    // Gives back the count taken in the constructor. Being private, it keeps other code from
    // deleting a factory directly or putting one on the stack.
    ~ClassFactory() override { ModuleLock(false); }
    Maker m_maker;
};

} // namespace

void ModuleLock(bool lock)
{
    if (lock)
        InterlockedIncrement(&g_locks);
    else
        InterlockedDecrement(&g_locks);
}

} // namespace kz::wp

using namespace kz;

extern "C" HRESULT __stdcall DllGetClassObject(REFCLSID id, REFIID interfaceId, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    wp::Maker maker = nullptr;
    if (id == CLSID_WordProcessorText)
        maker = wp::MakeTextControl;
    else if (id == CLSID_WordProcessorButtonBar)
        maker = wp::MakeButtonBar;
    else if (id == CLSID_WordProcessorRuler)
        maker = wp::MakeRuler;
    else if (id == CLSID_WordProcessorStatusBar)
        maker = wp::MakeStatusBar;
    // The caller's pointer is already null here, as COM expects on failure.
    if (!maker)
        return CLASS_E_CLASSNOTAVAILABLE;
    auto factory = MakeCom<wp::ClassFactory>(maker);
    return factory->QueryInterface(interfaceId, object);
}

extern "C" HRESULT __stdcall DllCanUnloadNow()
{
    return wp::g_locks == 0 ? S_OK : S_FALSE;
}
