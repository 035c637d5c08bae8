/*
 * Shows the application's objects as a tree that is filled one level at a time, by asking the
 * runtime when a node is opened. Categories lead to objects, objects to their event scripts,
 * controls and functions, and controls to their own event scripts; the function category holds
 * scripts directly. Nodes keep class handles, so the runtime groups behind them are held open
 * whenever unused ones are released. Activating a script goes through the base class to the sheet.
 * The same view also serves inside a modal dialog, which it asks to close once a script has been
 * opened.
 */
#include "scripteditor/debugui/source_browser_view.h"

#include "kz/devservices/application.h"
#include "kz/runtime/classes.h"
#include "kz/runtime/groups.h"
#include "kz/runtime/session.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/util.h"
#include "scripteditor/breakpoints/source_mapping.h"
#include "scripteditor/debugui/debugger.h"
#include "scripteditor/debugui/resources.h"
#include "scripteditor/debugui/script_tree_view.h"
#include "scripteditor/debugui/view_factory.h"
#include "scripteditor/editor/runtime_lists.h"
#include "support/text.h"

#include <set>

namespace kz {
namespace {

// In the order of BrowserImage and of their names.
constexpr TypeId kCategories[] = {objectkind::Application, objectkind::Window, objectkind::Menu, objectkind::UserObject,
                                  objectkind::Function};
// The kind asked for when the classes in an object's group are listed, except for menus, which are
// listed by their own kind.
constexpr TypeId kControls = 16514;

// A branch claims to have children without asking the runtime, so it may turn out empty when
// opened. Only controls pass an owner; objects are looked up by name later, which avoids loading
// them just to list them.
TreeContent Branch(const std::wstring& name, int image, ClassHandle owner = kNoClass)
{
    return {.label = name, .text = name, .image = image, .hasChildren = true, .owner = owner};
}

// The application's objects by kind, with their controls and scripts.
class PDSourceBrowserView final : public PDScriptTreeView {
public:
    PDSourceBrowserView() : PDScriptTreeView(text::SourceBrowserCaption, menu::SourceBrowser) {}

private:
    HWND CreateControl() override { return CreateTree(Sheet().Images().browser.get(), true); }
    void OnCreated() override;
    std::vector<TreeContent> ChildrenOf(const PDTreeNode& node) override;
    bool OnActivateItem(PDTreeNode& node) override;

    RuntimeSession* Runtime() const { return Context()->session; }
    std::vector<TreeContent> ObjectsOf(int category) const;
    ClassHandle ClassOfObject(const std::wstring& object, TypeId kind) const;
    std::vector<TreeContent> MembersOf(const std::wstring& object, TypeId kind) const;
    std::vector<TreeContent> EventScriptsOf(ClassHandle owner) const;
    TreeContent Leaf(ClassHandle owner, ScriptIndex script, BrowserImage image) const;
    void CountObjectExpansion();
    void ReleaseUnheldGroups();

