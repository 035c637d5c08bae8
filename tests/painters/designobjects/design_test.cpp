// The controls in the window painter.

#include "kz/devservices/undo.h"
#include "kz/devservices/view.h"
#include "kz/painters/document.h"
#include "kz/painters/exports.h"
#include "kz/ravelin/control.h"
#include "kz/ravelin/object.h"
#include "kz/runtime/control_styles.h"
#include "kz/runtime/ole.h"
#include "kz/runtime/toolbar.h"
#include "kz/shared/dialogs.h"
#include "kz/shell/toolbars.h"
#include "painters/designobjects/design_object.h"
#include "painters/designobjects/resources.h"
#include "painters/framework/framework_resources.h"
#include "painters/surface/surface_context.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"
#include "support/window.h"
#include "tests/harness/scratch.h"
#include "tests/harness/window_sources.h"
#include "tests/painters/painter_fixture.h"

#include <dlgs.h>
#include <set>

namespace kz::test {
namespace {

using Values = std::map<std::wstring, std::wstring>;

using Variables = std::map<std::wstring, ComPtr<IMT_VariableQuery>, LessNoCase>;

// The painter maintains these; no row of the properties view sets them.
const std::set<std::wstring, LessNoCase> kNotEditable = {L"BinaryIndex", L"BinaryKey",  L"BringToTop",   L"GridColumn",
                                                         L"GridRow",     L"ObjectType", L"SelectedDate", L"ValueSet"};

// Counts overlapping places too, as the search goes on one character after the last find: "aa" is
// found twice in "aaa". An empty part would be counted size() + 1 times.
size_t Occurrences(const std::wstring& text, const std::wstring& part)
{
    size_t found = 0;
    for (size_t at = text.find(part); at != text.npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

// Gives the menu that holds the command directly, at whatever depth, and not the menu the search
// began in. It is null when no menu holds the command; NonVisualInsertCommands tests for that
// before it reads items.
HMENU MenuOfCommand(HMENU menu, UINT command)
{
    for (int item = 0; item < GetMenuItemCount(menu); ++item) {
        // An item that opens a submenu has no ID of its own: GetMenuItemID gives -1 for it, which
        // matches no real command, and the search goes down into it below.
        if (GetMenuItemID(menu, item) == command)
            return menu;
        if (const HMENU inner = GetSubMenu(menu, item); inner && MenuOfCommand(inner, command))
            return MenuOfCommand(inner, command);
    }
    return nullptr;
}

// Lists the variables that a row can set, by name and without regard to case. Names that begin
// with two underscores and those in kNotEditable are left out, so at() throws for ObjectType or
// GridRow; tests that need these call GetVariable instead.
Variables VariablesOf(IMT_TypeQuery& type)
{
    Variables variables;
    ComPtr<IEnumUnknown> all;
    type.EnumVariables(__uuidof(IMT_VariableQuery), &all);
    // ReleaseAndGetAddressOf lets go of the variable of the last pass before Next writes the new
    // one; the map has its own reference to those it keeps. The cast holds because EnumVariables
    // was asked for this very interface.
    for (ComPtr<IMT_VariableQuery> variable;
         all->Next(1, reinterpret_cast<IUnknown**>(variable.ReleaseAndGetAddressOf()), nullptr) == S_OK;) {
        KZStringPtr name;
        variable->GetName(name.Out());
        if (!name.View().starts_with(L"__") && !kNotEditable.contains(name.ToString()))
            variables.emplace(name.ToString(), variable);
    }
    return variables;
}

// Stays empty if the type has no ancestor to give. For a placed control it is the class that the
// control was made from, for example u_panel for a placed panel.
std::wstring NameOfAncestor(const CDS_Object& object)
{
    ComPtr<IMT_TypeQuery> ancestor;
    KZStringPtr name;
    if (SUCCEEDED(object.m_pType->GetAncestorType(IID_PPV_ARGS(&ancestor))))
        ancestor->GetName(name.Out());
    return name.ToString();
}

// The variables belong to the object's own type, so a Set on one of them changes the control
// itself and not a copy.
Variables VariablesOf(const CDS_Object& object)
{
    return VariablesOf(*object.m_pType.Get());
}

// A variable whose value can't be read gets no entry. Unlike Variables, the result tells upper
// from lower case, so at() needs the name exactly as the type spells it.
Values ValuesOf(IMT_TypeQuery& type)
{
    Values values;
    for (const auto& [name, variable] : VariablesOf(type)) {
        if (KZStringPtr value; SUCCEEDED(variable->GetValue(value.Out())))
            values[name] = value.ToString();
    }
    return values;
}

Values ValuesOf(const CDS_Object& object)
{
    return ValuesOf(*object.m_pType.Get());
}

std::wstring NameOf(IMT_TypeQuery& type)
{
    KZStringPtr name;
    type.GetName(name.Out());
    return name.ToString();
}

// Takes actual by value, because looking up a missing name adds an empty entry: a missing property
// reads as an empty text. Properties that only actual has are not reported. With Width 200
// expected and 4 found, the report is "Width is '4', not '200'. ".
std::wstring Differences(const Values& expected, Values actual)
{
    std::wstring report;
    for (const auto& [name, value] : expected) {
        if (actual[name] != value)
            report += Format(L"%s is '%s', not '%s'. ", name, actual[name], value);
    }
    return report;
}

// Nothing for a type that is neither an enumeration nor a simple one.
std::optional<std::wstring> AnotherValue(IMT_VariableQuery& variable)
{
    KZStringPtr value, typeName;
    ComPtr<IMT_TypeQuery> type;
    // A failed query counts as having no other value, which makes ChangeEveryProperty pass the
    // property over.
    if (FAILED(variable.GetValue(value.Out())) || FAILED(variable.QueryType(IID_PPV_ARGS(&type))))
        return std::nullopt;
    // An enumeration needs at least two names to offer another one; any other type goes on to the
    // tests by type name below.
    if (uint32_t count = 0; SUCCEEDED(type->GetEnumCount(&count)) && count > 1) {
        std::vector<EnumValue> choices(count);
        type->GetEnumValues(count, choices.data());
        std::wstring other;
        for (const EnumValue& choice : choices) {
            // The name of a choice goes into a KZStringPtr also after the other value was found,
            // so the loop runs through the whole list instead of stopping at the first match.
            KZStringPtr name;
            *name.Out() = choice.name;
            // Takes the first name that differs from the current one. The comparison ignores case,
            // so the current value spelled in another way is not taken for a new one.
            if (other.empty() && !EqualsNoCase(name.View(), value.View()))
                other = name.ToString();
        }
        return other;
    }
    type->GetName(typeName.Out());
    if (typeName.View() == L"boolean")
        return value.View() == L"true" ? L"false" : L"true";
    // Quotes and a tilde have to be escaped in the source, so this value also shows whether a text
    // survives being saved and read again.
    if (typeName.View() == L"string")
        return L"a \"b\" ~c";
    // A value of 12 becomes 16. A text that is no number reads as 0 and gives 4.
    if (typeName.View() == L"integer" || typeName.View() == L"long")
        return std::to_wstring(_wtoi(value.Text()) + 4);
    return std::nullopt;
}

// The result of SetFromString is dropped, so a refused value raises nothing here. It shows only
// when the variable is read back, as the date picker tests do.
void Set(IMT_VariableQuery& variable, const std::wstring& value)
{
    ComPtr<IMT_VariableModify> modify;
    variable.QueryInterface(IID_PPV_ARGS(&modify));
    modify->SetFromString(KZStringPtr(value).Get());
}

// The helpers reach the controls through ide.Run and copy what a test needs into captured locals,
// which are read once Run is back. Where a call opens a dialog that the test itself must answer,
// ide.Begin is used instead, because waiting for the call to end would block the test.
class Design : public PainterTest {
protected:
    static IKZWS_Surface& SurfaceIn(const PainterDriver& painter) { return SurfaceOf(painter); }

    // Runs on the IDE's thread, with the selected control.
    void WithControl(const PainterDriver& painter, const std::function<void(CDS_Object&)>& action)
    {
        IKZWS_Surface& surface = SurfaceIn(painter);
        ide.Run([&](tagThis*) {
            // Takes the first selected control, so a test has to place or click one beforehand. If
            // none is selected, the assertion leaves only this lambda: the failure is recorded,
            // the action is not run and the test goes on with its locals as they were.
            CDS_Object* selected = surface.GetSelected(0);
            ASSERT_NE(selected, nullptr);
            action(*selected);
        });
    }

    // By the name of the control.
    std::map<std::wstring, Values> AllValues(const PainterDriver& painter)
    {
        IKZWS_Surface& surface = SurfaceIn(painter);
        std::map<std::wstring, Values> all;
        ide.Run([&](tagThis*) {
            // The main object is listed among the controls too and is passed over here. The
            // non-visual objects come from a list of their own and are added by type name; of two
            // entries with the same name, the later one would replace the earlier.
            for (int index = 0; index < surface.GetControlCount(); ++index) {
                if (const CDS_Object* object = surface.GetControl(index); object != surface.GetMainObject())
                    all[object->m_szName] = ValuesOf(*object);
            }
            for (IMT_TypeQuery* object : NonVisualObjectsOf(surface))
                all[NameOf(*object)] = ValuesOf(*object);
        });
        return all;
    }

    // A user object is chosen in a dialog first.
    static void PlaceClass(const PainterDriver& painter, const PlaceableClass& each, POINT point)
    {
        if (each.tool != cmd::ToolUserObject)
            return painter.Place(each.tool, point);
        // The command brings up the dialog at once, so the class must be chosen before the click
        // on the surface that places it.
        painter.Command(each.tool);
        const Control choose = WaitForDialog(L"Select User Object");
        choose.OfClass(WC_EDITW).SetText(each.name);
        choose.Push(L"OK");
        painter.ClickSurface(point);
    }

    // Must come before a test chooses u_panel in the dialog or opens a window that holds one,
    // since both need the object in the library.
    static void WritePanel() { s_workspace->Write(L"u_panel.sru", SourceOf(PanelUserObject())); }

    // The pointers are the surface's, in its order. An object just inserted is the last, which is
    // how the test of every property finds it.
    static std::vector<IMT_TypeQuery*> NonVisualObjectsOf(IKZWS_Surface& surface)
    {
        std::vector<IMT_TypeQuery*> objects;
        for (int index = 0; index < surface.GetNonVisualCount(); ++index)
            objects.push_back(surface.GetNonVisual(index));
        return objects;
    }

    // A surface that gives no document counts as unmodified, so only a true answer also proves
    // that there is a document.
    static bool IsModified(IKZWS_Surface& surface)
    {
        ComPtr<IKZ_PaintedDocument> document;
        surface.QueryInterface(IID_PPV_ARGS(&document));
        return document && document->IsModified();
    }

    // Each change is undone, then redone. Some service classes have no property to change.
    static void ChangeEveryProperty(IMT_TypeQuery& object, IUndoService& undo,
                                    const std::set<std::wstring, LessNoCase>& fixed)
    {
        const std::wstring name = NameOf(object);
        const Values placed = ValuesOf(object);
        // Drops the steps that placing the object left behind; otherwise the undo loop below would
        // go past the placed state and take the object away.
        undo.Clear();
        size_t changes = 0;
        for (const auto& [property, variable] : VariablesOf(object)) {
            // Passed over are properties for which AnotherValue has nothing and those in fixed,
            // which something other than the object itself sets.
            if (const auto value = AnotherValue(*variable.Get()); value && !fixed.contains(property)) {
                Set(*variable.Get(), *value);
                ++changes;
            }
        }
        // Read back after the last change instead of being put together from the values set,
        // because one change may alter other properties as well. This is the state that redo has
        // to reach.
        const Values changed = ValuesOf(object);
        if (changes) {
            EXPECT_NE(changed, placed) << name.c_str();
        }

        // The comma drops the result of CanUndo and tests what it wrote to can. The loop runs
        // until nothing is left, so it doesn't depend on how many steps a change recorded.
        for (BOOL can; undo.CanUndo(&can), can;)
            undo.Undo();
        EXPECT_EQ(Differences(placed, ValuesOf(object)), L"") << name.c_str() << " undone";
        for (BOOL can; undo.CanRedo(&can), can;)
            undo.Redo();
        EXPECT_EQ(Differences(changed, ValuesOf(object)), L"") << name.c_str() << " redone";
    }

    // A control knows its undo service. A non-visual object is only a type here, so its caller
    // hands over the service of the main object.
    static void ChangeEveryProperty(CDS_Object& control, const std::set<std::wstring, LessNoCase>& fixed)
    {
        ChangeEveryProperty(*control.m_pType.Get(), control.Undo(), fixed);
    }

    // The items of the Insert menu's list of non-visual objects, but for the user object, which asks for its class.
    std::vector<UINT> NonVisualInsertCommands()
    {
        std::vector<UINT> commands;
        ide.Run([&](tagThis*) {
            const HMENU menu = GetMenu(ide.Frame());
            // Lets the frame bring its menus up to date before their items are read.
            SendMessageW(ide.Frame(), WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
            // The list is recognised by one of its own commands, the transaction's. If no menu
            // holds that command, the loop does not run and the result is empty, which the test of
            // every property guards against.
            const HMENU objects = MenuOfCommand(menu, cmd::InsertTransaction);
            for (int item = 0; objects && item < GetMenuItemCount(objects); ++item) {
                if (const UINT command = GetMenuItemID(objects, item); command != cmd::InsertUserObject)
                    commands.push_back(command);
            }
        });
        return commands;
    }

    // The new control stays selected, so WithControl, SetVariable and Value work on it at once.
    // Tests that have selected something else come back to it with a click a few pixels inside,
    // such as at 20, 20.
    PainterDriver WindowWith(UINT tool)
    {
        const PainterDriver painter = NewWindow();
        painter.Place(tool, {16, 16});
        return painter;
    }

    // Adds rows of text and picture index to the table of a picture list's items.
    static void FillItemsTable(const PainterDriver& painter,
                               std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> rows)
    {
        // The row follows the heading of its group, which has the same label.
        painter.GoToProperty(L"Items");
        painter.GoToProperty(L"Items");
        Press(VK_DOWN);
        // Ctrl+Enter opens the dialog that belongs to the row, here the table of items; the
        // calendar font row opens its font dialog with the same keys.
        Press(VK_RETURN, {VK_CONTROL});
        const Control table = WaitForDialog(L"Items");
        for (const auto& [text, picture] : rows) {
            table.WithText(L"Add").Click();
            // Looked up again after each Add, so that the fields belong to the row just added: the
            // first takes the text, the second the picture index.
            const std::vector<Control> fields = table.AllOfClass(WC_EDITW);
            fields.at(0).SetText(text);
            fields.at(1).SetText(picture);
        }
        table.Push(L"OK");
    }

    // Chosen in the MaskDataType row's list, which holds the data types in their order.
    void ChooseMaskDataType(const PainterDriver& painter, const std::wstring& dataType)
    {
        const Control view = painter.Sheet().OfClass(L"KZPropertiesView");
        painter.GoToProperty(L"MaskDataType");
        Press(VK_F4);
        ide.Settle();
        // Read while the list is open, to learn how many steps lead from its first entry to the
        // wanted one.
        const std::vector<std::wstring> types = view.OfClass(WC_COMBOBOXW).Items();
        // Home goes to the first entry, and one Down follows for each entry before the wanted one:
        // none for the first, three for the fourth. A type that isn't listed leads to a wrong
        // entry, which the check at the end reports.
        Press(VK_HOME);
        for (auto at = types.begin(); at != types.end() && *at != dataType; ++at)
            Press(VK_DOWN);
        Press(VK_RETURN);
        EXPECT_BECOMES(painter.Property(L"MaskDataType"), dataType);
    }

    // As if the row had been edited in the properties view.
    void SetVariable(const PainterDriver& painter, const wchar_t* name, const wchar_t* value)
    {
        // The name must be one that VariablesOf keeps. The variables are looked up afresh on each
        // call, on whatever control is selected at that time.
        WithControl(painter, [&](CDS_Object& control) { Set(*VariablesOf(control).at(name).Get(), value); });
    }

    // As the properties view shows it.
    std::wstring Value(const PainterDriver& painter, const wchar_t* property)
    {
        // Goes by the name of the variable and not by the label of the row: a picker's font is
        // CalendarFontName here, but FontName for painter.Property. It is empty if no control is
        // selected.
        std::wstring text;
        WithControl(painter, [&](CDS_Object& control) {
            KZStringPtr shown;
            VariablesOf(control).at(property)->GetValue(shown.Out());
            text = shown.ToString();
        });
        return text;
    }
};

// First each control is placed and changed, then each non-visual object is inserted and changed,
// and at last the whole window is saved, closed and compared with what is read back from the
// library.
TEST_F(Design, EveryPropertyOfEveryControlIsUndoneRedoneAndSaved)
{
    WritePanel();
    const PainterDriver painter = NewWindow();
    for (const PlaceableClass& each : PlaceableClasses()) {
        if (each.tool == cmd::ToolOle)
            continue; // placing it asks for an object
        // The one before has been made invisible.
        PlaceClass(painter, each, {16, 16});
        WithControl(painter, [&](CDS_Object& control) {
            // Makes sure that the tool placed the class it stands for before its properties are
            // tried.
            EXPECT_EQ(NameOfAncestor(control), each.name);
            ChangeEveryProperty(control, {});
            // A tab comes with a page, whose place and frame are the tab's to set.
            if (each.tool != cmd::ToolTab)
                return;
            IKZWS_Surface& surface = SurfaceIn(painter);
            CDS_Object* page = nullptr;
            // The page is not selected, so it is found as the first control whose parent is the
            // tab just placed.
            for (int index = 0; index < surface.GetControlCount() && !page; ++index) {
                if (surface.GetControl(index)->m_pParent == &control)
                    page = surface.GetControl(index);
            }
            ASSERT_NE(page, nullptr);
            ChangeEveryProperty(*page, {L"Border", L"BorderStyle", L"X", L"Y", L"Width", L"Height"});
        });
    }
    IKZWS_Surface& surface = SurfaceIn(painter);
    const std::vector<UINT> inserts = NonVisualInsertCommands();
    // Without this, an empty list of commands would make the loop below pass without having tested
    // anything.
    EXPECT_GT(inserts.size(), 20u);
    for (const UINT insert : inserts) {
        painter.Command(insert);
        ide.Settle();
        ide.Run([&](tagThis*) {
            // Fetched anew after each insertion, because the object just inserted is the last of
            // the list.
            const std::vector<IMT_TypeQuery*> objects = NonVisualObjectsOf(surface);
            ASSERT_FALSE(objects.empty()) << insert;
            ChangeEveryProperty(*objects.back(), surface.GetMainObject()->Undo(), {});
        });
    }
    // Inserting brought the list of non-visual objects to the front, where the next painter would find it.
    painter.Command(cmd::DefaultLayout);
    using Names = std::map<std::wstring, Values>;
    // Read before saving, from the painter in which the changes were made and redone.
    const auto saved = AllValues(painter);
    SaveAs(L"w_changed");
    painter.Close();

    // The first painter is closed by now, so these values come from the saved source and not from
    // objects still in memory.
    auto reopened = AllValues(OpenWindow(L"w_changed"));
    EXPECT_EQ(reopened.size(), saved.size());
    // Compares only the names, in the order of the two maps. That finds an object that was added
    // or renamed, which Differences, looking only for what it expects, would not; the values
    // follow property by property.
    EXPECT_TRUE(std::ranges::equal(reopened, saved, {}, &Names::value_type::first, &Names::value_type::first));
    for (const auto& [name, values] : saved)
        EXPECT_EQ(Differences(values, reopened[name]), L"") << name.c_str() << " reopened";
}

TEST_F(Design, ShowsEveryControl)
{
    WritePanel();
    // The sample window is written as w_main, so its name is replaced throughout the source to
    // match the entry it is stored in.
    s_workspace->Write(L"w_every.srw", ReplaceAll(SourceOf(EveryControlWindow()), L"w_main", L"w_every"));
    const Control surface = OpenWindow(L"w_every").Surface();

    EXPECT_TRUE(surface.WithText(L"Check").IsChecked());
    // The two lookups are the check. These texts lie deeper than the window's own controls, one on
    // a page of a tab and the other inside the placed user object.
    surface.WithText(L"On a page");
    surface.WithText(L"In a panel");
    SaveScreenshot(L"every_control_in_painter");
}

// On a page of a window that was opened, so that its record is one of the page's.
TEST_F(Design, APasswordEditGetsANewWindowThatKeepsItsPlaceAndNeverTakesTheFocus)
{
    // Lies inside the tab placed at 16, 16, so the edit becomes a child of the tab's page and not
    // of the window.
    constexpr POINT kOnPage{60, 80};
    const PainterDriver placing = WindowWith(cmd::ToolTab);
    placing.Place(cmd::ToolSingleLineEdit, kOnPage);
    SaveAs(L"w_secret");
    placing.Close();

    const PainterDriver painter = OpenWindow(L"w_secret");
    painter.ClickSurface({kOnPage.x + 4, kOnPage.y + 4});
    EXPECT_BECOMES(painter.Property(L"Name"), L"sle_1");
    HWND before = nullptr;
    const ControlRecord* page = nullptr;
    // Keeps the window and the parent's record from before the change. The page is remembered as a
    // record, because the edit's window is about to be replaced.
    WithControl(painter, [&](CDS_Object& edit) {
        before = edit.ControlWindow();
        page = edit.m_pRecord->parent;
    });
    ASSERT_NE(page, nullptr);
    // Set before Password, so that the window made for the password has a transparency to take
    // over.
    SetVariable(painter, L"Transparency", L"40");
    SetVariable(painter, L"Password", L"true");

    const Control edit = painter.Surface().OfClass(L"Edit");
    EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & ES_PASSWORD);
    WithControl(painter, [&](CDS_Object& placed) {
        // The window is another one, but the record has kept its transparency and its parent, and
        // the new window hangs on the window of the same page.
        EXPECT_NE(placed.ControlWindow(), before);
        EXPECT_EQ(placed.m_pRecord->transparency, 40);
        EXPECT_EQ(placed.m_pRecord->parent, page);
        EXPECT_EQ(GetParent(placed.ControlWindow()), page->window);
    });

    painter.ClickSurface({kOnPage.x + 4, kOnPage.y + 4});
    // An edit takes the focus when it is clicked. In the painter a click only selects the control,
    // and that must hold for the window made later too.
    ide.Run([&](tagThis*) { EXPECT_NE(GetFocus(), static_cast<HWND>(edit)); });
    ide.Command(cmd::Save);
    EXPECT_CONTAINS(Source(L"w_secret"), L"Password = true");
}

TEST_F(Design, TheToolbarPageRefusesANegativeNumberAndThenStoresEveryValue)
{
    const PainterDriver painter = NewWindow();
    IKZWS_Surface& surface = SurfaceIn(painter);
    WindowToolbar& toolbar = surface.GetMainObject()->m_toolbar;
    // Starts from alignment 7, for which the page shows Top as chosen. A refused OK must leave the
    // 7 in place, so it also tells whether anything was stored too early.
    ide.Run([&](tagThis*) { toolbar = {.visible = false, .alignment = static_cast<ToolbarAlignment>(7), .x = 5}; });
    // Begun and not run, since the sheet stays open until the test itself fills it in and pushes
    // OK.
    ide.Begin([&](tagThis* context) {
        const HMODULE painters = GetModuleHandleW(L"kzudo170.dll");
        PROPSHEETPAGEW page{};
        page.dwSize = sizeof page;
        page.hInstance = painters;
        page.pszTemplate = MAKEINTRESOURCEW(toolbar_page::Template);
        // The page is put together from the template and the dialog procedure of the painter
        // library. The procedure is found by its exported name, so the test goes the way an
        // outside caller would.
        page.pfnDlgProc = reinterpret_cast<DLGPROC>(GetProcAddress(painters, "KZWS_DlgTBProc"));
        // Tells the page which surface it works for, and so which toolbar settings it shows and
        // stores.
        page.lParam = reinterpret_cast<LPARAM>(surface.GetSurface());
        PROPSHEETHEADERW sheet{};
        sheet.dwSize = sizeof sheet;
        sheet.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
        sheet.hwndParent = context->hwndFrame;
        sheet.pszCaption = L"Window toolbar";
        sheet.nPages = 1;
        sheet.ppsp = &page;
        shr_PropertySheet(&sheet);
    });
    const Control sheet = WaitForDialog(L"Float Position");
    EXPECT_TRUE(sheet.Item(toolbar_page::Top).IsChecked());
    EXPECT_EQ(sheet.Item(toolbar_page::X).Text(), L"5");
    sheet.Item(toolbar_page::Visible).Click();
    sheet.Item(toolbar_page::Bottom).Click();
    EXPECT_FALSE(sheet.Item(toolbar_page::Top).IsChecked());
    sheet.Item(toolbar_page::Y).SetText(L"-3");
    // This text is not what stops OK: it is still there when the corrected Y lets the sheet close,
    // and the width stored then is the default one.
    sheet.Item(toolbar_page::Width).SetText(L"abc");
    SaveScreenshot(L"window-toolbar-page");
    sheet.Push(L"OK");
    AnswerDialog(L"This is not a valid number.");
    // Bottom is already chosen on the page, yet the stored alignment is still 7: a number that is
    // refused keeps the other values from being stored as well.
    ide.Run([&](tagThis*) { EXPECT_EQ(toolbar.alignment, static_cast<ToolbarAlignment>(7)); });

    sheet.Item(toolbar_page::Y).SetText(L"12");
    sheet.Push(L"OK");
    EXPECT_BECOMES(IsWindow(sheet), FALSE);
    ide.Run([&](tagThis*) {
        // The whole structure is compared, so the fields not named here must hold their defaults.
        EXPECT_EQ(toolbar, (WindowToolbar{.visible = true, .alignment = ToolbarAlignment::Bottom, .x = 5, .y = 12}));
    });
}

// What a change sets beside itself, and what a new control starts with.
TEST_F(Design, ChangesCarryTheirConsequences)
{
    const auto value = [&](const PainterDriver& painter, const wchar_t* property) { return Value(painter, property); };
    // One pixel, given in the vertical units that LineThickness is shown in.
    const std::wstring onePixel = std::to_wstring(vm_PixelsToUnits(1, UnitConversion::YToUnits));

    const PainterDriver painter = WindowWith(cmd::ToolRoundRectangle);
    SetVariable(painter, L"LineThickness", L"40");
    WithControl(painter, [&](CDS_Object& shape) {
        // Which other style is taken doesn't matter. Leaving the first one brings the thickness
        // down from 40 to one pixel.
        Set(*VariablesOf(shape).at(L"LineStyle").Get(), *AnotherValue(*VariablesOf(shape).at(L"LineStyle").Get()));
    });
    EXPECT_EQ(value(painter, L"LineThickness"), onePixel);

    painter.Place(cmd::ToolHScrollBar, {16, 200});
    SetVariable(painter, L"Height", L"200");
    // Height goes from 200 to that of the system's horizontal scroll bar. Switching StdHeight off
    // afterwards keeps this height and doesn't bring back the 200.
    SetVariable(painter, L"StdHeight", L"true");
    const std::wstring standard =
        std::to_wstring(vm_PixelsToUnits(GetSystemMetrics(SM_CYHSCROLL), UnitConversion::YToUnits));
    EXPECT_EQ(value(painter, L"Height"), standard);
    SetVariable(painter, L"StdHeight", L"false");
    EXPECT_EQ(value(painter, L"Height"), standard);

    painter.Place(cmd::ToolStaticHyperLink, {16, 300});
    // This is the value a new control starts with, as nothing has set Pointer here.
    EXPECT_EQ(value(painter, L"Pointer"), L"HyperLink!");
}

LONG g_erases = 0;
// The procedure that CountingErases stands in for. There is one of it, so only one window can be
// counted at a time, and it has to be set before messages are expected.
WNDPROC g_counted = nullptr;

// Counts erase messages and hands each message on to the window's former procedure, so the window
// behaves as before while it is watched.
LRESULT CALLBACK CountingErases(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND)
        ++g_erases;
    return CallWindowProcW(g_counted, window, message, wParam, lParam);
}

// An animation with no animation loaded has no size of its own to keep: resized, it no longer keeps one.
TEST_F(Design, AnAnimationResizedWithoutAnAnimationNoLongerKeepsItsOwnSize)
{
    const PainterDriver painter = WindowWith(cmd::ToolAnimation);
    // The size is on to begin with, so the false found after the resize is the effect of setting
    // Width.
    EXPECT_EQ(Value(painter, L"OriginalSize"), L"true");
    SetVariable(painter, L"Width", L"200");
    EXPECT_EQ(Value(painter, L"OriginalSize"), L"false");
}

// A selected calendar whose frame is painted again shows its handles again.
TEST_F(Design, ACalendarsHandlesComeBackWithItsFrame)
{
    const PainterDriver painter = WindowWith(cmd::ToolMonthCalendar);
    WithControl(painter, [&](CDS_Object& calendar) {
        const HWND window = calendar.ControlWindow();
        // Finishes painting that is still pending, so that the pixel read next is that of the
        // finished handle.
        UpdateWindow(window);
        const HDC dc = GetDC(window);
        const COLORREF handle = GetPixel(dc, 1, 1);
        // Paints over the corner in black or white, whichever the handle is not, so that the
        // handle can be told from the cover. The assertion proves that the cover was drawn.
        PatBlt(dc, 0, 0, 8, 8, handle == RGB(255, 255, 255) ? BLACKNESS : WHITENESS);
        ASSERT_NE(GetPixel(dc, 1, 1), handle);
        // A wParam of 1 asks for the whole frame to be painted and not only for a region of it.
        SendMessageW(window, WM_NCPAINT, 1, 0);
        EXPECT_EQ(GetPixel(dc, 1, 1), handle);
        ReleaseDC(window, dc);
    });
}

// The exported name check reads its record as the caption, the module of the texts, the context and the surface,
// and says itself why a taken name may not be given.
TEST_F(Design, TheNameCheckRefusesATakenNameWithItsOwnMessage)
{
    const PainterDriver painter = WindowWith(cmd::ToolCommandButton);
    painter.Place(cmd::ToolCommandButton, {16, 120});
    SurfaceContext* surface = nullptr;
    WithControl(painter, [&](CDS_Object& button) { surface = &button.Surface(); });
    // The type comes from the declaration and the address from the library's export, so the check
    // is called just as a caller from outside would call it.
    const auto check = reinterpret_cast<decltype(&KZWS_DlgVerObjectNameCallBack)>(
        GetProcAddress(GetModuleHandleW(L"kzudo170.dll"), "KZWS_DlgVerObjectNameCallBack"));
    // Empty until the check has answered on the IDE's thread. That keeps "not answered yet" apart
    // from an answer of false.
    std::optional<bool> answers[2];
    for (const auto& [name, answer] : {std::pair{L"cb_free", &answers[0]}, {L"cb_1", &answers[1]}}) {
        // The name and the place of the answer are copied into the lambda, because Begin may
        // return before it runs and the loop goes on to other values.
        ide.Begin([&, name, answer](tagThis* context) {
            const NameCheck record{L"Name", GetModuleHandleW(L"kzudo170.dll"), context, surface};
            *answer = check(name, &record);
        });
        // Two buttons were placed, so cb_1 is in use while cb_free is not. Only the taken name
        // brings up a message, and the check doesn't return until that is answered.
        if (answer == &answers[1])
            AnswerDialog(L"'cb_1' is a duplicate object name.");
        EXPECT_BECOMES(answer->has_value(), true);
    }
    EXPECT_EQ(answers[0], true);
    EXPECT_EQ(answers[1], false);
}

// A control is named as its name was typed, in the properties and in the window's source.
TEST_F(Design, AControlKeepsTheCaseOfItsNewName)
{
    const PainterDriver painter = WindowWith(cmd::ToolCommandButton);
    painter.SetProperty(L"Name", L"cb_OK");
    EXPECT_BECOMES(painter.Property(L"Name"), L"cb_OK");
    EXPECT_CONTAINS(SaveAs(L"w_named"), L"type cb_OK from commandbutton within w_named");
}

// A control whose transparency changes paints its face again over what it showed, faded or not, without an erase.
TEST_F(Design, ATransparencyChangeRepaintsTheControlWithoutErasingIt)
{
    const PainterDriver painter = WindowWith(cmd::ToolCheckBox);
    // Goes both ways: first from opaque to faded, then back to a transparency of 0.
    for (const wchar_t* transparency : {L"40", L"0"}) {
        WithControl(painter, [&](CDS_Object& control) {
            const HWND window = control.ControlWindow();
            // Clears what is still to be painted, so that the update area found after the change
            // comes from the change alone.
            UpdateWindow(window);
            Set(*VariablesOf(control).at(L"Transparency").Get(), transparency);
            EXPECT_EQ(control.m_pRecord->transparency, _wtoi(transparency));
            RECT changed{};
            EXPECT_TRUE(GetUpdateRect(window, &changed, FALSE)) << transparency;
            // Only an erase still owed is made now.
            g_erases = 0;
            // Watches the window only for the forced erase below and puts its own procedure back
            // right after, before other messages can reach a counter that is no longer wanted.
            g_counted = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingErases)));
            // RDW_ERASENOW sends WM_ERASEBKGND only if the pending update asks for an erase. A
            // count of zero therefore means that the change asked for painting alone.
            RedrawWindow(window, nullptr, nullptr, RDW_ERASENOW);
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_counted));
            EXPECT_EQ(g_erases, 0) << transparency;
        });
    }
}

