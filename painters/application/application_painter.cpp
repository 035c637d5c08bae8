/*
 * Opens the target's application object in a painter sheet, keeps an AppRecord of its settings and
 * saves or prints it. Open makes the entry's application the current one, creates the sheet and
 * the surface, and then fills the record, which needs a loaded class before it can look up the
 * global variables' types. While the sheet is open, WindowProc fetches the class handle again
 * whenever a message says that the class may have changed. The properties view gets an extra row,
 * whose dialog works on the same record.
 */
#include "painters/application/application_painter.h"

#include "kz/runtime/groups.h"
#include "kz/shell/message_boxes.h"
#include "painters/application/application_ids.h"
#include "painters/application/application_pages.h"
#include "painters/application/predefined_globals.h"
#include "painters/designobjects/design_object.h"
#include "painters/framework/framework_resources.h"
#include "painters/scriptviews/routines.h"
#include "painters/surface/group_save.h"
#include "support/path.h"
#include "support/window.h"

namespace kz {
namespace {

constexpr tagSheetCreate kSheet{.menuId = application_res::PainterMenu,
                                .secondMenuId = menu::Shortcuts,
                                .acceleratorId = application_res::PainterKeys,
                                .backgroundIndex = COLOR_WINDOW,
                                .workDataSize = 4,
                                .kind = SheetKind::Application,
                                .iconId = application_res::PainterIcon};

// Adds the button for the application's own property sheet to the properties view.
class CKZWS_AppExtraProps : public CKZWS_UOExtraProps {
public:
    explicit CKZWS_AppExtraProps(CKZWS_ApplicationPainter& painter) : CKZWS_UOExtraProps(painter), m_painter(painter) {}

    HRESULT KZ_CALL PropertyChanged(IKZ_PropertyItem*) override { return E_NOTIMPL; }

    // The comparison is by pointer: only the row that Bind added opens the sheet, and other items
    // are answered with S_OK and no action.
    HRESULT KZ_CALL PropertyDialog(IKZ_PropertyItem* item, BOOL, IKZ_String**) override
    {
        if (item == m_button.Get())
            ShowApplicationProperties(m_painter, m_painter.Record());
        return S_OK;
    }

private:
    void Bind(PropertiesViewRecord& record) override
    {
        // With several objects selected the view gets no application row at all.
        if (record.ShowsSeveral())
            return;
        Attach(record);
        // The name row is disabled, so the name cannot be edited in this view. A list without that
        // row is accepted.
        if (ComPtr<IKZ_PropertyItem> name; SUCCEEDED(m_list->FindProperty(L"AppName", &name)) && name)
            name->Enable(FALSE);
        // The new row is kept in m_button, because PropertyDialog recognises it by that pointer.
        m_list->AddProperty(L"AppAddlProps", LoadText(text::AdditionalPropertiesRow).c_str(), &m_button);
    }

