/*
 * Builds the source text of the painted object and passes it to the runtime one block at a time
 * through StoreSource, which also copies each block to an optional trace file.
 * KZWS_WriteObjectSource drives the run: the main object's forward, declaration and event blocks
 * come first, then the MDI client's type, the types of the child controls and those of the
 * non-visual objects. OwnControlNames feeds the member, create and destroy lines alike, so the
 * three agree on which controls the object owns. The state of a run, such as the trace handle and
 * the OLE counters, sits in SurfaceContext and is set before the first block is written.
 */
#include "painters/surface/source_writer.h"

#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "painters/application/application_source.h"
#include "painters/designobjects/graph.h"
#include "painters/designobjects/object_source.h"
#include "painters/surface/control_list.h"
#include "painters/surface/nvo_list.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/options.h"
#include "painters/surface/runtime_owners.h"
#include "painters/surface/source_text.h"
#include "support/profile.h"

namespace kz {
namespace {

// Stricter than IsDeclaredHere alone: an inherited control can still be declared here, and then it
// gets a type block but no forward line.
bool IsOwn(const CDS_Object& control)
{
    return IsDeclaredHere(control) && !IsInherited(control);
}

// A user object that is one control.
bool IsStandardVisual(const SurfaceContext& surface)
{
    return PaintedObjectIs(surface, kind_bit::StandardVisual | kind_bit::Tab);
}

// The members that a window or user object declares, creates and destroys for its controls.
std::vector<std::wstring> OwnControlNames(const SurfaceContext& surface, const CDS_Object& container)
{
    // The order of this list is the order of creation and of the entries in the control array. The
    // MDI client comes first, and only for the painted object itself, so a tab or other nested
    // container never lists it. Tab pages are left out here.
    std::vector<std::wstring> names;
    if (&container == surface.document.Main() && DeclaresMdiClient(surface))
        names.emplace_back(kMdiClientName);
    for (const CDS_Object* child : CKZWS_ChildIterator(surface, &container)) {
        if (!IsInherited(*child) && !IsTabPage(*child))
            names.push_back(child->m_szName);
    }
    return names;
}

std::wstring SystemClassName(const SurfaceContext& surface, TypeId type)
{
    return OrEmpty(vm_ClassGetName(SessionOf(surface), SystemClassHandle(type)));
}

// The control must have a parent, because its name closes the line. This holds for children met in
// the walk, not for the painted object.
void AppendTypeLine(std::wstring& out, TextId format, const CDS_Object& control)
{
    AppendLine(out, format, control.m_szName, control.m_szAncestorName, control.m_pParent->m_szName);
}

// A tab or a page is named twice: empty before its children, and with its members after them.
void KZWS_WriteNestedForwardDecls(const SurfaceContext& surface, const CDS_Object& control, std::wstring& out)
{
    // An own tab T with an own page P that holds a button B gives: forward T, forward P, forward
    // B, the type block of P with member B, then the type block of T with member P. Inner blocks
    // are complete before the outer one names them.
    if (IsOwn(control))
        AppendTypeLine(out, text::SourceForwardType, control);
    // An inherited tab that is declared here writes no line of its own but is still walked, since
    // a page or control added to it in this object needs its forward line.
    if (!IsDeclaredHere(control) || !(IsTab(control) || IsTabPage(control)))
        return;

    const CKZWS_ChildIterator children(surface, &control);
    for (const CDS_Object* child : children)
        KZWS_WriteNestedForwardDecls(surface, *child, out);
    if (!IsOwn(control))
        return;

    AppendTypeLine(out, text::SourceType, control);
    for (const CDS_Object* child : children) {
        if (IsDeclaredHere(*child))
            AppendLine(out, text::SourceMember, child->m_szName, child->m_szName);
    }
    AppendLine(out, text::SourceEndType);
}

// The painted type opens the block, followed by the MDI client, the controls, the structures of
// the object's group and the non-visual objects. For an application the global declarations close
// it.
std::wstring KZWS_WriteForwardDecls(SurfaceContext& surface)
{
    RuntimeSession* session = SessionOf(surface);
    const CDS_Object& painted = *surface.document.Main();
    std::wstring out = FormatText(text::SourceForwardGlobalType, painted.m_szName, painted.m_szAncestorName);
    if (DeclaresMdiClient(surface)) {
        AppendLine(out, text::SourceForwardType, kMdiClientName, SystemClassName(surface, systype::MdiClient),
                   painted.m_szName);
    }
    for (const CDS_Object* child : CKZWS_ChildIterator(surface, &painted))
        KZWS_WriteNestedForwardDecls(surface, *child, out);

    for (const NamedClass& structure : TakeList(session, [&](int* count) {
             return vm_GroupListClasses(session, painted.m_groupId, systype::Structure, count);
         })) {
        AppendLine(out, text::SourceForwardType, structure.name, SystemClassName(surface, systype::Structure),
                   painted.m_szName);
    }
    NonVisualObjects(surface).WriteForwardDecls(out, painted.m_szName);
    return IsApplication(surface) ? out + KZWS_AppWriteGlobals(surface) : out;
}

// Shared by child controls and by a painted object that is a single control. The OLE key is
// assigned before the initial values are written. The graph writer is not given the text, so it
// adds nothing to this declaration.
void KZWS_WriteControlDeclBody(SurfaceContext& surface, CDS_Object& control, std::wstring& out)
{
    if (IsOleControl(control))
        CDS_OLEAssignBinaryKey(surface, control);
    KZWS_WriteInitialValue(out, *control.m_pType.Get());
    if (control.m_typeId == systype::UserObject)
        CDS_UserObjectWriteControlCreate(surface, control, out);
    else if (IsTab(control))
        CDS_TabWriteCreateEvent(surface, control, out);
    else if (control.m_typeId == systype::Graph)
        CDS_GraphWriteCreateEvent(surface, control);
}

// Four cases, tested in this order: applications and non-visual classes have only initial values,
// a single control is written like a placed one, and composed user objects and windows have
// writers of their own.
void WriteMainProperties(SurfaceContext& surface, std::wstring& out)
{
    CDS_Object& painted = *surface.document.Main();
    if (IsApplication(surface) || painted.HasKind(kind_bit::NonVisual)) {
        KZWS_WriteInitialValue(out, *painted.m_pType.Get());
    } else if (IsStandardVisual(surface)) {
        // A tab's pages are written here and again with the child types; only then are their OLE controls counted.
        const ScopedValue suppressed(surface.suppressBinaryKeys, IsTab(painted));
        KZWS_WriteControlDeclBody(surface, painted, out);
    } else if (surface.painterKind == PainterKind::UserObject) {
        CDS_UserObjectWriteProperties(surface, painted, out);
    } else {
        CDS_WindowWriteProperties(surface, painted, out);
    }
}

std::wstring KZWS_WriteMainTypeDecl(SurfaceContext& surface)
{
    CDS_Object& painted = *surface.document.Main();
    // A descendant of an auto-instantiated class has the first flag without the second. It then
    // gets the plain header, yet still no global variable below, because that test looks at the
    // first flag alone.
    const bool declaresAuto = painted.m_autoInstantiate && painted.m_ownsAutoInstantiate;
    std::wstring out = FormatText(declaresAuto ? text::SourceGlobalAutoType : text::SourceGlobalType, painted.m_szName,
                                  painted.m_szAncestorName);
    // Has to run while the text holds nothing but the header line, because the descriptors go at
    // its end.
    AddDescriptorsToHeader(out, *painted.m_pType.Get());
    WriteMainProperties(surface, out);
    WriteUserEvents(out, SessionOf(surface), painted.m_hClass);

    // The member lines use the name twice, as type and as variable, since each control's type
    // bears the control's name.
    for (const std::wstring& member : OwnControlNames(surface, painted))
        AppendLine(out, text::SourceMember, member, member);
    NonVisualObjects(surface).WriteInstanceDecls(out);
    AppendLine(out, text::SourceEndType);
    if (!painted.m_autoInstantiate)
        AppendLine(out, text::SourceGlobalVariable, painted.m_szName, painted.m_szName);
    return out;
}

// Applications, windows and composed user objects have their own writers. What remains is a
// non-visual class or a single control; neither has child controls to create, so the lines come
// from the non-visual objects alone.
std::wstring MainCreateEvent(SurfaceContext& surface)
{
    const CDS_Object& painted = *surface.document.Main();
    const bool descendant = painted.HasKind(kind_bit::Descendant);
    if (IsApplication(surface))
        return KZWS_AppWriteCreateEvent(surface);
    if (!painted.HasKind(kind_bit::NonVisual) && !IsStandardVisual(surface)) {
        return surface.painterKind == PainterKind::UserObject ? CDS_UserObjectWriteCreateEvent(surface)
                                                              : CDS_WindowWriteCreateEvent(surface);
    }

    std::wstring lines;
    NonVisualObjects(surface).WriteCreateLines(lines);
    // Only a class that is not a descendant triggers the constructor; its descendants reach that
    // trigger through it.
    if (painted.HasKind(kind_bit::NonVisual))
        return NonVisualCreateEvent(painted.m_szName, lines, !descendant);
    return FormatText(text::SourceOnCreate, painted.m_szName)
           + (descendant ? LoadText(text::SourceCallSuperCreate) : L"") + lines + LoadText(text::SourceEndOn);
}

// Counterpart of MainCreateEvent, but windows and composed user objects are handled here too. The
// menu goes first, then the controls, then the non-visual objects, and in a visual descendant the
// call to the ancestor stands before them all.
std::wstring KZWS_WriteDestroyEvent(SurfaceContext& surface)
{
    const CDS_Object& painted = *surface.document.Main();
    const bool descendant = painted.HasKind(kind_bit::Descendant);
    if (IsApplication(surface))
        return KZWS_AppWriteDestroyEvent(surface);

    std::wstring lines;
    if (!painted.m_szMenuName.empty())
        AppendLine(lines, text::SourceDestroyIfValid, L"MenuID", L"MenuID");
    for (const std::wstring& member : OwnControlNames(surface, painted))
        AppendLine(lines, text::SourceDestroyMember, member);
    NonVisualObjects(surface).WriteDestroyLines(lines);

    if (painted.HasKind(kind_bit::NonVisual))
        return NonVisualDestroyEvent(painted.m_szName, lines, !descendant);
    return FormatText(text::SourceOnDestroy, painted.m_szName)
           + (descendant ? LoadText(text::SourceCallSuperDestroy) : L"") + lines + LoadText(text::SourceEndOn);
}

// The forward block is stored before the declaration, and both before the events.
void KZWS_WriteMainScripts(SurfaceContext& surface)
{
    const ClassHandle handle = surface.document.Main()->m_hClass;
    StoreSource(surface, handle, SourceBlock::Forward, KZWS_WriteForwardDecls(surface));
    StoreSource(surface, handle, SourceBlock::Declaration, KZWS_WriteMainTypeDecl(surface));
    // A tab or a graph has stored its own events along with its declaration.
    if (IsTab(*surface.document.Main()) || surface.document.Main()->m_typeId == systype::Graph)
        return;
    StoreSource(surface, handle, SourceBlock::CreateEvent, MainCreateEvent(surface));
    StoreSource(surface, handle, SourceBlock::DestroyEvent, KZWS_WriteDestroyEvent(surface));
}

void WriteControlType(SurfaceContext& surface, CDS_Object& control)
{
    std::wstring out;
    // An inherited control is described through the painted object's ancestor, not through its own
    // ancestor name. For a control cb_1 in a window w_b derived from w_a, the line receives cb_1,
    // w_a, cb_1 and the name of the parent.
    if (IsInherited(control)) {
        AppendLine(out, text::SourceInheritedType, control.m_szName, surface.document.Main()->m_szAncestorName,
                   control.m_szName, control.m_pParent->m_szName);
    } else {
        AppendTypeLine(out, text::SourceType, control);
    }
    WriteUserEvents(out, SessionOf(surface), control.m_hClass);
    KZWS_WriteControlDeclBody(surface, control, out);
    AppendLine(out, text::SourceEndType);
    StoreSource(surface, control.m_hClass, SourceBlock::Declaration, out);

    // The create part of a user object is written with the declaration body above, so only its
    // destroy event remains. That event does nothing but call the ancestor's, and it is stored as
    // a separate block of the same class.
    const bool isPlacedCustomObject = control.m_typeId == systype::UserObject && !IsInherited(control)
                                      && !control.HasState(state_bit::External | state_bit::TabPage);
    if (isPlacedCustomObject) {
        StoreSource(surface, control.m_hClass, SourceBlock::DestroyEvent,
                    FormatText(text::SourceOnDestroy, control.m_szName)
                        + FormatText(text::SourceCallAncestorDestroy, control.m_szAncestorName)
                        + LoadText(text::SourceEndOn));
    }
}

} // namespace

bool DeclaresMdiClient(const SurfaceContext& surface)
{
    if (!PaintedObjectIs(surface, kind_bit::AnyMdiFrame))
        return false;
    // A frame whose group has no client class yet counts as declaring one, so the first source of
    // a new frame already contains it. Only a client found and marked as inherited gives false.
    const ClassHandle client = vm_ClassFind(SessionOf(surface), surface.document.Main()->m_groupId, kMdiClientName);
    return !client || !vm_ClassIsInherited(SessionOf(surface), client);
}

UniqueHandle OpenSourceTraceFile(const wchar_t* section)
{
    const std::wstring path = ReadProfileText(section, L"debug");
    if (path.empty())
        return nullptr;
    // An existing file is emptied, so it keeps just the latest run. Others may read it while it is
    // being written.
    return AdoptFile(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr));
}

