/*
 * Opens a sheet for a user object and runs its file commands. Open works out a creation mode from
 * the library entry; it picks the sheet's menus and stays in m_newMode for a later
 * cmd::NewUserObject. A new object is made by that command, through OnCommand and CreateNewObject,
 * while an inherited or stored one is shown before Open returns. Running, debugging and printing
 * first go through RequireSave. The application painter shares this code, and painterKind tells
 * the two apart.
 */
#include "painters/framework/user_object_painter.h"

#include "kz/devservices/application.h"
#include "kz/painters/reports.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/session.h"
#include "painters/designobjects/design_object.h"
#include "painters/framework/framework_resources.h"
#include "painters/framework/new_user_object.h"
#include "painters/surface/group_save.h"
#include "painters/surface/object_create.h"
#include "painters/surface/surface_resources.h"
#include "support/collections.h"

namespace kz {
namespace {

constexpr tagSheetCreate UserObjectSheet(UINT menu, UINT secondMenu, UINT accelerators, SheetKind kind)
{
    return {.menuId = menu,
            .secondMenuId = secondMenu,
            .acceleratorId = accelerators,
            .backgroundIndex = COLOR_APPWORKSPACE,
            .kind = kind,
            .iconId = painter_res::UserObjectIcon};
}

constexpr tagSheetCreate kVisualSheet = UserObjectSheet(painter_res::VisualUserObjectMenu, menu::VisualShortcuts,
                                                        painter_res::VisualUserObjectKeys, SheetKind::VisualUserObject);
constexpr tagSheetCreate kCustomClassSheet =
    UserObjectSheet(painter_res::CustomClassMenu, menu::Shortcuts, painter_res::NonVisualUserObjectKeys,
                    SheetKind::NonVisualUserObject);
// The two non-visual sheets differ in their main menu alone; shortcuts, keys and sheet kind are
// the same.
constexpr tagSheetCreate kStandardClassSheet =
    UserObjectSheet(painter_res::StandardClassMenu, menu::Shortcuts, painter_res::NonVisualUserObjectKeys,
                    SheetKind::NonVisualUserObject);

// By the "udotype" of a new entry.
constexpr std::pair<std::wstring_view, CreationMode> kNewModes[] = {
    {L"ev", CreationMode::NewExternalVisual},
    {L"sv", CreationMode::NewStandardVisual},
    {L"cnv", CreationMode::NewCustomClass},
    {L"snv", CreationMode::NewStandardClass},
};

// Anything else, "cv" among it, is a custom visual user object.
CreationMode ModeOfNewEntry(const tagLibEntry& entry)
{
    // An argument that does not parse counts as one without keys, so no row matches and the mode
    // is New.
    UrlKeys keys = ParseUrl(OrEmpty(entry.argument)).value_or(UrlKeys());
    for (const auto& [type, mode] : kNewModes) {
        if (EqualsNoCase(keys[L"udotype"], type))
            return mode;
    }
    return CreationMode::New;
}

// The mode in which an object like the stored one would be made; the visual ones are not told apart.
CreationMode ModeOfStoredEntry(tagThis* context, const tagLibEntry& entry)
{
    RuntimeSession* session = context->session;
    // The lookups below run in design mode, and the caller's mode is put back before the end. A
    // return added in between would leave the session in design mode.
    const int previousMode = vm_SessionSetMode(session, kSessionModeDesign);
    const GroupId group = vm_GroupFind(session, entry.library, entry.name, objectkind::UserObject);
    // An object whose group or class is not found keeps the mode New and so gets the visual sheet.
    const ClassHandle type = group == kNoGroup ? kNoClass : vm_ClassFind(session, group, entry.name);
    CreationMode mode = CreationMode::New;
    if (type && KZWS_ClassIsNonVisual(context, type))
        mode = vm_ClassGetType(session, type) == systype::NonVisualObject ? CreationMode::NewCustomClass
                                                                          : CreationMode::NewStandardClass;
    vm_SessionSetMode(session, previousMode);
    return mode;
}

} // namespace

CKZWS_UserObjectPainter::CKZWS_UserObjectPainter(tagThis* owner, PainterKind kind)
    : CKZWS_SharedPainter(owner, kind), m_extraProps(MakeCom<CKZWS_UOExtraProps>(*GetSurface()))
{
    services->Register(service::UserObjectPainter, Identity());
}

HWND CKZWS_UserObjectPainter::Open(int /*painterCommand*/, EntryPtr entry)
{
    if (!entry || !CheckLibraryExists(*entry))
        return nullptr;
    // An entry without a name counts as new whatever its action, so its mode comes from its
    // argument.
    const bool isStored = entry->action != EntryAction::New && entry->name[0];
    m_newMode = isStored ? ModeOfStoredEntry(context, *entry) : ModeOfNewEntry(*entry);
    const bool custom = m_newMode == CreationMode::NewCustomClass;
    // For example, "snv" gives NewStandardClass: custom and visual are both false, so the painter
    // is non-visual and takes the standard class sheet. "ev", "sv" and "cv" all end at the visual
    // sheet.
    const bool visual = !custom && m_newMode != CreationMode::NewStandardClass;
    painterSubKind = visual ? PainterSubKind::Visual : PainterSubKind::NonVisual;
    const HWND sheet = CreateSheet(visual ? kVisualSheet : custom ? kCustomClassSheet : kStandardClassSheet);
    if (!sheet)
        return nullptr;

    // The command for a new object is posted, so it runs from the message loop after Open has
    // handed back the sheet. CreateNewObject may then ask for a class, or close the sheet again.
    const SurfaceSource source{0, entry->name, entry->library};
    // Any other action leaves the sheet empty.
    if (entry->action == EntryAction::New)
        PostMessageW(windows.painter, WM_COMMAND, cmd::NewUserObject, 0);
    else if (entry->action == EntryAction::Inherit)
        ShowObject(CreationMode::Inherit, source);
    else if (entry->action == EntryAction::Open)
        ShowObject(CreationMode::Open, source, entry->argument);
    return sheet;
}

HRESULT CKZWS_UserObjectPainter::Notify(EventCode code, void* data, LONG* answer)
{
    // The extra properties are bound before the base sees the event, and the base still gets it.
    if (code == event::BindExtraProperties)
        m_extraProps->BindIfShown(*static_cast<PropertiesViewRecord*>(data));
    return CKZWS_SharedPainter::Notify(code, data, answer);
}

LRESULT CKZWS_UserObjectPainter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The answer is 0 when nothing is modified or the save succeeded, and 1 when changes stay
    // unsaved.
    if (message == msg::PrepareToRun || message == msg::PrepareToDebug)
        return !RequireSave();
    return AnswerCloseQuestions(message, wParam, lParam);
}