// Undo brings back what the change found, also where the change would set off a consequence of its own: a dashed
// line thickened after its style was set, then made solid, is dashed and thick again.
TEST_F(Design, AnUndoBringsBackWhatTheChangeFoundWithoutItsConsequences)
{
    const PainterDriver painter = WindowWith(cmd::ToolLine);
    const std::wstring solid = Value(painter, L"LineStyle");
    std::wstring dashed;
    // Whichever style AnotherValue finds stands for the dashed one; the test needs only that it
    // isn't the one the line began with.
    WithControl(painter, [&](CDS_Object& line) { dashed = *AnotherValue(*VariablesOf(line).at(L"LineStyle").Get()); });
    SetVariable(painter, L"LineStyle", dashed.c_str());
    // Set after the style, because leaving the first style resets the thickness to one pixel, as
    // ChangesCarryTheirConsequences shows.
    SetVariable(painter, L"LineThickness", L"40");
    SetVariable(painter, L"LineStyle", solid.c_str());
    // Takes back only the return to the solid style. Set in the ordinary way, the dashed style
    // would bring the thickness down to one pixel again; after an undo it must still be 40.
    painter.Command(cmd::Undo);
    EXPECT_BECOMES(Value(painter, L"LineStyle"), dashed);
    EXPECT_EQ(Value(painter, L"LineThickness"), L"40");
}