    static constexpr int kExpansionsPerRelease = 10;
    int m_objectExpansions = 0;
};

void PDSourceBrowserView::OnCreated()
{
    // The index serves three purposes: offset of the text, picture of the node and position in
    // kCategories. Window, at index 1, gets text 10249 and image 1.
    for (int category = 0; category < static_cast<int>(std::size(kCategories)); ++category)
        Append(Root(), Branch(LoadText(text::FirstBrowserCategory + category), category));
}

TreeContent PDSourceBrowserView::Leaf(ClassHandle owner, ScriptIndex script, BrowserImage image) const
{
    const std::wstring name = RoutineString(Runtime(), owner, script);
    return {.label = name, .text = name, .image = static_cast<int>(image), .owner = owner, .script = script};
}

// The level decides what is listed. A category's image is its index in kCategories, and its
// objects are given the same image, so kCategories[node.image] yields the kind at both levels: an
// object with image 2 is a menu. Giving objects pictures of their own would break that lookup.
// Anything deeper is a control and is reached by its class handle.
std::vector<TreeContent> PDSourceBrowserView::ChildrenOf(const PDTreeNode& node)
{
    // Counted before the children are fetched. A release afterwards could drop the group of the
    // new children, which are not in the tree yet and so would not be held.
    if (!node.IsTopLevel())
        CountObjectExpansion();
    return node.IsTopLevel()           ? ObjectsOf(node.image)
           : node.parent->IsTopLevel() ? MembersOf(std::wstring(node.Label()), kCategories[node.image])
                                       : EventScriptsOf(node.classHandle);
}

void PDSourceBrowserView::CountObjectExpansion()
{
    // Nine expansions only count; the tenth sets the counter back to 0 and triggers a release.
    if (++m_objectExpansions < kExpansionsPerRelease)
        return;
    m_objectExpansions = 0;
    ReleaseUnheldGroups();
}

// Browsing loads one object after another; now and then the runtime lets go of those that nobody uses. The groups
// whose classes the tree shows are held open meanwhile, so that the handles of its nodes stay good.
void PDSourceBrowserView::ReleaseUnheldGroups()
{
    // A set, because many nodes can share a group, and each group is to be opened and closed just
    // once. The walk uses its own stack instead of recursion.
    std::set<GroupId> shown;
    std::vector<const PDTreeNode*> pending{&Root()};
    while (!pending.empty()) {
        const PDTreeNode* node = pending.back();
        pending.pop_back();
        // Categories and objects carry no class of their own and add nothing; their children are
        // visited all the same.
        if (const ClassHandle owner = node->classHandle)
            shown.insert(owner.group);
        for (const auto& child : node->children)
            pending.push_back(child.get());
    }
    std::vector<GroupId> held;
    for (const GroupId group : shown) {
        // Only groups that did open are noted, so that each close below matches an open.
        if (vm_GroupOpen(Runtime(), group, false))
            held.push_back(group);
    }
    vm_SessionReleaseUnused(Runtime());
    for (const GroupId group : held)
        vm_GroupClose(Runtime(), group);
}

std::vector<TreeContent> PDSourceBrowserView::ObjectsOf(int category) const
{
    const TypeId kind = kCategories[category];
    // The application is a single object whose name is already in its record, so no list is
    // needed.
    if (kind == objectkind::Application)
        return {Branch(Context()->appRecord->name, category)};
    const auto names = ListOf(vm_ListObjectsOfKind, Runtime(), kind);
    std::vector<TreeContent> objects;
    // The set sorts the names and merges those that differ only in case: W_Main and w_main become
    // one item.
    for (const std::wstring& name : std::set<std::wstring, LessNoCase>(names.begin(), names.end())) {
        ClassHandle owner;
        // Functions become leaves that can be opened at once. One for which no script is found is
        // left out.
        if (kind != objectkind::Function)
            objects.push_back(Branch(name, category));
        else if (const ScriptIndex script = vm_FunctionGetScript(Runtime(), name.c_str(), &owner); script != kNoScript)
            objects.push_back(Leaf(owner, script, BrowserImage::Function));
    }
    return objects;
}

// The application from its own library; any other object as a global class.
ClassHandle PDSourceBrowserView::ClassOfObject(const std::wstring& object, TypeId kind) const
{
    if (kind != objectkind::Application)
        return vm_ClassFindGlobal(Runtime(), object.c_str(), nullptr);
    GroupId group = kNoGroup;
    const AppRecord& application = *Context()->appRecord;
    vm_GroupLoad(Runtime(), application.name, application.library, &group, objectkind::Application);
    return vm_ClassFind(Runtime(), group, object.c_str());
}

// Lists the object's own event scripts first, then its controls, then its functions. An object
// without a class is reported to the user and yields an empty list.
std::vector<TreeContent> PDSourceBrowserView::MembersOf(const std::wstring& object, TypeId kind) const
{
    const ClassHandle owner = ClassOfObject(object, kind);
    if (!owner) {
        _KZ_UtilMsgBox(Context(), nullptr, LoadText(text::DebugCaption).c_str(), MB_ICONEXCLAMATION, ThisModule(),
                       text::InvalidObject);
        return {};
    }
    std::vector<TreeContent> members = EventScriptsOf(owner);
    for (const NamedClass& control :
         ListOf(vm_GroupListClasses, Runtime(), owner.group, kind == objectkind::Menu ? kind : kControls)) {
        // The group's list can include the object's own class, which must not appear as a control
        // of itself.
        if (control.handle != owner)
            members.push_back(Branch(control.name, static_cast<int>(BrowserImage::Control), control.handle));
    }
    for (const ScriptIndex function : ListOf(vm_ClassListFunctions, Runtime(), owner, false, false))
        members.push_back(Leaf(owner, function, BrowserImage::Function));
    return members;
}

std::vector<TreeContent> PDSourceBrowserView::EventScriptsOf(ClassHandle owner) const
{
    std::vector<TreeContent> events;
    for (const ScriptIndex event : EventsOf(Runtime(), owner)) {
        // Events without code are left out, as there would be no script to show.
        if (vm_ScriptHasCode(Runtime(), owner, event))
            events.push_back(Leaf(owner, event, BrowserImage::Event));
    }
    return events;
}

bool PDSourceBrowserView::OnActivateItem(PDTreeNode& node)
{
    if (!PDScriptTreeView::OnActivateItem(node))
        return false;
    // Posted, not sent, so the dialog handles IDOK only after this activation has returned.
    if (Code().empty())
        PostMessageW(GetParent(m_window), WM_COMMAND, IDOK, 0);
    return true;
}

// Hosts the browser view in a modal dialog. The Open button does not open anything itself: it
// sends the view its OpenSource command, which takes the same path as activating the item, and the
// view then posts IDOK to end the dialog.
class PDSelectScriptDialog : public KZDialog {
public:
    explicit PDSelectScriptDialog(PDDebugger& sheet)
        : KZDialog(sheet.GetContext(), ThisModule(), dialog::SelectScript), m_sheet(sheet)
    {
    }

private:
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_INITDIALOG) {
            KZ_UtilDlgBoxCenter(m_context, m_window);
            m_view->CreateInDialog(Item(select_script::Placeholder), m_sheet);
            // Keeps the button in step with the selection, so that Open is available only for a
            // script.
            m_view->SetSelectionHandler([this] { EnableItem(select_script::Open, m_view->HasScriptSelected()); });
            m_view->SetFocus();
        } else if (message == WM_COMMAND && wParam == select_script::Open) {
            SendMessageW(m_view->Window(), WM_COMMAND, cmd::OpenSource, 0);
        } else if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
            EndDialog(m_window, wParam);
        }
        // For WM_INITDIALOG, FALSE tells Windows to leave the focus on the view, where it was just
        // set.
        return FALSE;
    }

    PDDebugger& m_sheet;
    ComPtr<PDSourceBrowserView> m_view = MakeCom<PDSourceBrowserView>();
};

} // namespace

ComPtr<PDView> MakeSourceBrowserView()
{
    return MakeCom<PDSourceBrowserView>();
}

void ShowSelectScriptDialog(PDDebugger& sheet)
{
    PDSelectScriptDialog(sheet).DoModal();
}

} // namespace kz
