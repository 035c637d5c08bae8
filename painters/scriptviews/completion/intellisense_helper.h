#pragma once

#include "kz/runtime/types.h"
#include "kz/shared/collections.h"

namespace kz {

struct IKZ_ServiceTable;
struct IQN_Editor;
struct tagThis;

// The code completion engine of a script view: knows what the scripts of one object can name, and which of it the
// AutoScript settings let be offered. The lists that it hands out hold the members themselves (variable and method
// descriptions of the editable session); the caller narrows them to what has been typed.
struct IKZ_IntelliSenseHelper : IUnknown {
    // Starts again for another class, or with other settings. E_INVALIDARG without a class.
    virtual HRESULT KZ_CALL Reset(int autoScript, int autoScriptType, ClassHandle object) = 0;
    // The local variables that the script, up to the caret, declares.
    virtual HRESULT KZ_CALL UpdateLocals(const wchar_t* script) = 0;
    // What may follow the line's text in front of the caret. `unchanged` is set when the lists the caller holds still
    // apply; `suffixLength` may be null.
    virtual HRESULT KZ_CALL GetCompletionLists(const wchar_t* line, int lineNumber, int column, IKZ_List** variables,
                                               IKZ_List** functions, IKZ_List** events, BOOL* unchanged,
                                               int wordCapacity, wchar_t* word, int* prefixLength,
                                               int* suffixLength) = 0;
    // The text that stands for a chosen variable or method. E_UNEXPECTED for anything else, whose own text is meant.
    virtual HRESULT KZ_CALL GetInsertText(IUnknown* item, const wchar_t* line, int column, IKZ_String** text,
                                          int* prefixLength, int* suffixLength) = 0;
    virtual HRESULT KZ_CALL RemoveLocals() = 0;
    // What a script may name where the text gives no hint: the object's members, the script's arguments and locals.
    virtual HRESULT KZ_CALL GetNoContextLists(const wchar_t* script, ClassHandle mainObject, ClassHandle object,
                                              ScriptIndex routine, IKZ_List** variables, IKZ_List** functions,
                                              IKZ_List** events) = 0;
    virtual HRESULT KZ_CALL Reserved1(void*) { return E_NOTIMPL; }
    virtual HRESULT KZ_CALL Reserved2(void*) { return E_NOTIMPL; }
    // The script whose arguments are offered.
    virtual HRESULT KZ_CALL LoadArguments(ClassHandle object, ScriptIndex routine, int autoScript) = 0;
    // The class has gained or lost functions or events.
    virtual HRESULT KZ_CALL ReloadMethods(ClassHandle object, int autoScript) = 0;
    // The class has gained or lost variables.
    virtual HRESULT KZ_CALL ReloadVariables(ClassHandle object, int autoScript) = 0;
    // A control of the object, whose script is shown: its members are offered with the object's.
    virtual HRESULT KZ_CALL SetOtherObject(ClassHandle object, int autoScript) = 0;
    virtual HRESULT KZ_CALL ReloadGlobals(int autoScript) = 0;
    // The picture of an item, as ItemKind.
    virtual HRESULT KZ_CALL GetItemKind(IUnknown* item, int* kind) = 0;
};
KZ_INTERFACE_ID(IKZ_IntelliSenseHelper, "{741160CF-FBB3-11D1-BBA7-080009AC61A9}")

// The object's class may not be one of a global function not made yet (group 0xC000).
HRESULT CreateIntelliSenseHelper(IKZ_ServiceTable* services, IQN_Editor* editor, tagThis* context, ClassHandle object,
                                 int autoScript, int autoScriptType, IKZ_IntelliSenseHelper** helper);

} // namespace kz
