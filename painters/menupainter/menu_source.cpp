/*
 * Turns the item tree of a menu into source text and stores it with the runtime block by block,
 * under the class of the item that a block belongs to. One forward block for the whole menu is
 * kept with the root; after it each item of the subtree gets a declaration, a create event and a
 * destroy event. If the document has a main object, the types of its children are written last.
 * The writer only reads the document, but it depends on two values that are set on the surface for
 * as long as it runs: the trace file and the main object's name.
 */
#include "painters/menupainter/menu_source.h"

#include <optional>

#include "kz/runtime/classes.h"
#include "painters/designobjects/design_object.h"
#include "painters/designobjects/resources.h"
#include "painters/menupainter/menu_document.h"
#include "painters/surface/source_text.h"
#include "painters/surface/source_writer.h"

namespace kz {
namespace {

// Lives for one call of WriteMenuSource. It holds references to the document and the menu name, so
// both must outlive it.
class MenuSourceWriter {
public:
    MenuSourceWriter(const CKZWS_MenuDocument& document, const std::wstring& menuName)
        : m_document(document), m_menuName(menuName), m_ancestorName(document.AncestorName())
    {
    }

    // The forward block is collected in one string over the whole recursion and stored once; the
    // other blocks are stored item by item.
    void Write() const
    {
        std::wstring forward;
        WriteDeclarations(*m_document.Root(), forward);
        Store(*m_document.Root(), SourceBlock::Forward, forward);
        for (const CKZWS_MenuItemInfo* item : m_document.Root()->Subtree())
            WriteTypes(*item);
        if (m_document.Surface().document.Main())
            KZWS_WriteChildTypes(m_document.Surface(), *m_document.Surface().document.Main());
    }

private:
    // The root goes by the name that the menu is being saved as, which may differ from its own
    // Name(). Use this wherever an item may be the root, also as a parent.
    const std::wstring& NameOf(const CKZWS_MenuItemInfo& item) const
    {
        return item.IsRoot() ? m_menuName : item.Name();
    }

    // The first line of a type, in one of three forms. The root must be dealt with first, because
    // the other two dereference the parent.
    std::wstring Header(const CKZWS_MenuItemInfo& item) const
    {
        if (item.IsRoot())
            return FormatText(text::SourceGlobalType, m_menuName, m_ancestorName);
        const std::wstring& parent = NameOf(*item.Parent());
        // An inherited item is declared again within this menu, so its line also names the
        // ancestor menu that it comes from.
        if (item.IsInherited())
            return FormatText(text::SourceInheritedType, item.Name(), m_ancestorName, AncestorOf(item), parent);
        // A cascade is written as a menucascade, whatever the ancestor of its class is called.
        return FormatText(text::SourceType, item.Name(), item.IsCascade() ? L"menucascade" : AncestorOf(item), parent);
    }

    // The name of the class above the item's own, as the runtime knows it; empty when the runtime
    // gives none.
    std::wstring AncestorOf(const CKZWS_MenuItemInfo& item) const
    {
        RuntimeSession* session = m_document.Session();
        return OrEmpty(vm_ClassGetName(session, vm_ClassGetAncestor(session, item.Class())));
    }

    // A line for each child that is not inherited; the format may take the name twice.
    static std::wstring OwnChildLines(const CKZWS_MenuItemInfo& item, const std::wstring& format)
    {
        // Stays empty when there is no child of the menu's own, which WriteDeclarations takes as
        // the sign to leave out the second declaration.
        std::wstring lines;
        for (const auto& child : item.SourceOrder()) {
            if (!child->IsInherited())
                lines += Format(format, child->Name(), child->Name());
        }
        return lines;
    }

    // The controls of the toolbars that this menu declares; those of an ancestor menu are only written as types.
    std::vector<const CDS_Object*> OwnControls() const
    {
        std::vector<const CDS_Object*> controls;
        for (const auto& item : m_document.ControlItems()) {
            if (!item->IsInherited())
                controls.push_back(item->Control());
        }
        return controls;
    }

    std::wstring OwnControlLines(const std::wstring& format) const
    {
        std::wstring lines;
        for (const CDS_Object* control : OwnControls())
            lines += Format(format, control->m_szName, control->m_szName);
        return lines;
    }

