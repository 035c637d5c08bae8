#include "painters/surface/ravelin_commands.h"

#include "kz/painters/commands.h"
#include "kz/ravelin/control.h"
#include "kz/runtime/commands.h"
#include "kz/runtime/session.h"
#include "kz/runtime/system_types.h"
#include "kz/shell/context.h"
#include "kz/shell/entry.h"
#include "kz/shell/messages.h"
#include "kz/shell/sheets.h"
#include "painters/designobjects/design_object.h"
#include "painters/surface/captions.h"
#include "painters/surface/surface_resources.h"
#include "support/handles.h"
#include "support/library.h"
#include "support/text.h"

namespace kz {
namespace {

std::wstring DataObjectOf(const CDS_Object& object)
{
    if (!object.m_pRecord || (object.m_typeId != systype::Ravelin && object.m_typeId != systype::DataStore))
        return {};
    return object.m_pRecord->Block<RavelinBlock>().dataObject.c_str();
}

} // namespace

void KZWS_SurfaceModifyRVObject(SurfaceContext& surface)
{
    CDS_Object* control = surface.selection.Current();
    if (!control && surface.selection.Count() == 1)
        control = surface.selection.First();
    const std::wstring name = control ? DataObjectOf(*control) : L"";
    if (name.empty())
        return;
    std::wstring holder;
    int count = 0;
    const wchar_t** libraries = vm_LibListGet(surface.context->session, &count);
    for (int index = 0; libraries && index < count && holder.empty(); ++index) {
        const Library library(libraries[index], LibMode::Read);
        if (library && library.Has(name + L".srd"))
            holder = libraries[index];
    }
    // The painter is asked even when no library holds the entry: it starts the object afresh. The painter library
    // says itself where the object is edited.
    tagLibEntry* entry = KZ_EntryCreate(surface.context, cmd::RavelinPainter, EntryAction::Open, holder.c_str(),
                                        (name + L".srd").c_str());
    const WaitCursor waiting;
    KZ_SysPainterCmd(surface.context, cmd::RavelinPainter, 0, entry);
}

void KZWS_SurfaceNoteRVObjectSaved(SurfaceContext& surface)
{
    const tagLibEntry* saved = surface.context->lastEntry;
    if (!saved || saved->painterCommand != cmd::RavelinPainter)
        return;
    std::wstring name = saved->name;
    if (const size_t dot = name.rfind(L'.'); dot != name.npos)
        name.erase(dot);
    surface.savedRavelinObject = name;
    PostMessageW(surface.windows.painter, WM_COMMAND, cmd::ReloadRavelinControls, 0);
}

void KZWS_SurfaceReloadRVControls(SurfaceContext& surface)
{
    const std::wstring name = std::exchange(surface.savedRavelinObject, {});
    if (name.empty())
        return;
    ObjectList showing;
    for (CDS_Object* object : surface.document.Controls()) {
        if (EqualsNoCase(DataObjectOf(*object), name))
            showing.push_back(object);
    }
    for (CDS_Object* object : showing) {
        // A control loads its object when the name changes; setting the same name again would change nothing.
        object->m_pRecord->Block<RavelinBlock>().dataObject = L"";
        const ControlSettings emptied = *object->m_pRecord;
        object->m_pRecord->Block<RavelinBlock>().dataObject = name.c_str();
        object->ApplyStyle(emptied);
    }
}

void KZWS_AnnounceRVObjectSaved(tagThis* context, const std::wstring& library, const std::wstring& name)
{
    tagLibEntry entry{.action = EntryAction::Open, .painterCommand = cmd::RavelinPainter};
    CopyText(entry.name, name + L".srd");
    CopyText(entry.library, library);
    const ScopedValue last(context->lastEntry, &entry);
    KZ_SheetQuery(context, msg::RecentChanged, recent::Saved);
}

void KZWS_KeepDesignRows(HWND control, LRESULT rows)
{
    for (LRESULT shown = SendMessageW(control, rvm::GetRowCount, 0, 0); shown < rows; ++shown) {
        if (SendMessageW(control, rvm::InsertRow, 0, 0) <= 0)
            break;
    }
    for (HWND child = GetWindow(control, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        EnableWindow(child, FALSE);
}

} // namespace kz