TEST_F(Design, AListShowsAndSavesItsItems)
{
    const PainterDriver painter = WindowWith(cmd::ToolListBox);
    // The tilde keeps the quote inside the second text, so the items are Red and a"b. The list box
    // shows them without the escape, and the saved source has it again.
    SetVariable(painter, L"Item", L"{\"Red\",\"a~\"b\"}");
    EXPECT_EQ(painter.Surface().OfClass(L"ListBox").Items(), (std::vector<std::wstring>{L"Red", L"a\"b"}));
    EXPECT_CONTAINS(SaveAs(L"w_items"), L"Item[] = {\"Red\",\"a~\"b\"}");
}

TEST_F(Design, AFrameWindowDeclaresItsClient)
{
    // The menu is written to the library first, so that MenuName can be given the name of one that
    // exists.
    s_workspace->Write(L"m_frame.srm", SourceOf({L"m_frame", L"menu"}));
    const PainterDriver painter = NewWindow();
    IKZWS_Surface& surface = SurfaceIn(painter);
    ide.Run([&](tagThis*) {
        const Variables variables = VariablesOf(*surface.GetMainObject());
        Set(*variables.at(L"MenuName").Get(), L"m_frame");
        Set(*variables.at(L"WindowType").Get(), L"MDI!");
    });
    EXPECT_CONTAINS(SaveAs(L"w_frame"), L"type mdi_1 from mdiclient within w_frame");
}

// A window that is set disabled is still worked on: its surface takes the clicks that select its controls.
TEST_F(Design, ADisabledWindowStaysEditable)
{
    const PainterDriver painter = WindowWith(cmd::ToolCommandButton);
    // A click on the empty surface selects the window in place of the button. The window's rows
    // include no Name, which is how the test tells the two selections apart.
    painter.ClickSurface({200, 150});
    EXPECT_BECOMES(painter.Property(L"Name"), L"(no such row)");
    painter.GoToProperty(L"Enabled");
    // A space switches the row that has the focus, here from true to false.
    Type(L" ");
    EXPECT_BECOMES(painter.Property(L"Enabled"), L"false");
    // Enabled is stored for the running window only. If the surface itself were disabled, the
    // clicks that follow would not reach it.
    EXPECT_TRUE(IsWindowEnabled(painter.Surface()));
    painter.ClickSurface({30, 24});
    EXPECT_BECOMES(painter.Property(L"Name"), L"cb_1");
    painter.ClickSurface({200, 150});
    EXPECT_BECOMES(painter.Property(L"Name"), L"(no such row)");
}

// A client that keeps its own colour is declared in two lines; any other colour, the window background too, which is
// no default of the client, is written once between them.
TEST_F(Design, AFrameWindowKeepsTheColourOfItsClient)
{
    s_workspace->Write(L"m_frame.srm", SourceOf({L"m_frame", L"menu"}));
    const std::pair<const wchar_t*, RuntimeColor> cases[] = {
        {L"w_workspace_frame", color::AppWorkspace}, {L"w_window_frame", color::Window}, {L"w_red_frame", 255}};
    for (const auto& [name, client] : cases) {
        const PainterDriver painter = NewWindow();
        IKZWS_Surface& surface = SurfaceIn(painter);
        ide.Run([&](tagThis*) {
            const Variables variables = VariablesOf(*surface.GetMainObject());
            Set(*variables.at(L"MenuName").Get(), L"m_frame");
            Set(*variables.at(L"WindowType").Get(), L"MDI!");
            // Set on the object directly, past the row in the properties view, since only the
            // source written for each colour matters here.
            surface.GetMainObject()->m_mdiColor = client;
        });
        const std::wstring source = SaveAs(name);
        // After the forward declaration of the same name.
        const size_t declaration = source.rfind(L"type mdi_1 from mdiclient");
        ASSERT_NE(declaration, source.npos) << name;
        // Takes the text from the declaration up to its "end type", which is left out. A client in
        // its own colour has nothing there but the declaration line.
        const std::wstring body = source.substr(declaration, source.find(L"end type", declaration) - declaration);
        if (client == color::AppWorkspace) {
            EXPECT_EQ(body, L"type mdi_1 from mdiclient within " + std::wstring(name) + L"\r\n");
        } else {
            constexpr std::wstring_view kLine = L"long BackColor=";
            const size_t line = body.find(kLine);
            ASSERT_NE(line, body.npos) << body;
            // Cuts out what stands between "long BackColor=" and the end of the line. For
            // w_red_frame this is 255.
            EXPECT_EQ(body.substr(line + kLine.size(), body.find_first_of(L"\r\n", line) - line - kLine.size()),
                      std::to_wstring(client));
            EXPECT_EQ(Occurrences(body, L"BackColor"), 1u) << body;
        }
        painter.Close();

        const PainterDriver reopened = OpenWindow(name);
        RuntimeColor shown = 0;
        // Read from a newly opened painter, so the colour has been through the source. For the
        // first case, which has no colour line, it is the client's own again.
        ide.Run([&](tagThis*) { shown = SurfaceIn(reopened).GetMainObject()->m_mdiColor; });
        EXPECT_EQ(shown, client) << name;
        reopened.Close();
    }
}

// A Ravelin control inside a placed user object that asks for a pointer is given the pointer of its object.
TEST_F(Design, ARavelinControlInAPlacedUserObjectIsGivenThePointerOfItsObject)
{
    WritePanel();
    const PainterDriver painter = NewWindow();
    PlaceClass(painter, {L"u_panel", cmd::ToolUserObject, nullptr}, {16, 16});
    WithControl(painter, [&](CDS_Object& panel) {
        ASSERT_EQ(NameOfAncestor(panel), L"u_panel");
        wchar_t error[256] = L"";
        // Stands in for a control that the user object would hold while running. Its definition
        // asks for the cross as its pointer.
        RavelinObject* object = rve_ObjectCreate(L"ravelin(style=grid pointer='Cross!')\ndetail(height=20)\n"
                                                 L"table(column=(type=long name=id))\n"
                                                 L"column(band=detail id=1 name=id x=0 width=40)",
                                                 error, static_cast<int>(std::size(error)));
        ASSERT_TRUE(object) << error;
        const HWND grid = rve_CreateControl(kRavelinControlClass, 0, WS_CHILD, 0, 0, 40, 40, panel.ControlWindow(), 7,
                                            nullptr, object);
        ASSERT_TRUE(grid);
        // The wait pointer is set first, so a cross found afterwards must have been set in answer
        // to the command.
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        // Sent as a child reports to its parent: the low word of wParam is the ID 7 that the grid
        // was created with, the high word is the notification, and lParam is the grid's window.
        SendMessageW(panel.ControlWindow(), WM_COMMAND, MAKEWPARAM(7, 512), AsParam(grid));
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_CROSS));
        DestroyWindow(grid);
    });
}

// The colour of a frame's client is a row of the window's own; undone, the colour and the selection of the time of
// the change come back.
TEST_F(Design, UndoingTheClientColourBringsBackTheColourAndTheSelection)
{
    const PainterDriver painter = WindowWith(cmd::ToolCommandButton);
    IKZWS_Surface& surface = SurfaceIn(painter);
    // Makes the window a frame, which has a client whose colour can be set.
    ide.Run([&](tagThis*) { Set(*VariablesOf(*surface.GetMainObject()).at(L"WindowType").Get(), L"MDI!"); });
    // Selects the window by a click where no control lies. The change below is made with this
    // selection, and that is what undo has to bring back.
    painter.ClickSurface({300, 250});
    EXPECT_BECOMES(painter.Property(L"Title"), L"Untitled");
    painter.SetProperty(L"MDIClient Color", L"255");
    // The row takes the number and shows the name of the colour; the object holds 255.
    EXPECT_BECOMES(painter.Property(L"MDIClient Color"), L"Red");
    RuntimeColor client = 0;
    ide.Run([&](tagThis*) { client = surface.GetMainObject()->m_mdiColor; });
    EXPECT_EQ(client, 255u);

    // Moves the selection to the button, so that undo has a different one to replace.
    painter.ClickSurface({30, 24});
    EXPECT_BECOMES(painter.Property(L"Name"), L"cb_1");
    painter.Command(cmd::Undo);
    EXPECT_BECOMES(painter.Property(L"Title"), L"Untitled");
    ide.Run([&](tagThis*) { client = surface.GetMainObject()->m_mdiColor; });
    EXPECT_EQ(client, color::AppWorkspace);
    // Taking the colour back doesn't make the window count as saved.
    EXPECT_TRUE(IsModified(surface));
}