void KZWS_WriteObjectSource(SurfaceContext& surface)
{
    // The file must be declared before the scoped value: locals are destroyed in reverse order, so
    // the surface drops the handle before the file is closed. Without a file the surface holds
    // INVALID_HANDLE_VALUE, which StoreSource tests for.
    const UniqueHandle trace = OpenSourceTraceFile(kPainterSection);
    const ScopedValue tracing(surface.sourceTraceFile, trace ? trace.get() : INVALID_HANDLE_VALUE);
    // Both are reset before any writer runs, so that a second run does not continue from the
    // values of the first.
    surface.document.Main()->m_binaryIndex = 0;
    surface.document.Main()->m_hasOleData = false;

    KZWS_WriteMainScripts(surface);
    if (DeclaresMdiClient(surface))
        CDS_MenuWriteTypeDeclaration(surface);
    KZWS_WriteChildTypes(surface, *surface.document.Main());
    NonVisualObjects(surface).WriteTypes(surface.document.Main()->m_szName);
}

// The caller has already written the opening of the event. For controls a and b, a class without
// an ancestor of its own gets the array opening, a, a separator, b and the closing. A descendant
// gets a line for the inherited count, then a with offset 1 and b with offset 2.
void KZWS_WriteCreateEvent(SurfaceContext& surface, const CDS_Object& container, std::wstring& out, bool descendant)
{
    const std::vector<std::wstring> controls = OwnControlNames(surface, container);
    for (const std::wstring& control : controls)
        AppendLine(out, text::SourceCreateMember, control, control);
    NonVisualObjects(surface).WriteCreateLines(out);

    // Without controls no array line is written at all, but the end line below still is.
    if (!controls.empty())
        AppendLine(out, descendant ? text::SourceControlsCount : text::SourceControlsOpen);
    for (size_t i = 0; i < controls.size(); ++i) {
        if (descendant) {
            AppendLine(out, text::SourceControlsAppend, static_cast<int>(i + 1), controls[i]);
        } else {
            AppendLine(out, text::SourceControlsItem, controls[i]);
            AppendLine(out, i + 1 < controls.size() ? text::SourceControlsNext : text::SourceControlsClose);
        }
    }
    AppendLine(out, text::SourceEndOn);
}

