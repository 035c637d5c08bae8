#pragma once

// KZSCR170: the three drop-down lists above a script editor: objects, scripts and ancestors.

#include "kz/runtime/types.h"

namespace kz {

struct IQN_Editor;
struct tagThis;
struct IKZ_String;

// The fixed entries of the lists, and the kind texts of SyncToScript and RefreshScripts.
namespace navigation {
constexpr wchar_t kFunctions[] = L"(Functions)";
constexpr wchar_t kDeclare[] = L"(Declare)";
constexpr wchar_t kGlobalVariables[] = L"Global Variables";
constexpr wchar_t kSharedVariables[] = L"Shared Variables";
constexpr wchar_t kInstanceVariables[] = L"Instance Variables";
constexpr wchar_t kGlobalExternalFunctions[] = L"Global External Functions";
constexpr wchar_t kLocalExternalFunctions[] = L"Local External Functions";
constexpr wchar_t kNamespace[] = L"Namespace";
constexpr wchar_t kFunctionKind[] = L"Function";
constexpr wchar_t kEventKind[] = L"Event";

// What the object list shows: GetSelectionKind and SelectEntry.
constexpr int kObjectEntry = 0;
constexpr int kFunctionsEntry = 1;
constexpr int kDeclareEntry = 2;
} // namespace navigation

struct IQN_ComboCB : IUnknown {
    // The kind word is the object list's text, a declaration section's name, "Function" for a global function, or
    // null when an object's default event is offered; the text value is the chosen function's whole prototype line.
    // Handled 0: the view keeps its script, and the bar names that one again. Leave refused: the view could not
    // leave its script for the offered event, and has put the lists back itself.
    virtual HRESULT KZ_CALL OnScriptSelected(const wchar_t* kindWord, ClassHandle owner, ScriptIndex script,
                                             const wchar_t* textValue, BOOL* leaveRefused, BOOL* handled) = 0;
    // The user chose an ancestor's entry; the previous object is the entry just above it. Any answer but S_OK refuses.
    virtual HRESULT KZ_CALL OnListRequest(ClassHandle ancestor, ClassHandle previous) = 0;
    // A list closed without a chosen entry.
    virtual HRESULT KZ_CALL OnDeclareSelected() = 0;
};
KZ_INTERFACE_ID(IQN_ComboCB, "{2164D324-2311-11D2-BC2E-000086095DDA}")

struct IQN_Combo : IUnknown {
    virtual HRESULT KZ_CALL ReloadEvents() = 0;
    virtual HRESULT KZ_CALL SelectScript(ClassHandle owner, ScriptIndex script) = 0;
    virtual HRESULT KZ_CALL SelectFunction(ScriptIndex script) = 0;
    virtual HRESULT KZ_CALL ReloadObjects(ClassHandle edited) = 0;
    virtual HRESULT KZ_CALL OpenList(int list) = 0; // 1 to 3
    virtual HRESULT KZ_CALL MoveBar(int left, int top, int right, int bottom, int* height) = 0;
    virtual HRESULT KZ_CALL SetShowAncestorCode(BYTE show) = 0;
    virtual HRESULT KZ_CALL CloseLists() = 0;
    virtual HRESULT KZ_CALL CreateLists() = 0;
    virtual HRESULT KZ_CALL GetListId(int list, WORD* id) = 0; // 0 to 2
    virtual HRESULT KZ_CALL SetNavigationCallback(IQN_ComboCB* callback) = 0;
    virtual HRESULT KZ_CALL SetCurrentScript(ScriptIndex script) = 0;
    virtual HRESULT KZ_CALL ResetSettings(BOOL eventMode, BOOL functionMode, BOOL menu, const wchar_t* kindWord,
                                          const wchar_t* defaultValue, ClassHandle edited, ScriptIndex script,
                                          BOOL application, BOOL localFunction, BOOL globalFunction) = 0;
    virtual HRESULT KZ_CALL SyncToScript(ClassHandle owner, ScriptIndex script, const wchar_t* kind,
                                         const wchar_t* name) = 0;
    virtual HRESULT KZ_CALL EnableLists() = 0;
    virtual HRESULT KZ_CALL SelectNewScript(ClassHandle owner, BOOL event) = 0;
    virtual HRESULT KZ_CALL SelectCurrentObject() = 0;
    virtual HRESULT KZ_CALL RefreshScripts(ClassHandle owner, ScriptIndex script, const wchar_t* kind) = 0;
    virtual HRESULT KZ_CALL SetEditedObject(ClassHandle edited) = 0;
    virtual HRESULT KZ_CALL GetLayout(IKZ_String** layout) = 0; // the list widths, as "40%40%20"
    virtual HRESULT KZ_CALL SetLayout(const wchar_t* layout) = 0;
    virtual HRESULT KZ_CALL GetSelectionKind(int* kind) = 0;
    virtual HRESULT KZ_CALL SelectEntry(int kind) = 0;
    // "Control", "Script" and "Ancestor" open a list; "Events" and "Functions" switch the lists.
    virtual HRESULT KZ_CALL NavigateCommand(const wchar_t* command) = 0;
    virtual HRESULT KZ_CALL SelectAncestor(ClassHandle ancestor, int* position) = 0;
    virtual HRESULT KZ_CALL RefreshFunctions() = 0;
    virtual HRESULT KZ_CALL RefreshEvents() = 0;
    virtual HRESULT KZ_CALL FillAncestors() = 0;
    virtual HRESULT KZ_CALL SetAncestorSelection(ClassHandle ancestor) = 0;
    virtual HRESULT KZ_CALL SetEditedClass(ClassHandle edited) = 0;
    virtual HRESULT KZ_CALL DisableObjectList() = 0;
    virtual HRESULT KZ_CALL OnSortOrderChanged(BOOL events, ClassHandle owner) = 0;
    virtual HRESULT KZ_CALL IsAncestorListEnabled(BOOL* enabled) = 0;
};
KZ_INTERFACE_ID(IQN_Combo, "{2164D325-2311-11D2-BC2E-000086095DDA}")

// The kind word completes the profile key "EditorDropdowns"; an empty value there hides the lists.
KZ_API HRESULT CreateQNComboService(tagThis* context, BOOL eventMode, BOOL functionMode, BOOL menu,
                                    const wchar_t* kindWord, const wchar_t* defaultValue, HWND parent,
                                    ClassHandle edited, ScriptIndex script, BOOL application, BOOL localFunction,
                                    BOOL globalFunction, IQN_Editor* editor, IQN_Combo** bar);

} // namespace kz
