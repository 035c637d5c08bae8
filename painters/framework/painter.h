#pragma once

#include "kz/devservices/drag_drop.h"
#include "kz/devservices/undo.h"
#include "kz/devservices/view.h"
#include "kz/painters/document.h"
#include "kz/painters/events.h"
#include "kz/shell/entry.h"
#include "kz/shell/sheets.h"
#include "painters/framework/framework_resources.h"
#include "support/services.h"
#include "support/winbase/window.h"

#include <memory>

namespace kz {

// A painter is in its own service table under the first of these ids, and under that of its kind.
namespace service {
constexpr GUID Painter = MakeGuid("{00E541A0-AF00-11D1-BB3E-000086095DDA}");
constexpr GUID ApplicationPainter = MakeGuid("{00E541A2-AF00-11D1-BB3E-000086095DDA}");
constexpr GUID MenuPainter = MakeGuid("{00E541A3-AF00-11D1-BB3E-000086095DDA}");
constexpr GUID StructurePainter = MakeGuid("{00E541A4-AF00-11D1-BB3E-000086095DDA}");
constexpr GUID FunctionPainter = MakeGuid("{00E541A5-AF00-11D1-BB3E-000086095DDA}");
constexpr GUID WindowPainter = MakeGuid("{00E541A7-AF00-11D1-BB3E-000086095DDA}");
constexpr GUID UserObjectPainter = MakeGuid("{00E541A8-AF00-11D1-BB3E-000086095DDA}");
} // namespace service

// The formats under which the list views put their rows on the clipboard.
UINT EventListClipboardFormat();
UINT FunctionListClipboardFormat();
UINT StructureListClipboardFormat();

// The base of every painter: the object behind a sheet's work window. It owns the painter's services and does what
// all painters have in common: undo and redo, the View menu and the texts of the Edit menu.
//
// Its window and its service table hold it. After the window's last message the table is emptied, and the painter
// goes when its views and design objects have let go too.
class CKZWS_Painter : public ComObject<IKZ_Subscriber>, public KZWnd {
public:
    explicit CKZWS_Painter(tagThis* context);
    ~CKZWS_Painter() override;

    // Creates the sheet and gives its window; null when nothing was opened.
    virtual HWND Open(int painterCommand, EntryPtr entry) = 0;
    // The painter command of the painter that had this one opened, before Open; 0 when none did.
    void SetCallerKind(int painterCommand) { m_callerKind = painterCommand; }
    // Breaks the cycle between the painter and its services.
    void RevokeServices();

    // The base is not subscribed; a subclass that wants events calls Events().Subscribe(this).
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    // Answers 0 for whatever the shell should give its default processing.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    tagThis* Context() const { return m_context; }
    IKZ_ServiceTable* Services() const { return m_services.Get(); }
    ISelectionService& Events() const { return *m_selection.Get(); }
    IUndoService& UndoService() const { return *m_undo.Get(); }
    // From Initialize on.
    IViewService& Views() const { return *m_views.Get(); }

    // Publishes to the views and to the painter itself, and gives the answer.
    LONG Broadcast(EventCode code, const void* data = nullptr) const { return Publish(Events(), nullptr, code, data); }
    // The same; when nobody answers, it shows the view of the code and publishes again.
    LONG BroadcastTo(const wchar_t* viewCode, EventCode code, const void* data) const;
    bool IsViewPresent(const wchar_t* viewCode) const { return Broadcast(event::IsViewPresent, viewCode) != 0; }

    // The layout text of a sheet kind as the user left it, or else the default one.
    std::wstring StoredLayout(const wchar_t* valueName, const wchar_t* defaultLayout) const;

protected:
    // WM_CREATE and WM_DESTROY of the painter window.
    virtual LRESULT Initialize();
    virtual void Terminate();
    virtual LRESULT OnCommand(CommandId command, HWND control, UINT notification);
    // False while a mode of the painter takes no command but the one that ends it.
    virtual bool CanReplayHistory() const { return true; }

    // Creates the sheet with this object behind its work window. The record's procedure and instance are filled in.
    HWND CreateSheet(tagSheetCreate request);
    // Tells the user when the entry names a library that is not there.
    bool CheckLibraryExists(const tagLibEntry& entry) const;
    // "Save changes to ...?", for an object of the library, or an untitled one when the name is empty. Gives the
    // button.
    int AskSaveChanges(HWND owner, const std::wstring& caption, UINT buttons, const std::wstring& library,
                       const std::wstring& name) const;
    // How the save question names an object of the library, or an untitled one when the name is empty.
    static std::wstring DocumentTitle(const std::wstring& library, const std::wstring& name);
    // Before the document is closed or replaced: when it has changed, asks whether to save it, and saves it when the
    // user says so. True when the caller may go on: the user gave the changes up, or they were saved. `buttons` are
    // MB_YESNOCANCEL, or MB_YESNO where the caller goes on either way; `question` names the document with "%s".
    bool MayClose(IKZ_PaintedDocument& document, UINT buttons = MB_YESNOCANCEL, TextId question = text::SaveChangesTo);
    // The same for a question that names the document with two values of its own, such as its library and name.
    bool MayClose(IKZ_PaintedDocument& document, UINT buttons, TextId question, const std::wstring& first,
                  const std::wstring& second);
    // Whether MayClose would let the document go without a question: it commits the views' edits first, as MayClose
    // does, and answers msg::ClosesUnasked.
    bool ClosesUnasked(IKZ_PaintedDocument& document);
    // Makes the views commit their edits and brings the menus and toolbars up to date, before a question about saving.
    void FlushPendingEdits();
    void ResetToolbars() const;

    // Tells the view service under which name, and with which default, the sheet's layout is kept.
    void NameLayout(const wchar_t* valueName, const wchar_t* defaultLayout) const;
    // The panes that the user last had, from the value of "Layout\Default", or else the default ones.
    void RestoreLayout(const wchar_t* valueName, const wchar_t* defaultLayout) const;
    void StoreLayout(const wchar_t* valueName) const;
    int CallerKind() const { return m_callerKind; }

private:
    void OnAttach() override { AddRef(); }
    void OnFinalMessage() override;
    void Replay(HRESULT (KZ_CALL IUndoService::*operation)());
    void SendToScriptViews(UINT message, WPARAM wParam, LPARAM lParam) const;
    void UpdateEditMenu(HMENU menu);

    tagThis* m_context;
    ComPtr<IKZ_ServiceTable> m_services;
    ComPtr<ISelectionService> m_selection;
    ComPtr<IUndoService> m_undo;
    ComPtr<IViewService> m_views;
    TextId m_pasteTextShown = 0;
    int m_callerKind = 0;
};

// The painter behind a service table when it is of that class; otherwise null.
template <class Painter = CKZWS_Painter>
Painter* PainterOf(IKZ_ServiceTable* services)
{
    return dynamic_cast<Painter*>(FindService<IKZ_Subscriber>(services, service::Painter).Get());
}

} // namespace kz