// A window creates its menu; a descendant only a menu other than its ancestor's, and destroys the ancestor's first
// when the ancestor has one.
TEST_F(Design, AWindowCreatesItsMenuAndADescendantOnlyAMenuOfItsOwn)
{
    s_workspace->Write(L"m_frame.srm", SourceOf({L"m_frame", L"menu"}));
    s_workspace->Write(L"m_other.srm", SourceOf({L"m_other", L"menu"}));
    // Makes the two ancestors that the cases build on, one with a menu and one without. They are
    // closed again before the descendants are opened.
    for (const auto& [ancestor, menu] : {std::pair(L"w_menued", L"m_frame"), std::pair(L"w_plain", L"")}) {
        const PainterDriver painter = NewWindow();
        ide.Run([&](tagThis*) { Set(*VariablesOf(*SurfaceIn(painter).GetMainObject()).at(L"MenuName").Get(), menu); });
        SaveAs(ancestor);
        painter.Close();
    }
    // Expected in the third case alone, where the ancestor has a menu and the descendant names
    // another.
    constexpr wchar_t kDestroy[] = L"if IsValid(this.MenuID) then destroy(this.MenuID)\r\n";
    // The four cases cover a new window with a menu, a descendant that keeps its ancestor's, one
    // that replaces it, and one that has a menu while its ancestor has none. The lines are
    // compared in order, from the head of the create event on.
    const struct {
        const wchar_t* ancestor; // none: a new window
        const wchar_t* menu;     // none: kept
        const wchar_t* lines;
    } cases[] = {
        {nullptr, L"m_frame",
         L"on w_menu_1.create\r\nif this.MenuName = \"m_frame\" then this.MenuID = create m_frame\r\n"},
        {L"w_menued", nullptr, L"on w_menu_2.create\r\ncall super::create\r\nend on"},
        {L"w_menued", L"m_other",
         L"on w_menu_3.create\r\ncall super::create\r\nif IsValid(this.MenuID) then destroy(this.MenuID)\r\n"
         L"if this.MenuName = \"m_other\" then this.MenuID = create m_other\r\n"},
        {L"w_plain", L"m_other",
         L"on w_menu_4.create\r\ncall super::create\r\nif this.MenuName = \"m_other\" then this.MenuID = create "
         L"m_other\r\n"},
    };
    int number = 0;
    for (const auto& [ancestor, menu, lines] : cases) {
        const std::wstring name = L"w_menu_" + std::to_wstring(++number);
        if (ancestor) {
            // These ancestors have no controls.
            const std::wstring heir = DescendantWindowSource(L"w_heir_" + std::to_wstring(number), ancestor);
            // Cuts the source off before its first "type cb_1", because the sample descendant
            // changes a button that these ancestors don't have.
            s_workspace->Write(L"w_heir_" + std::to_wstring(number) + L".srw", heir.substr(0, heir.find(L"type cb_1")));
        }
        const PainterDriver painter = ancestor ? OpenWindow(L"w_heir_" + std::to_wstring(number)) : NewWindow();
        IKZWS_Surface& surface = SurfaceIn(painter);
        ide.Run([&](tagThis*) {
            const Variables variables = VariablesOf(*surface.GetMainObject());
            // Changes something in all four cases, also in the one that leaves the menu alone. The
            // Tag has no part in the lines compared.
            Set(*variables.at(L"Tag").Get(), name);
            if (menu)
                Set(*variables.at(L"MenuName").Get(), menu);
        });
        const std::wstring source = SaveAs(name);
        EXPECT_CONTAINS(source, lines);
        EXPECT_EQ(source.find(kDestroy) != std::wstring::npos, number == 3) << name;
        painter.Close();
    }
}

// Some settings are made when a control's window is made: a change to one of them makes a new window, which shows
// it. Any other change leaves the window as it is.
TEST_F(Design, ASettingOfTheWindowsMakingMakesANewWindowAndAnyOtherKeepsIt)
{
    // Names a tool, a property and whether its change makes a new window. Where a style is given,
    // styleWhenTrue says whether it is set for the value true or for false.
    const struct {
        UINT tool;
        const wchar_t* property;
        bool newWindow;
        DWORD style; // a window style that follows the new value, if any
        bool styleWhenTrue;
    } cases[] = {
        {cmd::ToolHTrackBar, L"Slider", true, TBS_NOTHUMB, false},
        {cmd::ToolTreeView, L"HasLines", true, TVS_HASLINES, true},
        {cmd::ToolTreeView, L"BackColor", false, 0, false},
        {cmd::ToolRichTextEdit, L"Init_RulerBar", true, 0, false},
        {cmd::ToolRichTextEdit, L"Init_WordWrap", false, 0, false},
        {cmd::ToolSingleLineEdit, L"Limit", false, 0, false},
    };
    const PainterDriver painter = NewWindow();
    for (int index = 0; const auto& [tool, property, newWindow, style, styleWhenTrue] : cases) {
        // Lays the controls out in rows of three so that they don't cover each other: the fifth,
        // with index 4, goes to 236, 196.
        painter.Place(tool, {16 + 220 * (index % 3), 16 + 180 * (index / 3)});
        ++index;
        HWND before = nullptr, after = nullptr;
        std::wstring value;
        WithControl(painter, [&](CDS_Object& control) {
            before = control.ControlWindow();
            const ComPtr<IMT_VariableQuery> variable = VariablesOf(control).at(property);
            value = AnotherValue(*variable.Get()).value_or(L"");
            // Both handles are read in one run, right before and right after the change, so
            // nothing else can replace the window between them.
            Set(*variable.Get(), value);
            after = control.ControlWindow();
        });
        ASSERT_NE(before, nullptr) << property;
        EXPECT_EQ(after != before, newWindow) << property;
        EXPECT_TRUE(IsWindow(after)) << property;
        // A replaced window must be gone as well; a control left with two windows would pass the
        // comparison above.
        EXPECT_EQ(IsWindow(before) != FALSE, !newWindow) << property;
        if (style) {
            // For Slider set to false, styleWhenTrue is false too, so the two are equal and
            // TBS_NOTHUMB is expected: a track bar without a slider has no thumb.
            EXPECT_EQ((GetWindowLongW(after, GWL_STYLE) & style) != 0, (value == L"true") == styleWhenTrue) << property;
        }
        if (tool == cmd::ToolSingleLineEdit) {
            // This setting keeps the window, so the existing edit has to be told of the new limit.
            EXPECT_EQ(SendMessageW(after, EM_GETLIMITTEXT, 0, 0), _wtoi(value.c_str()));
        }
    }
}

// A track bar lies along its kind, four times as long as it is thick in scroll-bar arrows, and counts to 100 in
// tens.
TEST_F(Design, ANewTrackBarLiesAlongItsKindAndCountsTo100InTens)
{
    const PainterDriver painter = NewWindow();
    // Turns a number of scroll-bar arrows into the text of a painter size. Eight arrows by two
    // make the track bar four times as long as it is thick, and the vertical kind swaps the two.
    const auto units = [](int metric, int times, UnitConversion axis) {
        return std::to_wstring(vm_PixelsToUnits(times * GetSystemMetrics(metric), axis));
    };
    const struct {
        UINT tool;
        std::wstring width, height;
    } kinds[] = {
        {cmd::ToolHTrackBar, units(SM_CXHSCROLL, 8, UnitConversion::XToUnits),
         units(SM_CYHSCROLL, 2, UnitConversion::YToUnits)},
        {cmd::ToolVTrackBar, units(SM_CXVSCROLL, 2, UnitConversion::XToUnits),
         units(SM_CYVSCROLL, 8, UnitConversion::YToUnits)},
    };
    for (int index = 0; const auto& [tool, width, height] : kinds) {
        // Places the second kind 200 pixels to the right of the first; the index is advanced
        // within the expression.
        painter.Place(tool, {16 + 200 * index++, 16});
        EXPECT_EQ(Value(painter, L"Width"), width);
        EXPECT_EQ(Value(painter, L"Height"), height);
        EXPECT_EQ(Value(painter, L"MaxPosition"), L"100");
        EXPECT_EQ(Value(painter, L"TickFrequency"), L"10");
    }
}

// A custom user object made external has empty class and library names; the window of an external one takes its
// Style's bits in addition to those it has, so that a smaller value keeps the bits set before.
TEST_F(Design, AUserObjectMadeExternalHasNoClassYetAndItsStyleOnlyAddsBits)
{
    ide.Begin([](tagThis* context) { KZ_Hyperlink(context, L"userobject://?action=new&udotype=cv"); });
    // Finds the new user object by its title, which is Untitled as long as it has not been saved.
    const PainterDriver painter(ide, L"Untitled");
    IKZWS_Surface& surface = SurfaceIn(painter);
    ide.Run([&](tagThis*) {
        CDS_Object& object = *surface.GetMainObject();
        const Variables variables = VariablesOf(object);
        EXPECT_TRUE(object.HasKind(kind_bit::CustomVisual));
        // The painter keeps it: no row sets it.
        ComPtr<IMT_VariableQuery> objectType;
        // Asked for by name, because VariablesOf leaves ObjectType out as a variable that no row
        // sets.
        ASSERT_HRESULT_SUCCEEDED(object.m_pType->GetVariable(KZStringPtr(L"ObjectType"), IID_PPV_ARGS(&objectType)));
        Set(*objectType.Get(), L"ExternalVisual!");
        EXPECT_TRUE(object.HasKind(kind_bit::ExternalVisual));
        // The new kind takes the place of the old one; the object doesn't count as both.
        EXPECT_FALSE(object.HasKind(kind_bit::CustomVisual));
        const Values values = ValuesOf(object);
        EXPECT_EQ(values.at(L"ClassName"), L"");
        EXPECT_EQ(values.at(L"LibraryName"), L"");
    });
    painter.Command(cmd::CloseSheet);
    AnswerDialog(L"Save changes to (Untitled)?", L"No");
    // The next object will be called Untitled as well, so this sheet has to be gone first, or the
    // second driver could take hold of it.
    WaitFor(L"the sheet to close", [&] { return !IsWindow(painter.Sheet()); });

    ide.Begin([](tagThis* context) { KZ_Hyperlink(context, L"userobject://?action=new&udotype=ev"); });
    const PainterDriver external(ide, L"Untitled");
    ide.Run([&](tagThis*) {
        const Variables variables = VariablesOf(*SurfaceIn(external).GetMainObject());
        // The library and the class come first, since an external object has no window of its own
        // class to show the style before they are known.
        Set(*variables.at(L"LibraryName").Get(), L"user32.dll");
        Set(*variables.at(L"ClassName").Get(), L"static");
        Set(*variables.at(L"Style").Get(), std::to_wstring(SS_CENTER));
        // SS_CENTER is 1 and SS_RIGHT is 2. The second setting adds to the first, so the window
        // ends with 3 and not with 2.
        Set(*variables.at(L"Style").Get(), std::to_wstring(SS_RIGHT));
    });
    const Control shown = external.Surface().OfClass(L"Static");
    EXPECT_EQ(GetWindowLongW(shown, GWL_STYLE) & SS_TYPEMASK, SS_CENTER | SS_RIGHT);
}

// A see-through tree view printed for what lies on it prints what lies behind it: here the window's red.
TEST_F(Design, ASeeThroughTreeViewPrintsWhatLiesBehindIt)
{
    const PainterDriver painter = WindowWith(cmd::ToolTreeView);
    IKZWS_Surface& surface = SurfaceIn(painter);
    const auto printed = [&] {
        COLORREF pixel = 0;
        // Has the tree view draw itself into a bitmap and returns a pixel from its middle, so what
        // lies on the screen above the control makes no difference.
        WithControl(painter, [&](CDS_Object& tree) {
            const HWND window = tree.ControlWindow();
            const HDC screen = GetDC(window);
            const HDC memory = CreateCompatibleDC(screen);
            // Made to match the screen's context: one made for the new memory context would be
            // monochrome and would lose the red.
            const HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 20);
            const HGDIOBJ old = SelectObject(memory, bitmap);
            SendMessageW(window, WM_PRINTCLIENT, AsParam(memory), PRF_CLIENT);
            pixel = GetPixel(memory, 10, 10);
            // The bitmap has to be taken out of the context before it can be deleted.
            SelectObject(memory, old);
            DeleteObject(bitmap);
            DeleteDC(memory);
            ReleaseDC(window, screen);
        });
        return pixel;
    };
    ide.Run([&](tagThis*) { Set(*VariablesOf(*surface.GetMainObject()).at(L"BackColor").Get(), L"255"); });
    // The tree view's own colour is green under the see-through bit. If the bit were ignored, the
    // pixel would come out green and not the window's red.
    SetVariable(painter, L"BackColor", std::to_wstring(0x20000000 | RGB(0, 255, 0)).c_str());
    EXPECT_EQ(printed(), RGB(255, 0, 0));
    // One of its own colour prints itself.
    SetVariable(painter, L"BackColor", std::to_wstring(RGB(0, 255, 0)).c_str());
    EXPECT_NE(printed(), RGB(255, 0, 0));
}

// A window lays its controls out without asking first; the dimension not given follows from their number.
TEST_F(Design, AWindowLaysItsControlsOutInAGridWithoutAsking)
{
    const PainterDriver painter = NewWindowWithTwoTexts();
    IKZWS_Surface& surface = SurfaceIn(painter);
    painter.ClickSurface({300, 250});
    EXPECT_BECOMES(painter.Property(L"Title"), L"Untitled");
    // With two controls and one row, two columns are needed, and GridColumns is filled in without
    // a question.
    painter.SetProperty(L"GridRows", L"1");
    EXPECT_BECOMES(painter.Property(L"GridColumns"), L"2");
    std::set<std::wstring> cells;
    ide.Run([&](tagThis*) {
        for (int index = 0; index < surface.GetControlCount(); ++index) {
            const CDS_Object* control = surface.GetControl(index);
            if (control == surface.GetMainObject())
                continue;
            std::wstring cell;
            for (const wchar_t* property : {L"GridRow", L"GridColumn"}) {
                // GridRow and GridColumn are kept by the painter and missing from VariablesOf, so
                // they are asked for by name. A cell is put together as "row,column".
                ComPtr<IMT_VariableQuery> variable;
                KZStringPtr value;
                if (SUCCEEDED(control->m_pType->GetVariable(KZStringPtr(property), IID_PPV_ARGS(&variable))))
                    variable->GetValue(value.Out());
                cell += (cell.empty() ? L"" : L",") + value.ToString();
            }
            cells.insert(cell);
        }
    });
    // A set, as it doesn't matter which control takes which cell. Two controls in the same cell
    // would leave a single entry and fail.
    EXPECT_EQ(cells, (std::set<std::wstring>{L"1,1", L"1,2"}));
}

// The docking settings of both kinds and of every state have the same labels: in the environment the three choices
// show one set of them at a time, the first of each; elsewhere every set shows.
TEST_F(Design, TheDockingChoicesShowOneSetOfTheSettingsAtATimeInTheEnvironment)
{
    const PainterDriver painter = WindowWith(cmd::ToolCommandButton);
    // Counts the rows with this label, since here the same label can stand in the view more than
    // once.
    const auto rows = [&](const wchar_t* label) {
        const std::vector<std::wstring> labels = painter.Properties().Items();
        return static_cast<int>(std::ranges::count(labels, label));
    };
    const auto shown = [&] { return std::vector<int>{rows(L"Tabs Area"), rows(L"Tab Color"), rows(L"Title Bar")}; };
    painter.ClickSurface({200, 150});
    EXPECT_BECOMES(painter.Property(L"Property Set"), L"TabbedDocument");
    EXPECT_EQ(painter.Property(L"Property Set (Tab State)"), L"Active");
    EXPECT_EQ(painter.Property(L"Property Set (Title Bar State)"), L"Active");
    EXPECT_EQ(shown(), (std::vector<int>{1, 1, 1}));

    UINT kept = 0;
    // The painter's own context says in which product it runs.
    tagThis& context = *SurfaceIn(painter).GetSurface()->context;
    // Puts the context into the designer's mode and keeps the old flags for the end of the test.
    ide.Run([&](tagThis*) { kept = std::exchange(context.modeFlags, mode::Designer); });
    // Selects the button and then the window again, so that the window's rows are built anew under
    // the changed mode.
    painter.ClickSurface({30, 24});
    EXPECT_BECOMES(painter.Property(L"Name"), L"cb_1");
    painter.ClickSurface({200, 150});
    EXPECT_BECOMES(painter.Property(L"Property Set"), L"TabbedDocument");
    const std::vector<int> everywhere = shown();
    // Restored before the counts are compared, so a failure there can't leave the IDE in the other
    // mode for the tests that follow.
    ide.Run([&](tagThis*) { context.modeFlags = kept; });
    EXPECT_EQ(everywhere, (std::vector<int>{2, 6, 2}));
}