    // An item with children is named twice: empty before them, and with its members after them.
    void WriteDeclarations(const CKZWS_MenuItemInfo& item, std::wstring& out) const
    {
        // The root is always named, even in a menu that has an ancestor. For a root with an own
        // item m_a that has an own child m_b, the order is: root, m_a and m_b empty, then m_a with
        // its member m_b, then the root with its member m_a.
        if (item.IsRoot() || !item.IsInherited())
            out += Header(item) + m_endType;
        if (item.IsRoot()) {
            for (const CDS_Object* control : OwnControls())
                AppendLine(out, text::SourceForwardType, control->m_szName, control->m_szAncestorName, m_menuName);
        }
        // Inherited items are entered too, since children of this menu's own may hang below them.
        for (const auto& child : item.SourceOrder())
            WriteDeclarations(*child.Get(), out);
        if (const std::wstring members = OwnChildLines(item, m_member); !members.empty())
            out += Header(item) + members + m_endType;
    }

    void WriteTypes(const CKZWS_MenuItemInfo& item) const
    {
        const std::wstring& itemName = NameOf(item);
        std::wstring declaration = Header(item);
        // Works on the header alone, so it has to come before the member lines are added.
        AddDescriptorsToHeader(declaration, item.Type());
        declaration += OwnChildLines(item, m_member);
        // Controls belong to the menu as a whole and are therefore members of the root only.
        if (item.IsRoot())
            declaration += OwnControlLines(m_member);
        WriteUserEvents(declaration, m_document.Session(), item.Class());
        declaration += m_endType;
        if (item.IsRoot())
            AppendLine(declaration, text::SourceGlobalVariable, itemName, itemName);
        Store(item, SourceBlock::Declaration, declaration);

        // A descendant adds its controls to those of the ancestor.
        const bool appendsControls = item.IsRoot() && m_document.IsInherited() && !OwnControls().empty();
        std::wstring create = FormatText(text::SourceOnCreate, itemName);
        if (appendsControls)
            AppendLine(create, text::SourceCurrentIndex);
        // Here `this` is the menu, so its global variable is set before the ancestor's create
        // event is called.
        if (item.IsRoot())
            create += itemName + L"=this\r\n";
        AppendLine(create, text::SourceCallSuperCreate);
        KZWS_WriteInitialValue(create, item.Type(), ValueLines::Assignments);
        create += OwnChildLines(item, LoadText(text::SourceCreateMember));
        // Each item goes behind what the array already holds: if the ancestor's event has left two
        // entries, the first own child becomes Item[3]. The members must have been created by the
        // lines before.
        create += OwnChildLines(item, L"this.Item[UpperBound(this.Item)+1]=this.%s\r\n");
        // On this path the closing line is not added here; the text is handed to
        // KZWS_WriteCreateEvent as it stands.
        if (item.IsRoot() && m_document.Surface().document.Main())
            KZWS_WriteCreateEvent(m_document.Surface(), *m_document.Surface().document.Main(), create, appendsControls);
        else
            create += m_endOn;
        Store(item, SourceBlock::CreateEvent, create);

        // The ancestor's destroy event is called before the menu's own children are destroyed.
        Store(item, SourceBlock::DestroyEvent,
              FormatText(text::SourceOnDestroy, itemName) + LoadText(text::SourceCallSuperDestroy)
                  + OwnChildLines(item, LoadText(text::SourceDestroyMember)) + m_endOn);
    }

    void Store(const CKZWS_MenuItemInfo& item, SourceBlock block, const std::wstring& source) const
    {
        StoreSource(m_document.Surface(), item.Class(), block, source);
    }

    const CKZWS_MenuDocument& m_document;
    // References to the caller's objects; the texts below are loaded once here, as the recursion
    // uses them for item after item.
    const std::wstring& m_menuName;
    const std::wstring m_ancestorName;
    const std::wstring m_member = LoadText(text::SourceMember);
    const std::wstring m_endType = LoadText(text::SourceEndType);
    const std::wstring m_endOn = LoadText(text::SourceEndOn);
};

} // namespace

void WriteMenuSource(const CKZWS_MenuDocument& document, const std::wstring& menuName)
{
    SurfaceContext& surface = document.Surface();
    // Declared before `tracing`, so that the handle is closed only after the surface has stopped
    // referring to it. Without a trace file the surface gets INVALID_HANDLE_VALUE.
    const UniqueHandle trace = OpenSourceTraceFile(kMenuSection);
    const ScopedValue tracing(surface.sourceTraceFile, trace ? trace.get() : INVALID_HANDLE_VALUE);
    // The controls are declared within the menu under the name that it is saved as.
    std::optional<ScopedValue<std::wstring>> named;
    if (surface.document.Main())
        named.emplace(surface.document.Main()->m_szName, menuName);
    MenuSourceWriter(document, menuName).Write();
}

} // namespace kz
