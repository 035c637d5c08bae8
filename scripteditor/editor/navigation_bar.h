/*
 * Declares the navigation bar, one object that is both a window and a COM interface. Its window
 * side is reached through WindowProc and turns list notifications and mouse moves into choices and
 * splitter drags; its interface side lets the owner show a script, refill lists or place the bar.
 * Both sides share the three list objects, the settings and the two ancestor flags. CreateBar must
 * have run before the lists can show anything, and a reference held for the window keeps the
 * object alive until the final message.
 */
#pragma once

#include "kz/scripteditor/editor.h"
#include "kz/scripteditor/navigation_bar.h"
#include "scripteditor/editor/list_widths.h"
#include "scripteditor/editor/navigation_list.h"
#include "support/com_object.h"
#include "support/handles.h"

#include <array>
#include <optional>

namespace kz {

// The bar above a script editor that holds the object, script and ancestor lists. It owns no script: it tells its
// callback what the user has chosen, and is told which script is shown.
class CQN_Combo final : public KZWnd, public ComObject<IQN_Combo> {
public:
    CQN_Combo(tagThis* context, IQN_Editor* editor) : m_context(context), m_editor(editor) {}

    void CreateBar(HWND parent);

    HRESULT KZ_CALL ReloadEvents() override;
    HRESULT KZ_CALL SelectScript(ClassHandle owner, ScriptIndex script) override;
    HRESULT KZ_CALL SelectFunction(ScriptIndex script) override;
    HRESULT KZ_CALL ReloadObjects(ClassHandle edited) override;
    // Lists count from 1 here: 1 objects, 2 scripts, 3 ancestors. GetListId counts the same lists
    // from 0.
    HRESULT KZ_CALL OpenList(int list) override;
    // Sets the bar's height itself, from the object list, and answers it; the bottom passed in is
    // not used.
    HRESULT KZ_CALL MoveBar(int left, int top, int right, int bottom, int* height) override;
    HRESULT KZ_CALL SetShowAncestorCode(BYTE show) override;
    HRESULT KZ_CALL CloseLists() override;
    HRESULT KZ_CALL CreateLists() override;
    HRESULT KZ_CALL GetListId(int list, WORD* id) override;
    HRESULT KZ_CALL SetNavigationCallback(IQN_ComboCB* callback) override;
    HRESULT KZ_CALL SetCurrentScript(ScriptIndex script) override;
    HRESULT KZ_CALL ResetSettings(BOOL eventMode, BOOL functionMode, BOOL menu, const wchar_t* kindWord,
                                  const wchar_t* defaultValue, ClassHandle edited, ScriptIndex script, BOOL application,
                                  BOOL localFunction, BOOL globalFunction) override;
    // The kind is the function word, the event word or, with kNoScript, the name of a declaration
    // section.
    HRESULT KZ_CALL SyncToScript(ClassHandle owner, ScriptIndex script, const wchar_t* kind,
                                 const wchar_t* name) override;
    HRESULT KZ_CALL EnableLists() override;
    HRESULT KZ_CALL SelectNewScript(ClassHandle owner, BOOL event) override;
    HRESULT KZ_CALL SelectCurrentObject() override;
    HRESULT KZ_CALL RefreshScripts(ClassHandle owner, ScriptIndex script, const wchar_t* kind) override;
    HRESULT KZ_CALL SetEditedObject(ClassHandle edited) override;
    HRESULT KZ_CALL GetLayout(IKZ_String** layout) override;
    HRESULT KZ_CALL SetLayout(const wchar_t* layout) override;
    HRESULT KZ_CALL GetSelectionKind(int* kind) override;
    HRESULT KZ_CALL SelectEntry(int kind) override;
    HRESULT KZ_CALL NavigateCommand(const wchar_t* command) override;
    HRESULT KZ_CALL SelectAncestor(ClassHandle ancestor, int* position) override;
    HRESULT KZ_CALL RefreshFunctions() override;
    HRESULT KZ_CALL RefreshEvents() override;
    HRESULT KZ_CALL FillAncestors() override;
    HRESULT KZ_CALL SetAncestorSelection(ClassHandle ancestor) override;
    HRESULT KZ_CALL SetEditedClass(ClassHandle edited) override;
    HRESULT KZ_CALL DisableObjectList() override;
    HRESULT KZ_CALL OnSortOrderChanged(BOOL events, ClassHandle owner) override;
    HRESULT KZ_CALL IsAncestorListEnabled(BOOL* enabled) override;

private:
    struct SplitterDrag {
        int splitter;
        // Where the drag bar is now drawn, in client coordinates; InvertDragBar needs it to erase
        // the bar again.
        int x;
    };