TEST_F(Design, TheWindowTypeDecidesWhichFrameSettingsTheWindowKeeps)
{
    s_workspace->Write(L"m_frame.srm", SourceOf({L"m_frame", L"menu"}));
    const PainterDriver painter = NewWindow();
    IKZWS_Surface& surface = SurfaceIn(painter);
    const auto set = [&](const wchar_t* name, const wchar_t* value) {
        ide.Run([&](tagThis*) { Set(*VariablesOf(*surface.GetMainObject()).at(name).Get(), value); });
    };
    // Picks out the named values only, so they can be compared with a short list. A name that the
    // window doesn't have throws.
    const auto shown = [&](std::initializer_list<const wchar_t*> names) {
        Values all, wanted;
        ide.Run([&](tagThis*) { all = ValuesOf(*surface.GetMainObject()); });
        for (const wchar_t* name : names)
            wanted[name] = all.at(name);
        return wanted;
    };
    // The settings that depend on the window type. The first three are set before the type
    // changes, so that a response window has something to clear.
    const auto framed = {L"MenuName", L"HScrollBar", L"UnitsPerLine", L"MinBox", L"MaxBox", L"Resizable"};
    set(L"MenuName", L"m_frame");
    set(L"HScrollBar", L"true");
    set(L"UnitsPerLine", L"5");

    set(L"WindowType", L"response!");
    // A response window loses its menu, its scroll bar and its frame boxes, and the 5 of
    // UnitsPerLine goes back to 0.
    EXPECT_EQ(shown(framed), (Values{{L"MenuName", L""},
                                     {L"HScrollBar", L"false"},
                                     {L"UnitsPerLine", L"0"},
                                     {L"MinBox", L"false"},
                                     {L"MaxBox", L"false"},
                                     {L"Resizable", L"false"}}));
    set(L"WindowType", L"popup!");
    set(L"MenuName", L"m_frame");
    set(L"HScrollBar", L"true");
    // A popup window may have both, so they stay as they were just set.
    EXPECT_EQ(shown({L"MenuName", L"HScrollBar"}), (Values{{L"MenuName", L"m_frame"}, {L"HScrollBar", L"true"}}));
    set(L"WindowType", L"child!");
    // A child window gives up only the menu: the scroll bar set for the popup is still there.
    EXPECT_EQ(shown({L"MenuName", L"HScrollBar"}), (Values{{L"MenuName", L""}, {L"HScrollBar", L"true"}}));

    const std::wstring source = SaveAs(L"w_child_type");
    EXPECT_CONTAINS(source, L"windowtype WindowType = child!");
    // The menu named while the window was a popup must not be left anywhere in the source.
    EXPECT_EQ(source.find(L"m_frame"), std::wstring::npos);
}

// The surface is sized again only for the frame settings; the others leave it as it is.
TEST_F(Design, OnlyTheFrameSettingsSizeTheSurfaceAgain)
{
    // Static, because the procedure below is a lambda turned into a plain function pointer, which
    // can't capture anything.
    static int s_framings = 0;
    static WNDPROC s_procedure = nullptr;
    const PainterDriver painter = NewWindow();
    IKZWS_Surface& surface = SurfaceIn(painter);
    const HWND window = painter.Surface();
    ide.Run([&](tagThis*) {
        // Done on the IDE's thread, which also handles the surface's messages, so none can arrive
        // before s_procedure is stored.
        s_procedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            window, GWLP_WNDPROC,
            reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
                // SWP_FRAMECHANGED marks a call that has the frame worked out again, which tells
                // it apart from an ordinary move or change of size.
                if (message == WM_WINDOWPOSCHANGING && (FromParam<WINDOWPOS>(lParam)->flags & SWP_FRAMECHANGED))
                    ++s_framings;
                return CallWindowProcW(s_procedure, hwnd, message, wParam, lParam);
            })));
    });
    const std::pair<const wchar_t*, const wchar_t*> frameSettings[] = {
        {L"TitleBar", L"false"},  {L"Resizable", L"false"}, {L"HScrollBar", L"true"},
        {L"VScrollBar", L"true"}, {L"Border", L"false"},    {L"ClientEdge", L"true"}};
    const std::pair<const wchar_t*, const wchar_t*> otherSettings[] = {
        {L"Tag", L"a tag"},    {L"Title", L"Another title"}, {L"ControlMenu", L"false"},
        {L"MinBox", L"false"}, {L"Center", L"false"},        {L"UnitsPerLine", L"5"}};
    // Pairs each group of settings with whether its changes must size the surface again.
    for (const auto& [settings, sizes] :
         {std::pair(std::span(frameSettings), true), std::pair(std::span(otherSettings), false)}) {
        for (const auto& [name, value] : settings) {
            int framings = 0;
            ide.Run([&](tagThis*) {
                // Set to zero and read within the same run, so only what the one change brings
                // about is counted.
                s_framings = 0;
                Set(*VariablesOf(*surface.GetMainObject()).at(name).Get(), value);
                framings = s_framings;
            });
            EXPECT_EQ(framings > 0, sizes) << name;
        }
    }
    // Puts the surface's own procedure back, so that closing the window no longer goes through the
    // lambda.
    ide.Run([&](tagThis*) { SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_procedure)); });
}

TEST_F(Design, APickerRefusesADateBefore1800)
{
    const PainterDriver painter = WindowWith(cmd::ToolDatePicker);
    // Both the bound and the value itself are tried with the last day before 1800; what was there
    // before must stay.
    for (const wchar_t* property : {L"MinDate", L"Value"}) {
        std::wstring before;
        WithControl(painter, [&](CDS_Object& picker) { before = ValuesOf(picker).at(property); });
        SetVariable(painter, property, L"1799-12-31");
        WithControl(painter, [&](CDS_Object& picker) { EXPECT_EQ(ValuesOf(picker).at(property), before) << property; });
    }
}

TEST_F(Design, APickerWhoseSourceHasNoValueShowsTodayAsItDoesRunning)
{
    const PainterDriver placing = WindowWith(cmd::ToolDatePicker);
    std::wstring source = SaveAs(L"w_dated");
    placing.Close();
    const size_t value = source.find(L"Value = ");
    ASSERT_NE(value, source.npos);
    // The search goes back from the value to the line feed before it; the erase then takes the
    // whole line with its own line feed.
    const size_t lineStart = source.rfind(L'\n', value) + 1;
    source.erase(lineStart, source.find(L'\n', value) + 1 - lineStart);
    // The 7 is the length of w_dated. Going on from the same position ends, because in w_undated
    // the "w_" is followed by a "u" and so doesn't match again.
    for (size_t at = source.find(L"w_dated"); at != source.npos; at = source.find(L"w_dated", at))
        source.replace(at, 7, L"w_undated");
    s_workspace->Write(L"w_undated.srw", source);

    const Control picker = OpenWindow(L"w_undated").Surface().OfClass(DATETIMEPICK_CLASSW);
    SYSTEMTIME shown{};
    SYSTEMTIME today{};
    // GDT_VALID means that the picker holds a date at all; a picker without one would answer
    // otherwise.
    ASSERT_EQ(picker.Send(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)), GDT_VALID);
    GetLocalTime(&today);
    SaveScreenshot(L"picker_without_value_in_painter");
    // Only the date is compared, since the time of day goes on between the two readings.
    EXPECT_EQ(std::tuple(shown.wYear, shown.wMonth, shown.wDay), std::tuple(today.wYear, today.wMonth, today.wDay));
}

// A value is taken only as a date that exists within the range, with its fraction of a second; a range whose ends
// would cross is refused, and so is a bound that is no date. Choosing the time format turns the up-down on; a scroll
// leaves the picker to be painted again whole.
TEST_F(Design, APickerKeepsItsValueWithinItsRangeAndFollowsItsFormat)
{
    const PainterDriver painter = NewWindow();
    painter.Place(cmd::ToolCommandButton, {16, 160});
    painter.Place(cmd::ToolDatePicker, {16, 16});
    // Placed after the picker and after another button, so that the picker has a sibling on either
    // side when its window is replaced.
    painter.Place(cmd::ToolCommandButton, {200, 160});
    painter.ClickSurface({20, 20});
    EXPECT_BECOMES(painter.Property(L"Name"), L"dp_1");
    // Reads the time stored in the record and not the text of a row, so the milliseconds are
    // compared too.
    const auto value = [&] {
        SYSTEMTIME time{};
        WithControl(painter, [&](CDS_Object& picker) { time = picker.m_pRecord->Block<DatePickerBlock>().value; });
        return std::tuple(time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond,
                          time.wMilliseconds);
    };
    using Moment = decltype(value());
    // The fraction .5 is kept as 500 milliseconds.
    SetVariable(painter, L"Value", L"2020-05-06 07:08:09.5");
    EXPECT_EQ(value(), Moment(2020, 5, 6, 7, 8, 9, 500));
    SetVariable(painter, L"MinDate", L"1950-01-01");
    // The first of these does not exist; the second exists but lies an hour before the minimum of
    // 1950-01-01. Both leave the earlier value in place.
    for (const wchar_t* refused : {L"2021-02-30 10:00:00", L"1949-12-31 23:00:00"}) {
        SetVariable(painter, L"Value", refused);
        EXPECT_EQ(value(), Moment(2020, 5, 6, 7, 8, 9, 500)) << refused;
    }
    const std::wstring maximum = Value(painter, L"MaxDate");
    // The first would put the end of the range before its start in 1950; the second is not written
    // as a date that the property takes.
    for (const wchar_t* refused : {L"1900-01-01", L"31.12.2999"}) {
        SetVariable(painter, L"MaxDate", refused);
        EXPECT_EQ(Value(painter, L"MaxDate"), maximum) << refused;
    }

    EXPECT_EQ(Value(painter, L"ShowUpDown"), L"false");
    painter.GoToProperty(L"Format");
    painter.GoToProperty(L"Format");
    // Typing the first letter chooses TimeOfDay! from the values of Format.
    Type(L"t");
    Press(VK_RETURN);
    EXPECT_BECOMES(painter.Property(L"Format"), L"TimeOfDay!");
    EXPECT_BECOMES(Value(painter, L"ShowUpDown"), L"true");
    WithControl(painter, [](CDS_Object& picker) {
        const HWND window = picker.ControlWindow();
        EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & DTS_UPDOWN);
        // With nothing left to paint, the update area found after the scroll can only come from
        // the scroll.
        UpdateWindow(window);
        SendMessageW(window, WM_HSCROLL, SB_LINERIGHT, 0);
        EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE));
    });
    // Laid out from the right, it is a new window in the same place among the buttons.
    const auto placed = [&] {
        // Holds the window, the sibling just above it and whether it is laid out from the right.
        std::tuple<HWND, HWND, LONG> window;
        WithControl(painter, [&](CDS_Object& picker) {
            const HWND shown = picker.ControlWindow();
            window = {shown, GetWindow(shown, GW_HWNDPREV), GetWindowLongW(shown, GWL_EXSTYLE) & WS_EX_LAYOUTRTL};
        });
        return window;
    };
    const auto [before, above, unlaid] = placed();
    // There has to be a sibling above, or the later comparison of the two neighbours would hold
    // for two nulls.
    ASSERT_NE(above, nullptr);
    EXPECT_EQ(unlaid, 0);
    SetVariable(painter, L"RightToLeft", L"true");
    const auto [after, aboveAfter, laid] = placed();
    EXPECT_NE(after, before);
    // The new window must be put where the old one was. A window is made at the top of its
    // siblings, where it would have no neighbour above.
    EXPECT_EQ(aboveAfter, above);
    EXPECT_EQ(laid, WS_EX_LAYOUTRTL);
}

// A graph that shows what lies behind it paints that again when it moves; an opaque one is left as it is.
TEST_F(Design, OnlyATransparentGraphRepaintsWhenItMoves)
{
    const PainterDriver painter = WindowWith(cmd::ToolGraph);
    // The first colour is 0x20000000, the bit that also makes the tree view see-through; the
    // second is 0xFFFFFF, plain white.
    for (const auto& [color, repaints] : {std::pair{L"536870912", true}, {L"16777215", false}}) {
        SetVariable(painter, L"BackColor", color);
        WithControl(painter, [&](CDS_Object& graph) {
            const HWND window = graph.ControlWindow();
            UpdateWindow(window);
            // The message is sent without moving the window, so the system has no reason to
            // repaint, and the update area shows only what the graph itself asks for.
            SendMessageW(window, WM_MOVE, 0, 0);
            EXPECT_EQ(GetUpdateRect(window, nullptr, FALSE) != 0, repaints) << color;
        });
    }
}

// The calendar's font is chosen in the font dialog, which offers neither a colour nor a strikeout; what is chosen
// becomes the calendar font properties, its size in points.
TEST_F(Design, APickersCalendarFontComesFromTheFontDialog)
{
    const PainterDriver painter = WindowWith(cmd::ToolDatePicker);
    painter.GoToProperty(L"FontName");
    painter.GoToProperty(L"FontName");
    Press(VK_RETURN, {VK_CONTROL});
    const Control dialog = WaitForDialog(L"Font");
    // In the system's font dialog chx1 is the strikeout box, cmb4 the list of colours and stc4 its
    // label.
    EXPECT_FALSE(dialog.Item(chx1).IsEnabled());
    EXPECT_FALSE(dialog.Item(cmb4).IsEnabled());
    EXPECT_FALSE(dialog.Item(stc4).IsEnabled());
    // cmb3 is the list of sizes. The 14 points are stored as -14, where the minus sign marks a
    // size in points.
    dialog.Item(cmb3).Select(L"14");
    dialog.Push(L"OK");
    EXPECT_BECOMES(Value(painter, L"CalendarTextSize"), L"-14");
    EXPECT_EQ(painter.Property(L"FontName"), Value(painter, L"CalendarFontName"));
    // The record holds points as well: its height is the same -14 and not a number of pixels.
    WithControl(painter,
                [](CDS_Object& picker) { EXPECT_EQ(picker.m_pRecord->Block<DatePickerBlock>().font.lfHeight, -14); });
}

