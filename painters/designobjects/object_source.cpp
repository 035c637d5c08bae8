/*
 * Produces the source text of windows, user objects, tabs, pages and the MDI client area. Create
 * events of the painted window or user object are returned as text, whereas members and properties
 * are appended to the caller's type block. The events of pages and tabs are stored in the runtime
 * class as separate source blocks. A recurring rule is that only an object's own children are
 * declared, created and destroyed here, because the ancestor's source covers the inherited ones.
 */
#include "painters/designobjects/object_source.h"

#include "kz/runtime/classes.h"
#include "painters/designobjects/resources.h"
#include "painters/surface/control_list.h"
#include "painters/surface/nvo_list.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/source_text.h"
#include "painters/surface/source_writer.h"

namespace kz {
namespace {

constexpr wchar_t kMenuVariable[] = L"this.MenuID";

ObjectList ChildrenOf(const SurfaceContext& surface, const CDS_Object& container)
{
    const CKZWS_ChildIterator children(surface, &container);
    return {children.begin(), children.end()};
}

// Drops the children that come from the ancestor. Declaring or creating them again would repeat
// what the ancestor's source does.
ObjectList OwnChildrenOf(const SurfaceContext& surface, const CDS_Object& container)
{
    ObjectList children = ChildrenOf(surface, container);
    std::erase_if(children, [](const CDS_Object* child) { return IsInherited(*child); });
    return children;
}

// For a line that names the object twice, or once.
void AppendForEach(std::wstring& out, TextId format, const ObjectList& objects)
{
    for (const CDS_Object* object : objects)
        AppendLine(out, format, object->m_szName, object->m_szName);
}

// Writes the whole array as one statement. Controls a and b give the opening line, a, the
// separator, b, the closing line. The closing line is tied to the last element, so an empty list
// would leave the statement open; callers check for that first.
void AppendControlArray(std::wstring& out, const ObjectList& controls)
{
    AppendLine(out, text::SourceControlsOpen);
    for (const CDS_Object* control : controls) {
        AppendLine(out, text::SourceControlsItem, control->m_szName);
        AppendLine(out, control == controls.back() ? text::SourceControlsClose : text::SourceControlsNext);
    }
}

// Extends the array that the ancestor's create event fills, so the call to that event has to come
// before the count and the added items. Items are numbered from 1: the first own control gets 1,
// the second 2.
void AppendToInheritedArray(std::wstring& out, const ObjectList& controls)
{
    AppendLine(out, text::SourceCurrentIndex);
    AppendLine(out, text::SourceCallSuperCreate);
    AppendLine(out, text::SourceControlsCount);
    for (int number = 1; const CDS_Object* control : controls)
        AppendLine(out, text::SourceControlsAppend, number++, control->m_szName);
}

// Stores the two events of a page or a tab; an empty body clears its event.
void StoreEvents(SurfaceContext& surface, const CDS_Object& container, const std::wstring& create,
                 const std::wstring& destroy)
{
    // Both events depend on the create text alone. An inherited page without controls of its own
    // has a destroy body with the ancestor call but an empty create body, so both of its events
    // are cleared.
    const auto event = [&](TextId header, const std::wstring& body) {
        return create.empty() ? std::wstring()
                              : FormatText(header, container.m_szName) + body + LoadText(text::SourceEndOn);
    };
    StoreSource(surface, container.m_hClass, SourceBlock::CreateEvent, event(text::SourceOnCreate, create));
    StoreSource(surface, container.m_hClass, SourceBlock::DestroyEvent, event(text::SourceOnDestroy, destroy));
}

std::wstring DestroyLines(const ObjectList& members, bool callsAncestor)
{
    std::wstring lines = callsAncestor ? LoadText(text::SourceCallSuperDestroy) : L"";
    AppendForEach(lines, text::SourceDestroyMember, members);
    return lines;
}

// Writes nothing when the window has no menu or uses its ancestor's, compared without case. With
// m_a inherited and m_b set, the inherited menu is destroyed and m_b created; without an inherited
// menu only the creation is written.
void AppendMenuLines(std::wstring& out, const CDS_Object& window)
{
    const std::wstring& menu = window.m_szMenuName;
    const CDS_Object* ancestor = window.HasKind(kind_bit::Descendant) ? window.m_pAncestorObject : nullptr;
    const std::wstring inheritedMenu = ancestor ? ancestor->m_szMenuName : L"";
    if (menu.empty() || EqualsNoCase(menu, inheritedMenu))
        return;
    if (!inheritedMenu.empty())
        AppendLine(out, text::SourceDestroyIfValid, kMenuVariable, kMenuVariable);
    AppendLine(out, text::SourceCreateMenu, menu, menu);
}

} // namespace

std::wstring CDS_WindowWriteCreateEvent(SurfaceContext& surface)
{
    const CDS_Object& window = *surface.document.Main();
    const bool descendant = window.HasKind(kind_bit::Descendant);
    std::wstring out = FormatText(text::SourceOnCreate, window.m_szName);
    if (descendant) {
        // The painted window may be among the controls itself and must not count as a new one. A
        // descendant that adds nothing needs no index line.
        const auto isNew = [&](const CDS_Object* object) { return object != &window && !IsInherited(*object); };
        if (std::ranges::any_of(surface.document.Controls(), isNew) || DeclaresMdiClient(surface))
            AppendLine(out, text::SourceCurrentIndex);
        AppendLine(out, text::SourceCallSuperCreate);
    }
    // Follows the ancestor call, since the inherited menu has to exist before these lines can
    // replace it.
    AppendMenuLines(out, window);
    KZWS_WriteCreateEvent(surface, window, out, descendant);
    return out;
}

std::wstring CDS_UserObjectWriteCreateEvent(SurfaceContext& surface)
{
    const CDS_Object& userObject = *surface.document.Main();
    const bool descendant = userObject.HasKind(kind_bit::Descendant);
    std::wstring out = FormatText(text::SourceOnCreate, userObject.m_szName);
    if (descendant) {
        AppendLine(out, text::SourceCurrentIndex);
        AppendLine(out, text::SourceCallSuperCreate);
    }
    // An external visual object gets no control lines, so its event is closed at once. For the
    // others the rest of the event is left to KZWS_WriteCreateEvent.
    if (userObject.HasKind(kind_bit::ExternalVisual))
        AppendLine(out, text::SourceEndOn);
    else
        KZWS_WriteCreateEvent(surface, userObject, out, descendant);
    return out;
}

void CDS_WindowWriteProperties(SurfaceContext&, CDS_Object& window, std::wstring& out)
{
    KZWS_WriteInitialValue(out, *window.m_pType.Get());
}

void CDS_UserObjectWriteProperties(SurfaceContext& surface, CDS_Object& userObject, std::wstring& out)
{
    CDS_WindowWriteProperties(surface, userObject, out);
}

void CDS_UserObjectWriteControlCreate(SurfaceContext& surface, CDS_Object& page, std::wstring& out)
{
    if (!page.HasState(state_bit::DeclaredPage))
        return;
    const ObjectList controls = OwnChildrenOf(surface, page);
    AppendForEach(out, text::SourceMember, controls);
    std::wstring create;
    AppendForEach(create, text::SourceCreateMember, controls);
    // An inherited page adds to the array it already has, while a new page writes a complete one.
    // Without own controls the create text stays empty, which makes StoreEvents clear both events.
    if (!controls.empty())
        IsInherited(page) ? AppendToInheritedArray(create, controls) : AppendControlArray(create, controls);
    StoreEvents(surface, page, create, DestroyLines(controls, IsInherited(page)));
    KZWS_WriteChildTypes(surface, page);
}

void CDS_TabWriteCreateEvent(SurfaceContext& surface, CDS_Object& tab, std::wstring& out)
{
    // A tab with a counterpart skips its own members and events; only the type blocks of its
    // children are written.
    if (!tab.HasState(state_bit::HasCounterpart)) {
        const ObjectList pages = ChildrenOf(surface, tab);
        const ObjectList ownPages = OwnChildrenOf(surface, tab);
        const bool inherited = IsInherited(tab) || tab.HasKind(kind_bit::Descendant);
        AppendForEach(out, text::SourceMember, ownPages);
        std::wstring create;
        std::wstring destroy = DestroyLines(ownPages, inherited);
        AppendForEach(create, text::SourceCreateMember, ownPages);
        // These lines have to be added before the test below, because they can make the create
        // text non-empty and so call for the ancestor's event.
        if (tab.IsPaintedObject()) {
            NonVisualObjects(surface).WriteCreateLines(create);
            NonVisualObjects(surface).WriteDestroyLines(destroy);
        }
        if (inherited && !(pages.empty() && create.empty()))
            AppendLine(create, text::SourceCallSuperCreate);
        // Lists all pages, inherited ones included, though only own pages were created above. The
        // array is written whole after the ancestor call, so a tab with two inherited pages and
        // one new page lists three.
        if (!pages.empty())
            AppendControlArray(create, pages);
        StoreEvents(surface, tab, create, destroy);
    }
    KZWS_WriteChildTypes(surface, tab);
}

void CDS_MenuWriteTypeDeclaration(SurfaceContext& surface)
{
    const CDS_Object& window = *surface.document.Main();
    RuntimeSession* session = window.m_pSession;
    // An existing client class is reused, so writing the source again does not add a second one
    // under the window.
    ClassHandle client = vm_ClassFind(session, window.m_groupId, kMdiClientName);
    if (!client)
        client = vm_ClassCreate(session, window.m_groupId, kMdiClientName, systype::MdiClient, window.m_hClass.index);

    std::wstring out = FormatText(text::SourceType, kMdiClientName,
                                  vm_ClassGetName(session, SystemClassHandle(systype::MdiClient)), window.m_szName);
    // A client that keeps its own colour declares none. Any other colour is written, a system colour too: the
    // client's own is none of them, so the window would open again with the client's colour.
    if (window.m_mdiColor != color::AppWorkspace)
        KZWS_WritePropLong({out, text::SourceLongBackColor, {}, true}, window.m_mdiColor);
    AppendLine(out, text::SourceEndType);
    StoreSource(surface, client, SourceBlock::Declaration, out);
    // The client has no create event of its own; the empty text clears what the block may hold.
    StoreSource(surface, client, SourceBlock::CreateEvent, {});
}

} // namespace kz
