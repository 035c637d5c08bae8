// The report of a menu: its declarations and functions, a heading, and its items level by level, each with its text,
// properties and scripts.

#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/objects.h"
#include "painters/reports/control_reports.h"
#include "painters/reports/property_lines.h"
#include "painters/reports/report_kinds.h"
#include "painters/reports/script_sections.h"
#include "painters/reports/window_picture.h"
#include "support/text.h"

namespace kz {
namespace {

// Prints a menu from the top down: page header, declarations and functions when scripts are
// wanted, the menu's heading, then its items. Items and SubItems call each other to walk the tree,
// so the depth of the recursion is the depth of the menu. The report options are read from the run
// at each item, and a cancel ends the walk before the next item.
constexpr ReportKind kKind = ReportKind::Menu;
constexpr wchar_t kItems[] = L"Item";

class MenuReport {
public:
    MenuReport(ReportRun& run, GroupId group) : m_run(run), m_group(group) {}

    // Prints a whole level before going below it. With File and Edit on the bar and New under
    // File, the order is File, Edit, "MenuItems for File", New, whatever lies under New, and then
    // Edit's items.
    void Items(const std::vector<RuntimeObject*>& items)
    {
        for (RuntimeObject* item : items) {
            if (m_run.Cancelled())
                return;
            Item(item);
        }
        for (RuntimeObject* item : items) {
            if (m_run.Cancelled())
                return;
            SubItems(item);
        }
    }

private:
    RuntimeSession* Session() const { return m_run.Session(); }

    std::wstring Name(ClassHandle type) const { return OrEmpty(vm_ClassGetName(Session(), type)); }

    // "ancestor::name" for an item taken over from the menu's ancestor.
    std::wstring QualifiedName(ClassHandle type) const
    {
        const std::wstring name = Name(type);
        if (!vm_ClassIsInherited(Session(), type))
            return name;
        const std::wstring ancestor = Name(vm_ClassGetAncestor(Session(), type));
        // The ancestor's class name holds the owning menu before the accent. An ancestor
        // "m_base`m_file" of an item m_file gives "m_base::m_file"; without an accent the plain
        // name is used.
        const size_t accent = ancestor.find(L'`');
        return accent == ancestor.npos ? name : ancestor.substr(0, accent) + L"::" + name;
    }

    void SubItems(RuntimeObject* parent)
    {
        m_run.RoomCheck(kKind, 5);
        const std::vector<RuntimeObject*> items = ChildrenOf(m_run, parent, kItems);
        // Ends the recursion: an item without children gets no "MenuItems for" line.
        if (items.empty())
            return;
        m_run.Text(L"MenuItems for " + QualifiedName(vm_ObjectGetClass(Session(), parent)) + L"\r\n");
        Items(items);
    }

    void Item(RuntimeObject* item)
    {
        const ClassHandle type = vm_ObjectGetClass(Session(), item);
        const PropertyPrinter fields(m_run, item, kKind);
        m_run.RoomCheck(kKind, 4);
        m_run.Text(L"MenuItem = " + QualifiedName(type));
        if (m_run.Has(report_option::MenuAttributes))
            Attributes(fields);
        if (m_run.Has(report_option::MenuScripts))
            PrintEventScripts(m_run, type, kKind);
        m_run.RoomCheck(kKind, 3);
        m_run.Text(L"\r\n\n");
    }

    void Attributes(const PropertyPrinter& fields)
    {
        std::wstring text = fields.Text(L"Text");
        const std::int64_t shortcut = fields.Integer(L"Shortcut");
        // The text marks its tab with the two characters "~t", not a tab character, hence the skip
        // of 2. With a shortcut set, "Open~tCtrl+O" prints as "Open    Ctrl+O"; with none, the
        // text is printed unchanged.
        if (const size_t tab = text.find(L"~t"); shortcut != 0 && tab != text.npos)
            text = text.substr(0, tab) + L"    " + text.substr(tab + 2);
        m_run.Text(L"    \"" + text + L"\"\r\n");
        // Prints a line for a flag that is set and nothing for one that is clear, so a missing
        // "Enabled" in the report means the item is disabled.
        const auto flag = [&](const wchar_t* field, const wchar_t* line, bool indent) {
            if (fields.Integer(field) != 0)
                m_run.Text(std::wstring(indent ? L"    " : L"") + line);
        };
        flag(L"Visible", L"Visible = true ", false);
        flag(L"Enabled", L"Enabled = true ", true);
        flag(L"Checked", L"Checked = true ", true);
        if (const std::wstring help = fields.Text(L"MicroHelp"); !help.empty())
            m_run.Text(L"\r\nMicroHelp = \"" + help + L"\"");
        // The toolbar lines hang on the item name: when it is empty, the other toolbar properties
        // are left out even if they have values.
        if (const std::wstring name = fields.Text(L"ToolbarItemName"); !name.empty()) {
            m_run.Text(L"\r\nToolBarItemName = \"" + name + L"\"");
            flag(L"ToolbarItemVisible", L"ToolBarItemVisible = true ", true);
            flag(L"ToolbarItemDown", L"ToolBarItemDown = true ", true);
            if (const std::wstring down = fields.Text(L"ToolbarItemDownName"); !down.empty())
                m_run.Text(L"\r\nToolBarItemDownName = \"" + down + L"\"");
            if (const std::wstring itemText = fields.Text(L"ToolbarItemText"); !itemText.empty())
                m_run.Text(L"\r\nToolBarItemText = \"" + itemText + L"\"");
            // Zero is treated as not set and is not printed; the same goes for the space below.
            if (const std::int64_t order = fields.Integer(L"ToolbarItemOrder"))
                m_run.Text(Format(L"    ToolBarItemOrder = %i", static_cast<int>(order)));
            if (const std::int64_t space = fields.Integer(L"ToolbarItemSpace"))
                m_run.Text(Format(L"    ToolBarItemSpace = %i", static_cast<int>(space)));
        }
        if (const std::wstring tag = fields.Text(L"Tag"); !tag.empty())
            m_run.Text(L"    \r\nTag = \"" + tag + L"\"");
        // This is the stored number; the readable key, if there is one, is in the item text above.
        if (shortcut != 0)
            m_run.Text(Format(L"    Shortcut = %i", static_cast<int>(shortcut)));
    }

    ReportRun& m_run;
    GroupId m_group;
};

} // namespace

void PrintMenuReport(ReportRun& run, RuntimeObject* instance, GroupId group, ClassHandle type)
{
    RuntimeSession* session = run.Session();
    const std::wstring name = OrEmpty(vm_GroupGetName(session, group));
    run.PageHeader(L"Menu: " + run.DisplayName());
    if (run.Cancelled())
        return;
    // The same option decides in MenuReport whether the items' event scripts are printed.
    if (run.Has(report_option::MenuScripts)) {
        PrintDeclarations(run, group, type, kKind);
        run.RoomCheck(kKind, 5);
        PrintFunctions(run, type, kKind);
        PrintLocalStructures(run, group, kKind);
    }
    run.RoomCheck(kKind, 5);
    std::wstring heading = L"\r\n\nMenu = " + name;
    if (vm_ClassIsInherited(session, type))
        heading +=
            L" inherited from " + std::wstring(OrEmpty(vm_ClassGetName(session, vm_ClassGetAncestor(session, type))));
    run.Text(heading + L"\r\n");
    // No cancel check is needed before this call, as Items makes one before its first item.
    MenuReport(run, group).Items(ChildrenOf(run, instance, kItems));
}

} // namespace kz