// The kind of combo box follows ShowList and AllowEdit, each turning on or off what the other needs. Each new kind is
// a new window, above its siblings, with the items; the limit reaches its field, and while it is selected it is
// framed in black round its whole window.
TEST_F(Design, ADropDownListBoxTakesItsKindInANewWindowThatKeepsItsItems)
{
    const PainterDriver painter = WindowWith(cmd::ToolDropDownListBox);
    painter.Place(cmd::ToolCommandButton, {16, 160});
    painter.ClickSurface({20, 20});
    EXPECT_BECOMES(painter.Property(L"Name"), L"ddlb_1");
    SetVariable(painter, L"Item", L"{\"Red\",\"Green\"}");
    const HWND button = painter.Surface().OfClass(WC_BUTTONW);
    const auto window = [&] {
        HWND list = nullptr;
        WithControl(painter, [&](CDS_Object& control) { list = control.ControlWindow(); });
        return list;
    };
    // Goes down from the upper window through its siblings. The answer is false if the end is
    // reached without meeting the lower one.
    const auto above = [](HWND upper, HWND lower) {
        for (HWND next = GetWindow(upper, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT)) {
            if (next == lower)
                return true;
        }
        return false;
    };
    // The low two bits of the style hold the kind: 1 is simple, 2 drop-down and 3 drop-down list.
    EXPECT_EQ(GetWindowLongW(window(), GWL_STYLE) & 3, CBS_DROPDOWNLIST);
    // The steps build on each other. Showing the list turns editing on and gives the simple kind;
    // turning editing off hides the list again and gives the drop-down list; editing alone gives
    // the drop-down.
    const struct {
        const wchar_t* property;
        const wchar_t* value;
        const wchar_t* showList;
        const wchar_t* allowEdit;
        LONG kind;
    } steps[] = {
        {L"ShowList", L"true", L"true", L"true", CBS_SIMPLE},
        {L"AllowEdit", L"false", L"false", L"false", CBS_DROPDOWNLIST},
        {L"AllowEdit", L"true", L"false", L"true", CBS_DROPDOWN},
    };
    for (const auto& [property, set, showList, allowEdit, kind] : steps) {
        const HWND before = window();
        SetVariable(painter, property, set);
        const std::wstring step = Format(L"%s %s", property, set);
        EXPECT_EQ(Value(painter, L"ShowList"), showList) << step;
        EXPECT_EQ(Value(painter, L"AllowEdit"), allowEdit) << step;
        EXPECT_EQ(GetWindowLongW(window(), GWL_STYLE) & 3, kind) << step;
        // The kind is fixed when a combo box is made, so a change of kind has to bring a new
        // window, and the items must have been put into it again.
        EXPECT_NE(window(), before) << step;
        EXPECT_TRUE(above(window(), button)) << step;
        EXPECT_EQ(Control(window()).Items(), (std::vector<std::wstring>{L"Red", L"Green"})) << step;
    }
    SetVariable(painter, L"Sorted", L"true");
    // Turning Sorted on rearranges the items that are already there.
    EXPECT_EQ(Control(window()).Items(), (std::vector<std::wstring>{L"Green", L"Red"}));
    // A new font leaves the design size as it was, and the selected list shows it whole.
    const auto sizes = [&] {
        std::pair<SIZE, SIZE> both;
        WithControl(painter, [&](CDS_Object& control) {
            const RECT shown = ScreenRect(control.ControlWindow());
            both = {SIZE{control.m_pRecord->width, control.m_pRecord->height}, SIZE{Width(shown), Height(shown)}};
        });
        return both;
    };
    const SIZE designed = sizes().first;
    SetVariable(painter, L"TextSize", L"-16");
    const auto [kept, shown] = sizes();
    EXPECT_EQ(std::pair(kept.cx, kept.cy), std::pair(designed.cx, designed.cy));
    EXPECT_EQ(std::pair(shown.cx, shown.cy), std::pair(designed.cx, designed.cy));
    SetVariable(painter, L"Limit", L"10");
    // The limit belongs to the edit field inside the combo box. GetComboBoxInfo gives its window
    // as hwndItem, and cbSize must be filled in for the call.
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    ASSERT_TRUE(GetComboBoxInfo(window(), &parts));
    EXPECT_EQ(SendMessageW(parts.hwndItem, EM_GETLIMITTEXT, 0, 0), 10);

    const auto corners = [&] {
        std::vector<COLORREF> colors;
        WithControl(painter, [&](CDS_Object& control) {
            const HWND list = control.ControlWindow();
            // Has the frame and the inside painted now, so the corners read below show the present
            // state.
            RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
            const RECT bounds = ScreenRect(list);
            const WindowDC dc(list);
            // Reads the first and the last pixel of the whole window, which includes the frame;
            // the coordinates count from the window's corner and not from its client area.
            colors = {GetPixel(dc, 0, 0), GetPixel(dc, Width(bounds) - 1, Height(bounds) - 1)};
        });
        return colors;
    };
    SaveScreenshot(L"drop-down-list-selected");
    EXPECT_EQ(corners(), (std::vector<COLORREF>{RGB(0, 0, 0), RGB(0, 0, 0)}));
}

// A drop-down list box that is let go of shrinks to its field, and what its list covered is painted again: here a
// text that its new window, made for a new kind, had been put over.
TEST_F(Design, ADropDownListBoxLetGoOfShowsWhatItsListCovered)
{
    const PainterDriver painter = WindowWith(cmd::ToolDropDownListBox);
    painter.Place(cmd::ToolStaticText, {30, 40});
    IKZWS_Surface& surface = SurfaceIn(painter);
    // Colours the window red, so that a place where the text was not painted again would show red.
    ide.Run([&](tagThis*) { Set(*VariablesOf(*surface.GetMainObject()).at(L"BackColor").Get(), L"255"); });
    painter.ClickSurface({20, 20});
    EXPECT_BECOMES(painter.Property(L"Name"), L"ddlb_1");
    // Makes a window of another kind, which lies above the text that was placed before it.
    SetVariable(painter, L"AllowEdit", L"true");
    // Lets go of the list by a click on the empty surface, whereupon it shrinks and uncovers the
    // text.
    painter.ClickSurface({300, 300});
    ide.Settle();
    SaveScreenshot(L"drop-down-list-let-go");
    const HWND label = painter.Surface().OfClass(L"KZStatic170");
    COLORREF shown = 0;
    ide.Run([&](tagThis*) {
        const WindowDC dc(label);
        // This pixel is the text's own background if it was painted again, and the window's red if
        // it was not.
        shown = GetPixel(dc, 1, 1);
    });
    EXPECT_NE(shown, RGB(255, 0, 0));
}

TEST_F(Design, AnEditMaskShowsMinMaxAsTwoRows)
{
    const PainterDriver painter = WindowWith(cmd::ToolEditMask);
    painter.SetProperty(L"Min", L"1");
    painter.SetProperty(L"Max", L"20");
    // The two rows are stored as one value, with a tilde between the minimum and the maximum.
    WithControl(painter, [](CDS_Object& mask) { EXPECT_EQ(ValuesOf(mask).at(L"MinMax"), L"1~20"); });

    SetVariable(painter, L"MinMax", L"5~9");
    EXPECT_BECOMES(painter.Property(L"Max"), L"9");
    EXPECT_EQ(painter.Property(L"Min"), L"5");
    // A value without a tilde sets only the minimum, so the maximum stays 9.
    SetVariable(painter, L"MinMax", L"7");
    EXPECT_BECOMES(painter.Property(L"Min"), L"7");
    EXPECT_EQ(painter.Property(L"Max"), L"9");
    // An empty value changes neither: the rows still show 7 and 9.
    SetVariable(painter, L"MinMax", L"");
    ide.Settle();
    EXPECT_EQ(painter.Property(L"Min"), L"7");
    EXPECT_EQ(painter.Property(L"Max"), L"9");
}

// An edit mask keeps its text laid out from the left whatever RightToLeft says; only its alignment moves the text.
TEST_F(Design, AnEditMaskIsNeverLaidOutFromTheRight)
{
    const PainterDriver painter = WindowWith(cmd::ToolEditMask);
    // Takes the bits for the text's alignment first, then those for the reading order and a scroll
    // bar on the left, which must stay clear throughout.
    const auto styles = [&] {
        std::pair<LONG, LONG> both;
        WithControl(painter, [&](CDS_Object& mask) {
            both = {GetWindowLongW(mask.ControlWindow(), GWL_STYLE) & (ES_CENTER | ES_RIGHT),
                    GetWindowLongW(mask.ControlWindow(), GWL_EXSTYLE) & (WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR)};
        });
        return both;
    };
    SetVariable(painter, L"RightToLeft", L"true");
    using Styles = std::pair<LONG, LONG>;
    EXPECT_EQ(styles(), Styles(0, 0));
    // Left has no bit of its own, so 0 is expected for it; that case also shows that the bits of
    // the earlier alignments are taken away again.
    const std::pair<const wchar_t*, LONG> cases[] = {{L"right!", ES_RIGHT}, {L"center!", ES_CENTER}, {L"left!", 0}};
    for (const auto& [alignment, style] : cases) {
        SetVariable(painter, L"Alignment", alignment);
        EXPECT_EQ(styles(), Styles(style, 0)) << alignment;
    }
}

// The Mask row offers the masks of the data type that the edit mask takes, each with what it stands for.
TEST_F(Design, AnEditMaskOffersTheMasksOfItsDataType)
{
    // Both the date masks and the masks of date with time begin with these entries.
    const std::vector<std::wstring> dateParts{
        L"dd - Day of Month", L"mm - Month Number",        L"yy - Year",
        L"jjj - Julian Day",  L"mmm - Month Abbreviation", L"yyyy - Century and Year"};
    const std::vector<std::wstring> numbers{L"# - Number", L"[currency(7)] - International", L"###,###.00", L"#####"};
    // Takes the first list by value and adds to that copy, so dateParts is still whole for its
    // second use.
    const auto joined = [](std::vector<std::wstring> first, const std::vector<std::wstring>& then) {
        first.insert(first.end(), then.begin(), then.end());
        return first;
    };
    const struct {
        const wchar_t* dataType;
        std::vector<std::wstring> masks;
    } cases[] = {
        {L"StringMask!",
         {L"! - Upper Case", L"^ - Lower Case", L"# - Number", L"a - Alphanumeric", L"x - Any Character",
          L"###-##-####", L"#####"}},
        {L"NumericMask!", numbers},
        {L"DecimalMask!", numbers},
        {L"DateMask!", joined(dateParts, {L"[date] - International", L"mm/dd/yy", L"dd/mm/yy", L"mm/dd/yyyy",
                                          L"dd/mm/yyyy", L"dd/mmm/yy", L"jjj/yy", L"jjj/yyyy"})},
        {L"TimeMask!",
         {L"hh:mm:ss:fff - Hour:Min:Sec:Frctn", L"[time] - International", L"hh:mm:ss", L"hh:mm:ss:fffff"}},
        {L"DateTimeMask!",
         joined(dateParts, {L"[date][time] - International", L"hh:mm:ss:fff - Hour:Min:Sec:Frctn", L"mm/dd/yy hh:mm:ss",
                            L"dd/mm/yy hh:mm:ss", L"mm/dd/yyyy hh:mm:ss", L"dd/mm/yyyy hh:mm:ss", L"dd/mmm/yy hh:mm:ss",
                            L"jjj/yy hh:mm:ss", L"jjj/yyyy hh:mm:ss", L"mm/dd/yy hh:mm:ss:fff"})},
    };
    const PainterDriver painter = WindowWith(cmd::ToolEditMask);
    const Control view = painter.Sheet().OfClass(L"KZPropertiesView");
    // The group opens, and its Mask row follows its MaskDataType row.
    painter.GoToProperty(L"Mask");
    painter.GoToProperty(L"Mask");
    for (const auto& [dataType, masks] : cases) {
        ChooseMaskDataType(painter, dataType);
        painter.GoToProperty(L"MaskDataType");
        // One row further down from the data type lies the Mask row; F4 opens its list.
        Press(VK_DOWN);
        Press(VK_F4);
        ide.Settle();
        EXPECT_EQ(view.OfClass(WC_COMBOBOXW).Items(), masks) << dataType;
        if (std::wstring_view(dataType) == L"TimeMask!")
            SaveScreenshot(L"edit_mask_time_masks");
        // Closes the list without choosing, so the mask is not changed and the keys of the next
        // case don't go to an open list.
        Press(VK_ESCAPE);
        ide.Settle();
    }
}

// The drop-down calendar takes the place of the rows that it does without, and they come back without it; a new data
// type switches the spin control and the calendar off.
TEST_F(Design, AnEditMasksCalendarHidesTheRowsItDoesWithoutUntilANewDataTypeSwitchesItOff)
{
    const PainterDriver painter = WindowWith(cmd::ToolEditMask);
    painter.GoToProperty(L"Mask");
    painter.GoToProperty(L"Mask");
    ChooseMaskDataType(painter, L"DateMask!");
    // The rows that the calendar does without. They are looked for while it is on and once more
    // after it is off.
    const std::vector<const wchar_t*> dependents{L"Min", L"Max", L"UseCodeTable", L"Increment", L"DisplayData"};
    painter.GoToProperty(L"DropDownCalendar");
    Type(L" ");
    EXPECT_BECOMES(painter.Property(L"DropDownCalendar"), L"true");
    for (const wchar_t* row : dependents)
        EXPECT_EQ(painter.Property(row), L"(no such row)") << row;
    // The rows have changed, so the calendar's row is looked up again before the space switches it
    // back.
    painter.GoToProperty(L"DropDownCalendar");
    Type(L" ");
    EXPECT_BECOMES(painter.Property(L"DropDownCalendar"), L"false");
    for (const wchar_t* row : dependents)
        EXPECT_NE(painter.Property(row), L"(no such row)") << row;

    painter.GoToProperty(L"Spin");
    Type(L" ");
    // Spin is on before the data type changes, so the false read below is the effect of the
    // change.
    EXPECT_BECOMES(painter.Property(L"Spin"), L"true");
    ChooseMaskDataType(painter, L"StringMask!");
    WithControl(painter, [](CDS_Object& mask) {
        const Values values = ValuesOf(mask);
        EXPECT_EQ(std::pair(values.at(L"Spin"), values.at(L"DropDownCalendar")),
                  std::pair(std::wstring(L"false"), std::wstring(L"false")));
    });
    // The increment keeps its fraction.
    SetVariable(painter, L"Increment", L"0.5");
    WithControl(painter, [](CDS_Object& mask) { EXPECT_EQ(mask.m_pRecord->Block<EditBlock>().mask.increment, 0.5); });
}

TEST_F(Design, APictureListTakesTextsAndPictureIndexesFromOneTable)
{
    const PainterDriver painter = WindowWith(cmd::ToolPictureListBox);
    // The second has no picture index.
    FillItemsTable(painter, {{L"Red", L"1"}, {L"Green", L""}});
    EXPECT_BECOMES(painter.Surface().OfClass(L"ListBox").Items(), (std::vector<std::wstring>{L"Red", L"Green"}));
    WithControl(painter, [](CDS_Object& list) {
        const Values values = ValuesOf(list);
        EXPECT_EQ(values.at(L"Item"), L"{\"Red\",\"Green\"}");
        // The item whose index was left empty gets 1, so there are as many indexes as items.
        EXPECT_EQ(values.at(L"ItemPictureIndex"), L"{1,1}");
    });
}