// Goes one level deep. Inherited controls are included as long as they are declared here.
void KZWS_WriteChildTypes(SurfaceContext& surface, const CDS_Object& container)
{
    for (CDS_Object* child : CKZWS_ChildIterator(surface, &container)) {
        if (IsDeclaredHere(*child))
            WriteControlType(surface, *child);
    }
}

void StoreSource(SurfaceContext& surface, ClassHandle handle, SourceBlock block, const std::wstring& source)
{
    if (surface.sourceTraceFile != INVALID_HANDLE_VALUE) {
        // The extra blank lines separate the blocks in a menu's trace only; the runtime receives
        // the text without them.
        const std::wstring traced = surface.painterKind == PainterKind::Menu ? source + L"\r\n\r\n\r\n" : source;
        DWORD written = 0;
        // The length is in bytes, so the file holds raw UTF-16 text without a byte order mark.
        WriteFile(surface.sourceTraceFile, traced.data(), static_cast<DWORD>(traced.size() * sizeof(wchar_t)), &written,
                  nullptr);
    }

    RuntimeSession* session = SessionOf(surface);
    const wchar_t* text = source.empty() ? nullptr : source.c_str();
    switch (block) {
    // The forward block belongs to the group as a whole, the other three to the single class.
    case SourceBlock::Forward: return vm_GroupSetScriptSource(session, handle.group, text);
    case SourceBlock::Declaration: return vm_GroupSetSource(session, handle, text);
    case SourceBlock::CreateEvent: return vm_ClassSetCreateSource(session, handle, text);
    case SourceBlock::DestroyEvent: return vm_ClassSetDestroySource(session, handle, text);
    }
}

} // namespace kz