    CKZWS_ApplicationPainter& m_painter;
    ComPtr<IKZ_PropertyItem> m_button;
};

} // namespace

int KZWS_AppMessage(tagThis* context, HWND owner, TextId caption, TextId message, const wchar_t* argument, UINT type)
{
    // Without a message id the argument is the whole body. Without an argument the string is
    // loaded as it stands and is not treated as a format.
    const std::wstring body = !message   ? OrEmpty(argument)
                              : argument ? FormatText(message, argument)
                                         : LoadText(message);
    // The caption id that other libraries give for the application stands for this library's own caption.
    constexpr TextId kForeignApplicationCaption = 50241;
    // The caption has to be exchanged before LoadText below looks it up.
    if (caption == kForeignApplicationCaption)
        caption = text::ApplicationCaption;
    // LOWORD keeps the low 16 bits of the type: MB_ICONSTOP (0x10) gets through, MB_TOPMOST
    // (0x40000) does not. The body is already complete and so travels as the argument of
    // PlainMessage.
    const int button = _KZ_UtilMsgBox(context, owner, LoadText(caption).c_str(), LOWORD(type), ThisModule(),
                                      text::PlainMessage, body.c_str());
    UpdateWindow(owner);
    return button;
}

CKZWS_ApplicationPainter::CKZWS_ApplicationPainter(tagThis* owner)
    : CKZWS_UserObjectPainter(owner, PainterKind::Application)
{
    // RecordOf in the source writer finds the painter through the service table, so this has to
    // happen before any source is written.
    services->Register(service::ApplicationPainter, Identity());
    m_extraProps = MakeCom<CKZWS_AppExtraProps>(*this).Get();
}

HWND CKZWS_ApplicationPainter::Open(int /*painterCommand*/, EntryPtr entry)
{
    // The test for an application record comes first because SwitchToApplication dereferences it.
    if (!context->appRecord || !entry || !SwitchToApplication(*entry))
        return nullptr;
    const HWND sheet = CreateSheet(kSheet);
    if (!sheet)
        return nullptr;
    // The entry's name goes through an integer parameter as a pointer, so the entry must stay
    // alive during the call.
    KZWS_CreatePaintSurface(this, CreationMode::Open, reinterpret_cast<UINT_PTR>(entry->name), entry->library);
    // Without a main object the sheet is still returned, but the record stays empty and no
    // location is visited.
    if (document.Main()) {
        LoadRecord(entry->name, entry->library);
        KZWS_PainterGotoLocation(*this, entry->argument);
    }
    return sheet;
}

// True when the entry's application is the current one or has just been opened. Names are compared
// without regard to case and libraries as paths, so another spelling of the same application does
// not count as a switch.
bool CKZWS_ApplicationPainter::SwitchToApplication(const tagLibEntry& entry)
{
    const AppRecord& current = *context->appRecord;
    const bool isCurrent = EqualsNoCase(entry.name, current.name) && IsSamePath(entry.library, current.library);
    // An open application painter answers this query with its sheet handle, see WindowProc. The
    // context cannot move to another application while such a painter is open.
    if (!isCurrent && KZ_SheetQueryTarget(context, msg::FindPainter, Number(SheetKind::Application), 0)) {
        KZWS_AppMessage(context, context->hwndFrame, text::ApplicationCaption, text::OtherPainterOpen, nullptr,
                        MB_ICONSTOP);
        return false;
    }
    // An action other than Open is refused even for the current application. The short circuit
    // spares the current application a second opening.
    return entry.action == EntryAction::Open
           && (isCurrent || SUCCEEDED(dev_ApplicationOpen(context, entry.name, entry.library)));
}

void CKZWS_ApplicationPainter::LoadRecord(const wchar_t* name, const wchar_t* library)
{
    RuntimeSession* session = context->session;
    // The order matters: the record is cleared, then named, and only then can ReloadClass load the
    // class by that name and library.
    m_record = {};
    CopyText(m_record.name, name);
    CopyText(m_record.library, library);
    ReloadClass();

    // The class handle is stored packed, and its group is what the variable list is asked for.
    const GroupId group = ClassHandle::Unpack(m_record.classHandle).group;
    const auto globals =
        TakeList(session, [&](int* count) { return vm_ScopeListVariables(session, group, false, true, count); });
    for (const PredefinedGlobal& predefined : kPredefinedGlobals) {
        // Each type starts as its base class, for example transaction for sqlca. The inner loop
        // replaces it when the application's class has a global of that name, so a global that is
        // not found keeps the base name.
        CopyText(m_record.*predefined.type, predefined.baseName);
        for (const tagVariableInfo& variable : globals) {
            if (EqualsNoCase(variable.name, predefined.name))
                CopyText(m_record.*predefined.type, ClassNameOf(session, vm_TypeResolve(session, variable.type)));
        }
    }
    // The stored settings are read last, into a record that already has its name, library, class
    // and variable types.
    dev_AppLoadInfo(context, name, library, &m_record);
}

// Takes name and library from the record, so both must be set before the call. The result is
// packed for storage in the record.
void CKZWS_ApplicationPainter::ReloadClass()
{
    m_record.classHandle =
        vm_GroupLoad(context->session, m_record.name, m_record.library, nullptr, objectkind::Application).Pack();
}

LRESULT CKZWS_ApplicationPainter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The handle is non-zero while the sheet exists, which is what makes the query in
    // SwitchToApplication succeed.
    if (message == msg::FindPainter && wParam == Number(SheetKind::Application))
        return AsParam(windows.sheet);
    // This message and the next are only observed; both still go on to the base class.
    if (message == msg::GlobalsSaved && wParam == TRUE)
        ReloadClass();
    if (message == msg::SheetUnlinked && IsPasteRequester(reinterpret_cast<HWND>(wParam)))
        TakeBackFromRequester();
    return CKZWS_UserObjectPainter::WindowProc(message, wParam, lParam);
}

// A listener to the broadcast fills in the window. When none does, the requester stays null and
// the answer is false, as it is for a null sheet.
bool CKZWS_ApplicationPainter::IsPasteRequester(HWND sheet) const
{
    HWND requester = nullptr;
    Broadcast(event::GetPasteSource, &requester);
    return sheet && requester == sheet;
}

// The painter that a script asked for a text may have changed the application's class meanwhile.
void CKZWS_ApplicationPainter::TakeBackFromRequester()
{
    ReloadClass();
    Broadcast(event::Modified);
}

LRESULT CKZWS_ApplicationPainter::OnCommand(CommandId command, HWND control, UINT notification)
{
    // Without a main object the command counts as 0 and lands in the default branch, so the cases
    // that dereference document.Main() cannot run. The base class still receives the real command.
    switch (document.Main() ? command : 0) {
    case cmd::SaveObject: return SaveApplication(false);
    case cmd::SaveUserObjectAs:
        // Saving under another name is refused while more than one group is in use.
        if (vm_GroupCountInUse(context->session) <= 1)
            return SaveApplication(true);
        KZWS_AppMessage(context, windows.painter, text::ApplicationCaption, text::OtherPainterOpen, nullptr,
                        MB_ICONWARNING);
        return 0;
    case cmd::Print: {
        // The application is printed with its library, which the question names.
        const std::wstring library = document.Main()->m_pszLibrary;
        // A false answer from RequireSave also skips the printing.
        if (RequireSave(&library))
            PrintReport(print_kind::Application);
        return 0;
    }
    default: return CKZWS_UserObjectPainter::OnCommand(command, control, notification);
    }
}

// Answers true only after a completed save. A save that fails leaves the context, the group and
// the toolbars alone.
bool CKZWS_ApplicationPainter::SaveApplication(bool saveAs)
{
    if (!KZWS_GroupSave(this, saveAs, true))
        return false;
    // The names come from the record, not from the document; KZWS_AppStoreInfo is what writes a
    // new name and library into it.
    dev_ApplicationOpen(context, m_record.name, m_record.library);
    vm_GroupRefresh(context->session, document.Main()->m_hClass.group);
    ResetToolbars();
    return true;
}

} // namespace kz