TEST_F(Design, AnItemWithQuotesAndTildesComesBackFromTheLibrary)
{
    // This tests the whole way of a text: typed into the table, shown in the list box, escaped in
    // the source, read again and saved a second time.
    const PainterDriver painter = WindowWith(cmd::ToolPictureListBox);
    FillItemsTable(painter, {{L"a\"b~c", L"2"}});
    EXPECT_BECOMES(painter.Surface().OfClass(L"ListBox").Items(), std::vector<std::wstring>{L"a\"b~c"});
    const std::wstring source = SaveAs(L"w_quoted_items");
    // The item a"b~c is written as a~"b~~c: the quote gets a tilde before it and the tilde is
    // doubled.
    EXPECT_CONTAINS(source, L"{\"a~\"b~~c\"}");
    EXPECT_CONTAINS(source, L"{2}");
    painter.Close();

    const PainterDriver reopened = OpenWindow(L"w_quoted_items");
    EXPECT_BECOMES(reopened.Surface().OfClass(L"ListBox").Items(), std::vector<std::wstring>{L"a\"b~c"});
    reopened.Command(cmd::SaveWindowAs);
    PainterDriver::AnswerSaveDialog(L"w_quoted_again");
    ide.Sheet(L"w_quoted_again");
    // Apart from the window's name, the second source must equal the first. An escape added or
    // lost on each trip would show here.
    EXPECT_EQ(ReplaceAll(Source(L"w_quoted_again"), L"w_quoted_again", L"w_quoted_items"), source);
}

TEST_F(Design, TheAcceleratorAndTheLimitReachTheEditAndTheLibrary)
{
    const PainterDriver painter = WindowWith(cmd::ToolMultiLineEdit);
    painter.SetProperty(L"Accelerator", L"K");
    painter.SetProperty(L"Limit", L"5");
    const Control edit = painter.Surface().OfClass(WC_EDITW);
    // The limit has to reach the live edit control, not only the stored property; it is asked for
    // again after reopening.
    EXPECT_BECOMES(edit.Send(EM_GETLIMITTEXT), 5);
    WithControl(painter, [](CDS_Object& control) {
        // Typed as a capital K, the accelerator is stored in lower case, and that is also how the
        // row shows it after reopening.
        EXPECT_EQ(control.m_pRecord->accelerator, L'k');
        EXPECT_EQ(ValuesOf(control).at(L"Limit"), L"5");
    });
    SaveAs(L"w_accelerator");
    painter.Close();

    const PainterDriver reopened = OpenWindow(L"w_accelerator");
    reopened.ClickSurface({20, 20});
    EXPECT_BECOMES(reopened.Property(L"Accelerator"), L"k");
    EXPECT_BECOMES(reopened.Surface().OfClass(WC_EDITW).Send(EM_GETLIMITTEXT), 5);
}

TEST_F(Design, LongNamesAndTextsAreKeptWhole)
{
    // The name has 403 characters, the text 3003 and the title 603. The "end" behind the two texts
    // is missing if either is cut off.
    const std::wstring name = L"cb_" + std::wstring(400, L'n');
    const std::wstring text = std::wstring(3000, L't') + L"end";
    const std::wstring title = std::wstring(600, L'w') + L"end";
    // The lengths are put into an ordinary sample window by replacing its button's name, its
    // button's text and its title.
    std::wstring source = ReplaceAll(WindowSource(L"w_long"), L"cb_1", name);
    source = ReplaceAll(source, L"\"Push\"", L'"' + text + L'"');
    source = ReplaceAll(source, L"\"Sample window\"", L'"' + title + L'"');
    s_workspace->Write(L"w_long.srw", source);

    const PainterDriver painter = OpenWindow(L"w_long");
    EXPECT_BECOMES(painter.Property(L"Title"), title);
    // Selects the button of the sample window, whose rows then show the long name and text.
    painter.ClickSurface({80, 62});
    EXPECT_BECOMES(painter.Property(L"Text"), text);
    EXPECT_CONTAINS(painter.Property(L"Name"), name);
    const std::wstring saved = SaveAs(L"w_long_again");
    // Writing is checked apart from reading: the source saved under a new name must hold the three
    // texts unshortened.
    EXPECT_CONTAINS(saved, L"type " + name + L" from commandbutton within w_long_again");
    EXPECT_CONTAINS(saved, L"string Text = \"" + text + L'"');
    EXPECT_CONTAINS(saved, L"string Title = \"" + title + L'"');
}

TEST_F(Design, AnInkEditsAlignmentBecomesThePaintersAlignment)
{
    const PainterDriver painter = WindowWith(cmd::ToolInkEdit);
    for (const auto& [alignment, tool] : {std::pair(L"right!", cmd::TextRight), std::pair(L"center!", cmd::TextCenter),
                                          std::pair(L"left!", cmd::TextLeft)}) {
        SetVariable(painter, L"Alignment", alignment);
        // The style bar shows it once the menus are brought up to date.
        MenuState(tool);
        ide.Run([&](tagThis* context) {
            // The state holds several bits, so only the checked one is looked at.
            EXPECT_TRUE(KZ_ToolBarGetState(context, PainterWindowOf(painter.Sheet()), tool) & button_state::Checked)
                << alignment;
        });
    }
}

TEST_F(Design, APictureWhoseFileIsMissingKeepsItsName)
{
    const PainterDriver painter = WindowWith(cmd::ToolPicture);
    SetVariable(painter, L"PictureName", L"gone.bmp");
    EXPECT_CONTAINS(SaveAs(L"w_missing"), L"string PictureName = \"gone.bmp\"");
    SaveScreenshot(L"missing_picture_in_painter");
    // The picture is the only control of this window, so the first entry is its name.
    const std::wstring name = AllValues(painter).begin()->first;
    painter.Close();

    // The missing file must not make the painter drop the name when the window is read, either.
    EXPECT_EQ(AllValues(OpenWindow(L"w_missing"))[name][L"PictureName"], L"gone.bmp");
}

// While OriginalSize is on, a picture is as large as its file's picture, also after an undo brings the old picture
// back; a picture button adds the margin of its frame.
TEST_F(Design, APictureKeepsTheSizeOfItsPictureThroughAnUndo)
{
    const ScratchFolder folder;
    const std::wstring large = folder.Write(L"large.bmp", SquarePicture(40, RGB(200, 30, 30)));
    const std::wstring small = folder.Write(L"small.bmp", SquarePicture(20, RGB(30, 30, 200)));
    // A square picture has two different numbers as its sides, because units across and units down
    // are converted separately.
    const auto sides = [](int pixels) {
        return std::pair{std::to_wstring(vm_PixelsToUnits(pixels, UnitConversion::XToUnits)),
                         std::to_wstring(vm_PixelsToUnits(pixels, UnitConversion::YToUnits))};
    };
    const auto shown = [&](const PainterDriver& painter) {
        return std::pair{Value(painter, L"Width"), Value(painter, L"Height")};
    };

    const PainterDriver painter = WindowWith(cmd::ToolPicture);
    SetVariable(painter, L"PictureName", large.c_str());
    EXPECT_EQ(shown(painter), sides(40));
    // The second picture replaces the first, so one undo has to bring back the name and, with it,
    // the size of 40 pixels.
    SetVariable(painter, L"PictureName", small.c_str());
    EXPECT_EQ(shown(painter), sides(20));
    painter.Command(cmd::Undo);
    EXPECT_BECOMES(Value(painter, L"PictureName"), large);
    EXPECT_EQ(shown(painter), sides(40));
    EXPECT_EQ(Value(painter, L"OriginalSize"), L"true");

    painter.Place(cmd::ToolPictureButton, {16, 120});
    bool themed = false;
    // The margin depends on whether themes are supported, so this is asked of the button's own
    // surface.
    WithControl(painter, [&](CDS_Object& button) { themed = button.Surface().themesSupported; });
    SetVariable(painter, L"PictureName", small.c_str());
    // For the 20-pixel picture, the button is 20 pixels plus the margin on either axis, turned
    // into units.
    EXPECT_EQ(shown(painter), sides(20 + PictureButtonMargin(themed)));
    EXPECT_EQ(Value(painter, L"OriginalSize"), L"true");
}

// A picture button stored at another size than its picture's opens at the picture's, says so in the micro-help, and
// leaves nothing to undo.
TEST_F(Design, APictureButtonOpenedAtAnotherSizeTakesThatOfItsPicture)
{
    const ScratchFolder folder;
    const std::wstring picture = folder.Write(L"button.bmp", SquarePicture(24, RGB(30, 160, 30)));
    const PainterDriver painter = WindowWith(cmd::ToolPictureButton);
    bool themed = false;
    WithControl(painter, [&](CDS_Object& button) { themed = button.Surface().themesSupported; });
    SetVariable(painter, L"PictureName", picture.c_str());
    const std::wstring source = SaveAs(L"w_resized");
    painter.Close();
    const std::wstring width = L"integer Width = ";
    // The name also stands in the forward declaration, so the last one is taken; the first width
    // after it is the button's.
    const size_t at = source.find(width, source.rfind(L"type pb_1 from picturebutton"));
    ASSERT_NE(at, source.npos) << source;
    const size_t digits = at + width.size();
    // Replaces the digits of the width with 300 and keeps the rest of the source, so the stored
    // size no longer fits the picture.
    s_workspace->Write(L"w_resized.srw", source.substr(0, digits) + L"300"
                                             + source.substr(source.find_first_not_of(L"0123456789", digits)));

    const PainterDriver reopened = OpenWindow(L"w_resized");
    // The stored 300 must give way to the picture's 24 pixels plus the margin.
    const std::wstring side =
        std::to_wstring(vm_PixelsToUnits(24 + PictureButtonMargin(themed), UnitConversion::XToUnits));
    EXPECT_EQ(AllValues(reopened)[L"pb_1"][L"Width"], side);
    ide.Run([&](tagThis* context) {
        // The micro-help bar is found by its window class among the children of the frame.
        const HWND bar = FindWindowExW(context->hwndFrame, nullptr, L"KZHELP170", nullptr);
        EXPECT_EQ(WindowText(bar), L"The dimensions of one or more picture buttons have been changed to preserve the "
                                   L"picture's original size.");
    });
    IKZWS_Surface& surface = SurfaceIn(reopened);
    ide.Run([&](tagThis*) {
        // Starts as TRUE, so the test also fails if CanUndo doesn't write an answer.
        BOOL canUndo = TRUE;
        surface.GetMainObject()->Undo().CanUndo(&canUndo);
        EXPECT_FALSE(canUndo);
    });
}

// Placing it as the chooser does; the chooser of this system offers no controls.
TEST_F(Design, TwoActiveXControlsAreSavedUnderTheWindowsKeyWithConsecutiveIndexes)
{
    constexpr GUID kScriptControl = {0x0E59F1D5, 0x1FBE, 0x11D0, {0x8F, 0xF2, 0x00, 0xA0, 0xD1, 0x00, 0x38, 0xBC}};
    const PainterDriver painter = NewWindow();
    IKZWS_Surface& surface = SurfaceIn(painter);
    for (const POINT at : {POINT{16, 16}, POINT{200, 16}}) {
        ide.Run([&](tagThis*) {
            OleObject* created = nullptr;
            ASSERT_EQ(vm_OleCreateControlObject(kScriptControl, &created), S_OK);
            // Hands the ready-made object to the surface, which places it at the next click;
            // without that click it would not be part of the window.
            surface.PlaceNext(cmd::ToolOleControl, created);
        });
        painter.ClickSurface(at);
    }
    const std::wstring controlName = painter.Property(L"OLE Control Name");
    EXPECT_NE(controlName, L"");
    const std::wstring source = SaveAs(L"w_a");
    SaveScreenshot(L"activex_controls_in_painter");
    // The first index, 0, is the default and not written.
    EXPECT_EQ(Occurrences(source, L"string BinaryKey = \"w_a.win\""), 2u);
    EXPECT_EQ(Occurrences(source, L"integer BinaryIndex = 1\r\n"), 1u);
    // The two controls share the window's key and are told apart by their index, 0 and 1. Since
    // the 0 is left out, the word stands in the source just once.
    EXPECT_EQ(Occurrences(source, L"BinaryIndex"), 1u);
    painter.Close();

    const PainterDriver reopened = OpenWindow(L"w_a");
    reopened.ClickSurface({40, 40});
    // The name comes from the control itself, so having it after reopening shows that the control
    // was created again from the saved window.
    EXPECT_BECOMES(reopened.Property(L"OLE Control Name"), controlName);
}

// The suite's own control, which keeps a caption in its stream. The test sets the captions as the control's own
// property pages would.
class SampleControl {
public:
    // Enters the control under its class in the registry, with the library that lies beside the
    // running program. A test that calls this calls Unregister too, so that the control is not
    // offered to later tests.
    static void Register()
    {
        const std::wstring server = JoinPath(FolderOf(ModulePath(nullptr)), L"sample_control.dll");
        // Sizes are in bytes and include the terminating null, so a text of n characters takes (n
        // + 1) * sizeof(wchar_t). A null value name sets the default value of the key.
        const auto set = [](const std::wstring& key, const wchar_t* value, const std::wstring& text) {
            RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), value, REG_SZ, text.c_str(),
                            static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        };
        set(kKey, nullptr, L"Sample Control");
        set(kKey + std::wstring(L"\\Control"), nullptr, L"");
        set(kKey + std::wstring(L"\\InprocServer32"), nullptr, server);
        set(kKey + std::wstring(L"\\InprocServer32"), L"ThreadingModel", L"Apartment");
    }

    // Removes the class with its subkeys. Controls that are alive are not touched; the next
    // attempt to create one finds no server.
    static void Unregister() { RegDeleteTreeW(HKEY_CLASSES_ROOT, kKey); }

    // Calls the control's library directly. This reaches the painter's controls because the IDE
    // runs in the same process as the tests and so shares the loaded library.
    static void SetCaptions(const wchar_t* caption)
    {
        reinterpret_cast<void (*)(const wchar_t*)>(GetProcAddress(Module(), "SetSampleCaptions"))(caption);
    }

    // Makes the living controls ask their container for a size, given in pixels.
    static void RequestSizes(int widthPixels, int heightPixels)
    {
        reinterpret_cast<void (*)(int, int)>(GetProcAddress(Module(), "RequestSampleSizes"))(widthPixels, heightPixels);
    }

    static void AskToBeSaved() { reinterpret_cast<void (*)()>(GetProcAddress(Module(), "AskSamplesToBeSaved"))(); }

    // Of the controls that are alive.
    static std::multiset<std::wstring> Captions() { return Texts("SampleCaptions"); }
    // What their container named them to their server.
    static std::multiset<std::wstring> HostNames() { return Texts("SampleHostNames"); }

private:
    // Asks twice: a call without a buffer gives the length, a second one fills a buffer with room
    // for the terminating null. The answer holds one text per line. A multiset keeps equal texts
    // apart and makes the order of the controls irrelevant.
    static std::multiset<std::wstring> Texts(const char* exported)
    {
        const auto captions = reinterpret_cast<int (*)(wchar_t*, int)>(GetProcAddress(Module(), exported));
        std::wstring all(captions(nullptr, 0) + 1, L'\0');
        captions(all.data(), static_cast<int>(all.size()));
        std::multiset<std::wstring> each;
        for (const std::wstring& caption : Split(all.c_str(), L'\n')) {
            if (!caption.empty())
                each.insert(caption);
        }
        return each;
    }

    static constexpr wchar_t kKey[] = L"CLSID\\{B7E1C5A2-3D4F-4A61-8C2E-5F9A0D7B1E33}";

    // Loads the library at the first use and keeps it for the rest of the run, so the functions
    // looked up in it stay valid.
    static HMODULE Module()
    {
        static const HMODULE module = LoadLibraryW(L"sample_control.dll");
        return module;
    }
};