LRESULT CKZWS_UserObjectPainter::OnCommand(CommandId command, HWND control, UINT notification)
{
    // A command can close the sheet, as CreateNewObject does when no class is chosen. This
    // reference keeps the painter alive for the lines after it, which still use its members.
    const ComPtr<IKZWS_Surface> keepAlive(this);
    if (command == cmd::NewUserObject)
        CreateNewObject();
    else if (!document.Main() || !RunFileCommand(command))
        return CKZWS_SharedPainter::OnCommand(command, control, notification);
    // The window may be gone after the command, and then there are no toolbars to reset.
    if (Window())
        ResetToolbars();
    return 0;
}

TextId CKZWS_UserObjectPainter::QuestionCaption() const
{
    return painterKind == PainterKind::Application ? text::KindApplication : text::SaveUserObjectCaption;
}

HRESULT CKZWS_UserObjectPainter::Save(BOOL askName, CommitOutcome* outcome)
{
    const HRESULT result = CKZWS_SharedPainter::Save(askName, outcome);
    // S_OK alone does not mean that the object was written: the outcome must be Saved too.
    if (result == S_OK && *outcome == CommitOutcome::Saved && painterKind == PainterKind::Application)
        dev_ApplicationOpen(context, ObjectName().c_str(), document.Main()->m_pszLibrary.c_str());
    return result;
}

bool CKZWS_UserObjectPainter::RequireSave(const std::wstring* subject)
{
    // Pending edits go in first, because Modified is asked right after and would otherwise miss
    // them.
    FlushPendingEdits();
    if (!document.Modified())
        return true;
    // It starts as a failure, so a Save that returns S_OK without setting it is not taken for a
    // saved object.
    CommitOutcome outcome = CommitOutcome::WriteFailed;
    // Answering No gives false, so the caller stops rather than going on with the older saved
    // state.
    return AskSaveChanges(QuestionCaption(), MB_YESNO, subject) == IDYES && Save(FALSE, &outcome) == S_OK
           && outcome == CommitOutcome::Saved;
}

// Returns false for a command it does not know, which sends it on to the base. The caller makes
// sure that there is a main object.
bool CKZWS_UserObjectPainter::RunFileCommand(CommandId command)
{
    switch (command) {
    case cmd::SaveObject: KZWS_GroupSave(this, false, true); break;
    case cmd::SaveUserObjectAs: KZWS_GroupSave(this, true, true); break;
    case cmd::PrintUserObject:
        // If the save is refused or fails, nothing is printed, but the command still counts as
        // handled.
        if (RequireSave()) {
            const WaitCursor wait;
            // An object u_button is listed as "u_button.sru". The item holds bare pointers, so
            // this string must live until PW_Print returns.
            const std::wstring entry = document.Main()->m_szName + L".sru";
            const PrintListItem item{document.Main()->m_pszLibrary.c_str(), entry.c_str()};
            const PrintList list{&item, 1};
            PW_Print(context, windows.painter, &list, 1);
        }
        break;
    case cmd::UserObjectAttributes:
        // An object of none of these kinds does nothing here, and the command still counts as
        // handled.
        if (document.Main()->HasKind(kind_bit::StandardVisual | kind_bit::Tab | kind_bit::ExternalVisual))
            PostMessageW(windows.painter, WM_COMMAND, cmd::EditScript, 0);
        else if (document.Main()->HasKind(kind_bit::NonVisual))
            PostMessageW(windows.painter, WM_COMMAND, cmd::DeclareInstanceVariables, 0);
        break;
    default: return false;
    }
    return true;
}

void CKZWS_UserObjectPainter::CreateNewObject()
{
    if (!MayClose(*this))
        return;
    // The custom modes skip the dialog and start from systype::UserObject. The standard modes
    // replace it with the class chosen, or with nothing.
    std::optional<TypeId> ancestor = systype::UserObject;
    if (m_newMode == CreationMode::NewStandardVisual || m_newMode == CreationMode::NewStandardClass)
        ancestor = ChooseStandardClass(*this, m_newMode == CreationMode::NewStandardVisual);
    // When no class was chosen, a sheet that already shows an object keeps it, and an empty one is
    // closed.
    if (ancestor)
        ShowObject(m_newMode, {*ancestor, {}, {}});
    else if (!document.Main())
        windows.CloseSheet();
}

} // namespace kz