    NavigationContents Contents() const { return {m_context, m_settings}; }
    std::array<CQN_ComboChild*, 3> Lists() { return {&m_objects, &m_scripts, &m_ancestors}; }
    bool ShowsFunctions() const { return m_objects.Chosen().text == navigation::kFunctions; }
    bool ShowsDeclarations() const { return m_objects.Chosen().text == navigation::kDeclare; }

    void FillObjectList();
    void FillScriptList();
    void SetScripts(std::vector<ScriptEntry> entries);
    // Lists the scripts anew and selects the former one again; false when it is gone.
    bool Relist();
    void RelistKeepingAncestor();
    // Keeps the ancestors off, and the scripts off outside declarations; without effect unless a
    // global function is edited.
    void RestrictGlobalFunctionLists();
    void SyncToFunction(const wchar_t* name);
    std::wstring GetFullPrototype(const ScriptEntry& entry) const;

    // These answer whether the callback has accepted.
    bool ChooseScript();
    bool OfferChosenScript();
    bool Offer(const wchar_t* text, ClassHandle owner, ScriptIndex script, const wchar_t* prototype,
               bool* refused = nullptr);
    void OnListChosen(CQN_ComboChild& list);
    void OnObjectChosen(int previous);
    void OnAncestorChosen(int previous);

    // navigation_bar_window.cpp
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The window holds a reference of its own, given back in OnFinalMessage.
    void OnAttach() override { AddRef(); }
    void OnFinalMessage() override;
    void OnListNotification(HWND window, int code);
    void LayoutLists(int width);
    void PaintSplitters();
    void DrawEntry(const DRAWITEMSTRUCT& item);
    ScriptMark MarkOf(const CQN_ComboChild& list, const ScriptEntry& entry) const;
    std::optional<int> SplitterAt(int x) const;
    void BeginSplitterDrag(int x);
    void MoveSplitterDrag(int x);
    void EndSplitterDrag(bool apply);
    void InvertDragBar() const;

    tagThis* m_context;
    ComPtr<IQN_Editor> m_editor;
    ComPtr<IQN_ComboCB> m_callback;
    NavigationSettings m_settings;
    // Completes the name of the setting that decides whether CreateLists makes any lists.
    std::wstring m_kindWord;
    std::wstring m_defaultValue;
    ClassHandle m_edited;
    // Set from outside; the script list returns to it after a refused choice.
    ScriptIndex m_current = kNoScript;
    // The order last read from the settings, so that OnSortOrderChanged can tell a real change.
    int m_listOrder = 0;

    CQN_ComboChild m_objects;
    CQN_ComboChild m_scripts;
    CQN_ComboChild m_ancestors;
    // While the callback reacts to an ancestor, it must not rebuild that list under the user.
    bool m_ancestorsBusy = false;
    // Tells SyncToScript to rebuild the ancestors; while it is false, the ancestor already
    // selected survives that call.
    bool m_ancestorsStale = true;

    UniqueFont m_font;
    // Also the width and height of a mark.
    int m_textHeight = 0;
    // In the order of ScriptMark, after None.
    std::array<UniqueBitmap, 3> m_marks;
    ListWidths m_widths;
    std::optional<SplitterDrag> m_drag;
};

} // namespace kz