TEST_F(Design, AnActiveXControlKeepsWhatItStoresAlsoWhileItIsNotRegistered)
{
    const std::multiset<std::wstring> kKept = {L"Kept 1", L"Kept 2"};
    SampleControl::Register();
    const PainterDriver painter = NewWindow();
    for (const POINT at : {POINT{16, 16}, POINT{200, 16}}) {
        painter.Command(cmd::ToolOle);
        const Control dialog = WaitForDialog(L"Insert Object");
        dialog.OfClass(WC_LISTBOXW).Select(L"Sample Control");
        dialog.Push(L"OK");
        painter.ClickSurface(at);
    }
    EXPECT_BECOMES(painter.Property(L"OLE Control Name"), L"Sample Control");
    // Each is named to its server after the control that holds it.
    EXPECT_EQ(SampleControl::HostNames(), (std::multiset<std::wstring>{L"ole_1", L"ole_2"}));
    // A number is added to the given text, so the two controls can be told apart: Kept 1 and Kept
    // 2.
    ide.Run([](tagThis*) { SampleControl::SetCaptions(L"Kept "); });
    const std::wstring source = SaveAs(L"w_sampled");
    EXPECT_EQ(Occurrences(source, L"string BinaryKey = \"w_sampled.win\""), 2u);
    EXPECT_EQ(Occurrences(source, L"integer BinaryIndex = 1\r\n"), 1u);
    painter.Close();
    // The controls of the first painter have to be gone, or their captions would be mistaken for
    // those of the reopened window.
    EXPECT_BECOMES(SampleControl::Captions().size(), 0u);

    const PainterDriver reopened = OpenWindow(L"w_sampled");
    EXPECT_BECOMES(SampleControl::Captions(), kKept);
    SaveScreenshot(L"sample_controls_in_painter");
    reopened.Close();

    // Saved again without its server, the window keeps the controls' data as it was loaded.
    SampleControl::Unregister();
    const PainterDriver unregistered = OpenWindow(L"w_sampled");
    unregistered.ClickSurface({40, 40});
    // The control keeps its place and its name although its server is missing; only the name it
    // gives itself is empty, and no living control stands behind it.
    EXPECT_BECOMES(unregistered.Property(L"Name"), L"ole_1");
    EXPECT_EQ(unregistered.Property(L"OLE Control Name"), L"");
    EXPECT_TRUE(SampleControl::Captions().empty());
    SaveScreenshot(L"unregistered_controls_in_painter");
    // A change is needed so that Save has something to write. The controls' data is then written
    // without a server to ask for it.
    SetVariable(unregistered, L"Y", L"200");
    unregistered.Command(cmd::Save);
    EXPECT_CONTAINS(Source(L"w_sampled"), L"integer Y = 200");
    unregistered.Close();

    SampleControl::Register();
    OpenWindow(L"w_sampled");
    // The captions were not lost when the window was saved without the server.
    EXPECT_BECOMES(SampleControl::Captions(), kKept);
    SampleControl::Unregister();
}

// What the control asks of the design surface: a size of its own, which is no step to undo, and to be saved.
TEST_F(Design, WhatAnActiveXControlAsksChangesTheWindowWithoutAnUndoItem)
{
    SampleControl::Register();
    const PainterDriver painter = NewWindow();
    painter.Command(cmd::ToolOle);
    const Control dialog = WaitForDialog(L"Insert Object");
    dialog.OfClass(WC_LISTBOXW).Select(L"Sample Control");
    dialog.Push(L"OK");
    painter.ClickSurface({16, 16});
    // Gives the window a name and leaves it unmodified, so the changes seen below are those the
    // control asks for, and Save needs no dialog.
    SaveAs(L"w_sized");
    IKZWS_Surface& surface = SurfaceIn(painter);
    WithControl(painter, [&](CDS_Object& control) {
        // Clears the steps left by placing the control, so that a step found afterwards could only
        // come from the request for a size.
        control.Undo().Clear();
        SampleControl::RequestSizes(100, 50);
        // The 100 by 50 pixels are taken over at once, each turned into the units of its axis.
        const Values values = ValuesOf(control);
        EXPECT_EQ(values.at(L"Width"), std::to_wstring(vm_PixelsToUnits(100, UnitConversion::XToUnits)));
        EXPECT_EQ(values.at(L"Height"), std::to_wstring(vm_PixelsToUnits(50, UnitConversion::YToUnits)));
        BOOL canUndo = TRUE;
        control.Undo().CanUndo(&canUndo);
        EXPECT_FALSE(canUndo);
        EXPECT_TRUE(IsModified(surface));
    });
    ide.Command(cmd::Save);
    ide.Settle();
    ide.Run([&](tagThis*) {
        // Saving has cleared the mark, so the one seen after AskToBeSaved was set by that request.
        EXPECT_FALSE(IsModified(surface));
        SampleControl::AskToBeSaved();
        EXPECT_TRUE(IsModified(surface));
    });
    ide.Command(cmd::Save);
    EXPECT_CONTAINS(Source(L"w_sized"),
                    L"integer Height = " + std::to_wstring(vm_PixelsToUnits(50, UnitConversion::YToUnits)));
    SampleControl::Unregister();
}

// An empty container has the container's own window styles and, of the colours that new edit controls take, only
// the background.
TEST_F(Design, AnOleContainerHasItsOwnStylesAndTakesOnlyTheEditBackground)
{
    constexpr RuntimeColor kBack = 0x00A00000, kText = 0x000000C8;
    const PainterDriver painter = WindowWith(cmd::ToolCheckBox);
    WithControl(painter, [&](CDS_Object& box) {
        // Changes the colours that the surface gives to new edit controls. The container is placed
        // after this, so it is made with them in force.
        ToolColors& edits = box.Surface().tools.Colors(ColorKind::Input);
        edits = {kBack, kText};
    });
    painter.Command(cmd::ToolOle);
    // Cancelling the choice leaves the next click to place a container without an object.
    WaitForDialog(L"Insert Object").Push(L"Cancel");
    painter.ClickSurface({16, 220});
    EXPECT_BECOMES(painter.Property(L"Name"), L"ole_1");
    WithControl(painter, [&](CDS_Object& container) {
        EXPECT_EQ(GetWindowLongW(container.ControlWindow(), GWL_STYLE) & 0x0200FFFF, 0xB);
        EXPECT_EQ(container.m_pRecord->backColor, kBack);
        // The text colour differs from the one set for edits, while the background above is the
        // same.
        EXPECT_NE(container.m_pRecord->textColor, kText);
    });
}

// A container is taken to hold an object until it reports otherwise, so an empty one is saved under the window's
// key too, and opens again.
TEST_F(Design, AnEmptyOleContainerIsSavedUnderTheWindowsKey)
{
    const PainterDriver painter = NewWindow();
    painter.Command(cmd::ToolOle);
    // Cancelling still lets the click place something, namely a container without an object.
    WaitForDialog(L"Insert Object").Push(L"Cancel");
    painter.ClickSurface({16, 16});
    EXPECT_BECOMES(painter.Property(L"Name"), L"ole_1");
    EXPECT_CONTAINS(SaveAs(L"w_empty"), L"string BinaryKey = \"w_empty.win\"");
    painter.Close();

    const PainterDriver reopened = OpenWindow(L"w_empty");
    reopened.ClickSurface({40, 40});
    EXPECT_BECOMES(reopened.Property(L"Name"), L"ole_1");
}

// The system's chooser can't be shown here, so the product's own takes its place.
TEST_F(Design, TheOleToolOffersTheRegisteredControlsAndPlacesAnEmptyContainerWithoutAChoice)
{
    constexpr wchar_t kMissingClass[] = L"CLSID\\{5A1D0C3E-7B21-4E6A-9F0D-2C8E4B7A6D11}";
    // The class is registered as a control but has no server, so the dialog offers it and creating
    // it fails.
    RegSetKeyValueW(HKEY_CLASSES_ROOT, (std::wstring(kMissingClass) + L"\\Control").c_str(), nullptr, REG_SZ, L"", 2);
    // The size is in bytes: 17 characters and the terminating null, at 2 bytes each, make 36.
    RegSetKeyValueW(HKEY_CLASSES_ROOT, kMissingClass, nullptr, REG_SZ, L"A Missing Control", 36);
    const PainterDriver painter = NewWindow();
    // Counts the windows on the surface at any depth. A higher number after a click shows that
    // something was really placed, whatever its name.
    const auto placed = [&] { return painter.Surface().Descendants().size(); };
    const size_t empty = placed();
    // Brings up the dialog through the tool, checks the list, selects an item and leaves by the
    // given button.
    const auto choose = [&](const wchar_t* item, const wchar_t* button) {
        painter.Command(cmd::ToolOle);
        const Control dialog = WaitForDialog(L"Insert Object");
        const Control list = dialog.OfClass(WC_LISTBOXW);
        const std::vector<std::wstring> items = list.Items();
        // The real control must be listed once and the names must be in order.
        EXPECT_TRUE(std::ranges::count(items, L"ScriptControl Object") == 1 && std::ranges::is_sorted(items));
        EXPECT_EQ(dialog.Item(IDOK).Send(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
        list.Select(item);
        SaveScreenshot(L"insert_object_dialog");
        dialog.Push(button);
    };

    // Cancel counts although an item is selected: the click places an empty container.
    choose(L"ScriptControl Object", L"Cancel");
    painter.ClickSurface({16, 16});
    EXPECT_BECOMES(painter.Property(L"Name"), L"ole_1");
    const size_t one = placed();
    EXPECT_GT(one, empty);

    // The failure is reported, and yet the next click places a container, as it does after Cancel.
    choose(L"A Missing Control", L"OK");
    AnswerDialog(L"The object could not be inserted");
    painter.ClickSurface({220, 16});
    EXPECT_BECOMES(painter.Property(L"Name"), L"ole_2");
    const size_t two = placed();
    EXPECT_GT(two, one);

    choose(L"ScriptControl Object", L"OK");
    painter.ClickSurface({16, 220});
    EXPECT_BECOMES(painter.Property(L"Name"), L"ole_3");
    // Only this container holds a control, which gives its name.
    EXPECT_NE(painter.Property(L"OLE Control Name"), L"");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, kMissingClass);
}

// A dialog template with the style dialog's controls: edit fields and check boxes, as a caller of the exported
// dialog procedure supplies it.
std::vector<WORD> StyleDialogTemplate()
{
    std::vector<WORD> words;
    // The low word goes first, which is how a 32-bit value lies in memory here.
    const auto dword = [&](DWORD value) {
        words.push_back(LOWORD(value));
        words.push_back(HIWORD(value));
    };
    // An entry must begin on a 4-byte boundary, so a zero word is added after an odd number of
    // words.
    const auto align = [&] {
        if (words.size() % 2)
            words.push_back(0);
    };
    constexpr WORD kEdits[] = {style_dialog::Library, style_dialog::ClassName, style_dialog::Text, style_dialog::Style};
    constexpr WORD kBoxes[] = {style_dialog::Border, style_dialog::HScrollBar, style_dialog::VScrollBar};
    dword(WS_POPUP | WS_CAPTION | DS_SETFONT);
    dword(0);
    words.push_back(std::size(kEdits) + std::size(kBoxes));
    // These are the place and the size, then no menu, the standard window class and an empty
    // title, and the font size 8; the font's name follows with its terminating null.
    words.insert(words.end(), {0, 0, 200, 150, 0, 0, 0, 8});
    for (const wchar_t c : std::wstring_view(L"Tahoma"))
        words.push_back(c);
    words.push_back(0);
    short y = 4;
    for (const WORD id : kEdits) {
        align();
        dword(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL);
        dword(0);
        // After the place, size and ID, 0xFFFF says that the class is given by number: 0x0081 is
        // the edit control. The last two words are an empty text and no further data.
        words.insert(words.end(), {4, static_cast<WORD>(y), 180, 12, id, 0xFFFF, 0x0081, 0, 0});
        y += 16;
    }
    for (const WORD id : kBoxes) {
        align();
        dword(WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX);
        dword(0);
        // The same layout as above, with 0x0080 for the button class, which the style makes a
        // check box.
        words.insert(words.end(), {4, static_cast<WORD>(y), 180, 12, id, 0xFFFF, 0x0080, 0, 0});
        y += 16;
    }
    return words;
}

// The style field shows an external object's own bits, unsigned; OK leaves a style that was not edited as it is
// stored and takes a typed one.
TEST_F(Design, TheStyleDialogShowsAnExternalObjectsStyleUnsignedWithoutTheWindowsOwnBits)
{
    struct Case {
        const wchar_t* stored;
        const wchar_t* shown;
        const wchar_t* typed; // or nothing
        const wchar_t* storedAfter;
    };
    // The stored -2147483646 is 0x80000002 and shows as 2147483650. The stored 268435458 is
    // 0x10000002, whose high bit is WS_VISIBLE and is not shown, which leaves 2. Typing 2147483649
    // stores the same bits as the signed number -2147483647.
    const Case cases[] = {
        {L"-2147483646", L"2147483650", nullptr, L"-2147483646"},
        {L"268435458", L"2", nullptr, L"268435458"},
        {L"268435458", L"2", L"2", L"268435458"},
        {L"2", L"2", L"2147483649", L"-2147483647"},
    };
    ide.Begin([](tagThis* context) { KZ_Hyperlink(context, L"userobject://?action=new&udotype=ev"); });
    const PainterDriver painter(ide, L"Untitled");
    IKZWS_Surface& surface = SurfaceIn(painter);
    const std::vector<WORD> words = StyleDialogTemplate();
    // The third case types the 2 that is already shown, which counts as no edit: the stored value
    // keeps its hidden bit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::wstring shown, after;
        ide.Run([&](tagThis*) {
            const Variables variables = VariablesOf(*surface.GetMainObject());
            Set(*variables.at(L"LibraryName").Get(), L"user32.dll");
            Set(*variables.at(L"ClassName").Get(), L"static");
            Set(*variables.at(L"Style").Get(), c.stored);
            // Made without a modal loop, so one run can create the dialog, read its field, type
            // into it, send OK and destroy it. The surface goes in as the parameter and tells the
            // procedure which object it edits.
            const HWND dialog = CreateDialogIndirectParamW(
                GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(words.data()), painter.Sheet(),
                PU_MainStyleProc, AsParam(surface.GetSurface()));
            shown = WindowText(GetDlgItem(dialog, style_dialog::Style));
            if (c.typed)
                SetDlgItemTextW(dialog, style_dialog::Style, c.typed);
            // Sends what a push on OK would send; the template has no such button.
            SendMessageW(dialog, WM_COMMAND, IDOK, 0);
            DestroyWindow(dialog);
            KZStringPtr style;
            variables.at(L"Style")->GetValue(style.Out());
            after = style.ToString();
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(after, c.storedAfter);
    }
}

} // namespace
} // namespace kz::test
