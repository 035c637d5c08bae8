#include "painters/formpainter/form_painter.h"

#include "kz/database/signon.h"
#include "kz/devservices/application.h"
#include "kz/formpainter/controls.h"
#include "kz/formpainter/data_source.h"
#include "kz/library/dialogs.h"
#include "kz/painters/commands.h"
#include "kz/painters/surface.h"
#include "kz/ravelin/control.h"
#include "kz/ravelin/painter.h"
#include "kz/runtime/run.h"
#include "kz/runtime/scripts.h"
#include "kz/runtime/session.h"
#include "kz/runtime/system_types.h"
#include "kz/runtime/toolbar.h"
#include "kz/shell/help.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/messages.h"
#include "kz/shell/run.h"
#include "kz/shell/sheets.h"
#include "kz/shell/toolbars.h"
#include "kz/shell/util.h"
#include "kz/sqlpainter/context.h"
#include "kz/sqlpainter/exports.h"
#include "kz/sqlpainter/query_model.h"
#include "kz/sqlpainter/quick_select.h"
#include "painters/designobjects/design_object.h"
#include "painters/designobjects/ravelin_control.h"
#include "painters/designobjects/ravelin_inner.h"
#include "painters/formpainter/form_create.h"
#include "painters/formpainter/form_extra_props.h"
#include "painters/formpainter/form_type.h"
#include "painters/formpainter/formpainter_resources.h"
#include "painters/formpainter/layout_merge.h"
#include "painters/formpainter/quick_query_callback.h"
#include "painters/formpainter/relation.h"
#include "painters/formpainter/script_compile.h"
#include "painters/framework/framework_resources.h"
#include "painters/framework/menu_items.h"
#include "painters/surface/captions.h"
#include "painters/surface/group_save.h"
#include "painters/surface/object_names.h"
#include "painters/surface/popup_menus.h"
#include "painters/surface/selection.h"
#include "painters/surface/style_tools.h"
#include "painters/surface/surface_resources.h"
#include "support/file.h"
#include "support/library.h"
#include "support/path.h"
#include "support/ravelin_text.h"
#include "support/string_ptr.h"
#include "support/window.h"

namespace kz {
namespace {

using namespace form;
namespace ftext = form::text;

constexpr tagSheetCreate kFormSheet = {.menuId = res::Menu,
                                       .secondMenuId = menu::VisualShortcuts,
                                       .acceleratorId = res::Keys,
                                       .backgroundIndex = COLOR_WINDOW,
                                       .kind = SheetKind::Form,
                                       .iconId = res::SheetIcon};

constexpr wchar_t kWindowSection[] = L"window";
// While the library is being chosen, the entry to open looks again this often (milliseconds).
constexpr UINT_PTR kLibraryWaitTimer = 0x4642;
constexpr UINT kLibraryWaitPeriod = 100;

// A describe answer that gives no value.
bool IsNoValue(const std::wstring& answer)
{
    return answer.empty() || answer[0] == L'?';
}

// An argument's type word, a list as its element's type.
RavelinType ArgumentTypeOf(const std::wstring& word)
{
    constexpr std::pair<const wchar_t*, RavelinType> kTypes[] = {
        {L"string", RavelinType::String}, {L"datetime", RavelinType::DateTime}, {L"date", RavelinType::Date},
        {L"time", RavelinType::Time},     {L"decimal", RavelinType::Decimal},
    };
    for (const auto& [prefix, type] : kTypes) {
        if (_wcsnicmp(word.c_str(), prefix, wcslen(prefix)) == 0)
            return type;
    }
    return RavelinType::Number;
}

// The SQL painter's codes of the arguments' type words.
constexpr std::pair<const wchar_t*, BYTE> kArgumentCodes[] = {
    {L"number", arg_type::Number},     {L"numberlist", arg_type::NumberList},
    {L"string", arg_type::String},     {L"stringlist", arg_type::StringList},
    {L"datetime", arg_type::Datetime}, {L"datetimelist", arg_type::DatetimeList},
    {L"date", arg_type::Date},         {L"datelist", arg_type::DateList},
    {L"time", arg_type::Time},         {L"timelist", arg_type::TimeList},
    {L"decimal", arg_type::Decimal},   {L"decimallist", arg_type::DecimalList},
};

BYTE ArgumentCodeOf(const std::wstring& word)
{
    for (const auto& [name, code] : kArgumentCodes) {
        if (_wcsicmp(word.c_str(), name) == 0)
            return code;
    }
    return arg_type::String;
}

// The arguments that the SQL painter hands back with a statement.
std::vector<SelectArgument> ArgumentsOf(const tagPDVArgList* list)
{
    std::vector<SelectArgument> arguments;
    for (int i = 0; list && i < list->count; ++i) {
        const auto* row =
            std::ranges::find(kArgumentCodes, list->args[i].type, &std::pair<const wchar_t*, BYTE>::second);
        arguments.push_back({list->args[i].name, row == std::end(kArgumentCodes) ? L"string" : row->first});
    }
    return arguments;
}

// The design rows of a grid form control: a page of its detail band.
constexpr int kGridDesignRows = 15;

bool Modify(HWND control, const std::wstring& statement)
{
    return ApplyModify(control, statement);
}

std::wstring ModuleFolder()
{
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(ThisModule(), path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

} // namespace

bool ApplyModify(HWND control, const std::wstring& statement, HWND owner)
{
    wchar_t* error = rve_Modify(control, statement.c_str());
    if (!error)
        return true;
    const HWND box = owner ? owner : GetActiveWindow();
    MessageBoxW(box, error, L"rvModify Error", MB_OK);
    MessageBoxW(box, statement.c_str(), L"rvModify Syntax", MB_OK);
    rve_FreeString(error);
    return false;
}

std::wstring StandardStyleLibrary()
{
    return ModuleFolder() + L"kzstyles.kzl";
}

CKZWS_FormPainter::CKZWS_FormPainter(tagThis* owner)
    : CKZWS_SharedPainter(owner, PainterKind::Form), m_extraProps(MakeCom<CKZWS_FormExtraProps>(*this))
{
}

HRESULT CKZWS_FormPainter::Notify(EventCode code, void* data, LONG* answer)
{
    // The panes are laid out again: nothing stays selected across it.
    if (code == event::BeforeLayoutChange && !selection.Empty())
        KZWS_SelectionClear(*this);
    if (code == event::BindExtraProperties) {
        m_extraProps->BindIfShown(*static_cast<PropertiesViewRecord*>(data));
        ShowInnerStyle();
    }
    return CKZWS_SharedPainter::Notify(code, data, answer);
}

HWND CKZWS_FormPainter::Open(int /*painterCommand*/, EntryPtr entry)
{
    if (entry && entry->action != EntryAction::New && !CheckLibraryExists(*entry))
        return nullptr;
    m_keptEntry = std::move(entry);
    const HWND sheet = CreateSheet(kFormSheet);
    // As the window painter does: the entry opens as soon as the sheet is up, unless the library is still being chosen.
    if (sheet && WaitsForLibrary())
        SetTimer(windows.painter, kLibraryWaitTimer, kLibraryWaitPeriod, nullptr);
    else if (sheet)
        OpenKeptEntry();
    return sheet;
}

// The reporting variant asks for its library as it starts, while a painter that its command line names opens. The
// form's controls can load their data objects only from the session's libraries: opened before, they would show (and
// a save would store) empty grids in place of the form's objects. So an entry to open waits while the session has no
// library and the frame is held by the dialog that chooses one.
bool CKZWS_FormPainter::WaitsForLibrary() const
{
    if (!m_keptEntry || m_keptEntry->action == EntryAction::New || !context->hwndFrame || SessionLibraries() != 0)
        return false;
    return !IsWindowEnabled(context->hwndFrame);
}

int CKZWS_FormPainter::SessionLibraries() const
{
    int libraries = 0;
    if (const wchar_t** list = context->session ? vm_LibListGet(context->session, &libraries) : nullptr)
        vm_MemFree(context->session, list);
    return libraries;
}

void CKZWS_FormPainter::OnLibraryWait()
{
    if (WaitsForLibrary())
        return;
    KillTimer(windows.painter, kLibraryWaitTimer);
    OpenKeptEntry();
}

LRESULT CKZWS_FormPainter::Initialize()
{
    const LRESULT result = CKZWS_SharedPainter::Initialize();
    for (UINT id = res::FirstStyleIcon; id <= res::OtherStyleIcon; ++id)
        m_styleIcons.push_back(
            static_cast<HICON>(LoadImageW(ThisModule(), MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, 0)));
    for (UINT id = res::FirstSourceIcon; id < res::FirstSourceIcon + 3; ++id)
        m_sourceIcons.push_back(
            static_cast<HICON>(LoadImageW(ThisModule(), MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, 0)));
    const int stored = KZ_UtilGetProfInt(nullptr, kWindowSection, L"DefaultDataSource", 1);
    m_defaultDataSource = stored == 2 ? ctl::SqlSelect : stored == 3 ? ctl::Query : ctl::QuickSelect;
    return result;
}

void CKZWS_FormPainter::Terminate()
{
    for (const HICON icon : m_styleIcons)
        DestroyIcon(icon);
    for (const HICON icon : m_sourceIcons)
        DestroyIcon(icon);
    m_styleIcons.clear();
    m_sourceIcons.clear();
    DeleteTempObjects();
    ForgetRecords();
    CKZWS_SharedPainter::Terminate();
}

HICON CKZWS_FormPainter::StyleIcon(size_t index) const
{
    if (m_styleIcons.empty())
        return nullptr;
    return m_styleIcons[std::min(index, m_styleIcons.size() - 1)];
}

HICON CKZWS_FormPainter::DataSourceIcon(int dataSource) const
{
    const size_t index = static_cast<size_t>(dataSource - ctl::QuickSelect);
    return index < m_sourceIcons.size() ? m_sourceIcons[index] : nullptr;
}

void CKZWS_FormPainter::StoreDataSource(int dataSource)
{
    m_defaultDataSource = dataSource;
    const wchar_t* value = dataSource == ctl::SqlSelect ? L"2" : dataSource == ctl::Query ? L"3" : L"1";
    KZ_UtilPutProfStr(context, kWindowSection, L"DefaultDataSource", value);
}

TextId CKZWS_FormPainter::QuestionCaption() const
{
    return ftext::Caption;
}

int CKZWS_FormPainter::Message(UINT type, TextId text, const std::wstring& argument) const
{
    const std::wstring caption = LoadText(ftext::Caption);
    return _KZ_UtilMsgBox(context, windows.painter, caption.c_str(), type, ThisModule(), text, argument.c_str());
}

LRESULT CKZWS_FormPainter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        if (wParam != kLibraryWaitTimer)
            break;
        OnLibraryWait();
        return 0;
    case WM_CLOSE:
    case WM_QUERYENDSESSION: KZ_ToolBarReset(context, nullptr); return wParam == 0 && !MayClose(MB_YESNOCANCEL);
    // Close All and closing the workspace ask each painter first; unanswered, the whole close was refused.
    case msg::MayCloseWorkspace: StoreContext(lParam); return MayClose(MB_YESNOCANCEL);
    case msg::ClosesUnasked: return ClosesUnasked(*this);
    case msg::LinkedSheetText:
        if (const auto* reply = FromParam<const tagPDVReply>(lParam))
            ReceiveStatement(reinterpret_cast<HWND>(wParam), *reply);
        return 0;
    case msg::SheetUnlinked:
        if (reinterpret_cast<HWND>(wParam) == m_sqlPainter) {
            m_sqlPainter = nullptr;
            if (m_current && !RecordOf(m_current)->hasContent && !m_building)
                AbandonNewForm();
        }
        break;
    case msg::PrepareToRun:
    case msg::PrepareToDebug: return !MayClose(MB_YESNO);
    case WM_NOTIFY: {
        const auto& header = *FromParam<NMHDR>(lParam);
        if (header.code == StyleBarNotification::kCode
            && FontInnerObject(reinterpret_cast<const StyleBarNotification&>(header).font))
            return 0;
        break;
    }
    }
    return CKZWS_SharedPainter::WindowProc(message, wParam, lParam);
}

LRESULT CKZWS_FormPainter::OnCommand(CommandId command, HWND control, UINT notification)
{
    const ComPtr<IKZWS_Surface> keepAlive(this);
    switch (command) {
    case cmd::OpenKeptEntry: OpenKeptEntry(); return 0;
    case fcmd::NewFormDataSource: EditDataSource(); return 0;
    case fcmd::EditDataSource:
    case fcmd::EditDataSourcePopup:
        if (ChooseCurrent(command == fcmd::EditDataSource))
            EditDataSource();
        return 0;
    case cmd::SaveForm:
    case cmd::Save: Save(false); break;
    case fcmd::SaveFormAs:
    case cmd::SaveWindowAs:
        for (auto& [object, record] : m_records) {
            record.needsSave = record.tempStale = true;
            record.entry.clear();
        }
        Save(true);
        break;
    case fcmd::DeleteForm:
        lib_DeleteEntry(context, ObjectKind::Form, windows.painter);
        // Whatever went, the form's own entries are all written again at the next save.
        for (auto& [object, record] : m_records)
            record.needsSave = record.tempStale = true;
        document.MarkModified();
        RefreshCaption(*this);
        break;
    case cmd::RunForm: Run(); break;
    case fcmd::MasterDetail: RelateMasterAndDetail(); break;
    case fcmd::DetailHeight:
    case fcmd::HeaderHeight:
        if (const CDS_RVObject* picked = PickedInnerObject())
            RunBandHeightDialog(*this, *picked->m_pParent, picked);
        else if (ChooseCurrent() && RecordOf(m_current)->hasContent)
            RunBandHeightDialog(*this, *m_current, nullptr);
        break;
    case fcmd::GridLines:
        if (ChooseCurrent() && RecordOf(m_current)->hasContent) {
            // Lines that cannot be told, or are off, are turned on; any other setting off.
            const std::wstring lines = RavelinDescribe(m_current->ControlWindow(), L"ravelin.grid.lines");
            const bool show = IsNoValue(lines) || lines.starts_with(L"0");
            const std::wstring before = SourceOf(m_current->ControlWindow());
            if (Modify(m_current->ControlWindow(), show ? L"ravelin.grid.lines=1" : L"ravelin.grid.lines=0")) {
                MarkModified(*m_current);
                RecordEdit(*m_current, before, kz::text::UndoPropertyChange);
            }
        }
        break;
    case fcmd::ColumnText: EditGridText(); break;
    case cmd::SetFormStyle: ShowFormControlMenu(); return 0;
    case fcmd::PopupProperties: return CKZWS_SharedPainter::OnCommand(cmd::ObjectProperties, control, notification);
    case fcmd::CriteriaRequired: ToggleCriteria(L"criteria.required"); break;
    case fcmd::CriteriaOverridesEdit: ToggleCriteria(L"criteria.override_edit"); break;
    case cmd::Delete: {
        // The controls selected beside the objects inside form controls go too, the controls holding them stay.
        const ObjectList others = ControlsBesideInner();
        if (DeleteInnerObject() && others.empty())
            break;
        if (others.size() != selection.Count())
            ReplaceSelection(*this, others);
        return CKZWS_SharedPainter::OnCommand(command, control, notification);
    }
    case cmd::BringToFront:
    case cmd::SendToBack: {
        const bool others = !ControlsBesideInner().empty();
        if (ReorderInnerObject(command == cmd::BringToFront) && !others)
            break;
        return CKZWS_SharedPainter::OnCommand(command, control, notification);
    }
    case cmd::TabOrder: {
        if (!tabOrder.on)
            BeginColumnTabOrder();
        const LRESULT result = CKZWS_SharedPainter::OnCommand(command, control, notification);
        if (!tabOrder.on)
            RenumberColumnTabOrder();
        return result;
    }
    case cmd::BorderNone:
    case cmd::BorderShadowBox:
    case cmd::BorderBox:
    case cmd::BorderResize:
    case cmd::BorderUnderline:
    case cmd::BorderLowered:
    case cmd::BorderRaised:
        if (!BorderInnerObject(command))
            return CKZWS_SharedPainter::OnCommand(command, control, notification);
        break;
    case cmd::ToolColumn:
        KZ_ToolBarReset(context, nullptr);
        if (!ChooseCurrent()) {
            MessageBeep(MB_OK);
            break;
        }
        // The column goes where the next click is; on a grid at its left edge, with its heading.
        tools.current = command;
        mouseDrag.mode = DragMode::Placing;
        return 0;
    case cmd::ToolLine:
    case cmd::ToolOval:
    case cmd::ToolRectangle:
    case cmd::ToolRoundRectangle:
    case cmd::ToolStaticText:
    case cmd::ToolPicture:
    case cmd::ToolComputedField:
        // A form that a plain grid fills places drawings, texts and pictures on its window, as a window painter does.
        if (HasPlainGrid() && command != cmd::ToolComputedField)
            return CKZWS_SharedPainter::OnCommand(command, control, notification);
        // The click that follows puts the object inside a form control (PlaceTool).
        tools.current = command;
        mouseDrag.mode = DragMode::Placing;
        return 0;
    case cmd::EditScript:
    case fcmd::EditScriptOfSelection:
        // A button of a form is given an action rather than a script of its own.
        if (CDS_Object* button = SelectedButton()) {
            RunActionDialog(*this, *button);
            RefreshCaption(*this);
            break;
        }
        return CKZWS_SharedPainter::OnCommand(command, control, notification);
    case fcmd::UpdateProperties:
    case fcmd::UpdateCharacteristics:
        if (ChooseCurrent(command == fcmd::UpdateProperties)
            && rvp_UpdatePropertiesDialog(m_current->ControlWindow(), LoadText(ftext::Caption).c_str()))
            MarkModified(*m_current);
        break;
    case fcmd::PromptForCriteria:
        if (CDS_Object* retrieving = CriteriaControl();
            retrieving && rvp_PromptCriteriaDialog(retrieving->ControlWindow(), LoadText(ftext::Caption).c_str()))
            MarkModified(*retrieving);
        break;
    case cmd::PrintForm:
    case cmd::Print:
        // What prints is the form as saved: one that was not changed, or that is saved now.
        if (MayClose(MB_YESNO) && !document.Modified())
            PrintReport(print_kind::Window);
        break;
    case cmd::CloseSheet:
        if (MayClose(MB_YESNOCANCEL))
            windows.CloseSheet(1);
        break;
    default: return CKZWS_SharedPainter::OnCommand(command, control, notification);
    }
    if (Window())
        ResetToolbars();
    return 0;
}

UINT CKZWS_FormPainter::ControlMenu(const CDS_Object& control) const
{
    return m_records.contains(&control) ? res::FormControlMenu : 0;
}

// The surface is the painted window: each form control is fitted to it again.
void CKZWS_FormPainter::PaintedWindowResized()
{
    for (const auto& [object, record] : m_records)
        FitToWindow(*object, record);
}

void CKZWS_FormPainter::FitToWindow(const CDS_Object& control, const FormRecord& record)
{
    const HWND window = control.ControlWindow();
    if (!(record.kind & kind::Freeform) || !window || !windows.surface)
        return;
    RECT client{};
    GetClientRect(windows.surface, &client);
    int width = client.right;
    int height = client.bottom / 2;
    if (m_fillsSheet)
        width = height = 1;
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The engine's lengths are pixels.
    const bool unmarked = _wcsicmp(RavelinDescribe(window, L"ravelin.syntax.modified").c_str(), L"no") == 0;
    Modify(window, L"ravelin.detail.height=" + std::to_wstring(height));
    if (unmarked)
        rve_FreeString(rve_Modify(window, L"ravelin.syntax.modified=no"));
}

// The right-button menu of the form control worked on, from the keyboard, at the centre of the painter.
void CKZWS_FormPainter::ShowFormControlMenu()
{
    if ((!m_current || !RecordOf(m_current) || !m_current->ControlWindow()) && !ChooseCurrent())
        return;
    RECT client{};
    GetClientRect(windows.painter, &client);
    POINT centre{client.right / 2, client.bottom / 2};
    ClientToScreen(windows.painter, &centre);
    KZWS_ControlMenu(*this, *m_current, centre);
}

void CKZWS_FormPainter::UpdateMenus()
{
    CKZWS_SharedPainter::UpdateMenus();
    if (!m_menu || tabOrder.on)
        return;
    const bool hasForm = HasFormControl();
    for (const CommandId command : {fcmd::EditDataSource, fcmd::UpdateProperties, fcmd::PromptForCriteria, cmd::RunForm,
                                    cmd::ToolColumn, fcmd::DetailHeight, fcmd::HeaderHeight, fcmd::GridLines})
        EnableCommand(m_menu, command, hasForm);
    EnableCommand(m_menu, fcmd::MasterDetail, FirstFormControl(kind::Master) != nullptr);
    // A button of a form gets an action, which is its only script here.
    const bool oneButton = SelectedButton() != nullptr;
    EnableCommand(m_menu, cmd::EditScript, oneButton);
    EnableCommand(m_menu, fcmd::EditScriptOfSelection, oneButton);
    for (const auto& [command, setting] : {std::pair{fcmd::CriteriaRequired, L"criteria.required"},
                                           std::pair{fcmd::CriteriaOverridesEdit, L"criteria.override_edit"}}) {
        const std::optional<bool> on = CriteriaSetting(setting);
        EnableCommand(m_menu, command, on.has_value());
        CheckCommand(m_menu, command, on.value_or(false));
    }
}

bool CKZWS_FormPainter::EnsureConnection()
{
    // Sign-on answers with the connection there is, or asks to sign on again when it has been lost.
    const bool connecting = !context->transaction;
    if (connecting)
        ShowStatus(context, micro::Plain, ftext::Connecting);
    // The sign-on dialog is the form painter's: captioned as it, over its window.
    auto* signOn = FindExport<decltype(db::dts_Signon)>(LoadProductLibrary(L"kzdts170.dll"), "dts_Signon");
    const std::wstring caption = LoadText(ftext::Caption);
    context->transaction = signOn ? signOn(context, caption.c_str(), windows.painter, 0) : nullptr;
    if (connecting)
        ShowReady(context);
    if (context->transaction)
        return true;
    Message(MB_OK | MB_ICONQUESTION, ftext::NeedsConnection);
    return false;
}

void CKZWS_FormPainter::OpenKeptEntry()
{
    const EntryPtr entry = std::move(m_keptEntry);
    if (!EnsureConnection()) {
        windows.CloseSheet(1);
        return;
    }
    if (!entry || entry->action == EntryAction::New) {
        NewFromStyle();
        return;
    }
    const bool run = entry->action == EntryAction::Run;
    if (entry->action == EntryAction::Open || run)
        ShowObject(run ? CreationMode::OpenAndRun : CreationMode::Open, {0, entry->name, entry->library});
    if (!document.Main()) {
        windows.CloseSheet(1);
        return;
    }
    AttachFormControls();
    FitWindowToPainter();
}

void CKZWS_FormPainter::NewFromStyle()
{
    if (RunNewFormDialog(*this) != IDOK) {
        windows.CloseSheet(1);
        return;
    }
    const FormStyle chosen = Styles()[std::min(m_chosenStyle, Styles().size() - 1)];
    m_chosenDataSource = m_defaultDataSource;
    ShowObject(CreationMode::Copy, {0, chosen.window.c_str(), chosen.library.c_str()});
    if (!document.Main())
        return;
    AttachFormControls();
    // A style without a form control is shown as it stands; there is no data source to ask for.
    if (!m_current)
        return;
    FitWindowToPainter();
    PostMessageW(windows.painter, WM_COMMAND, fcmd::NewFormDataSource, 0);
}

// A control whose data object could not be loaded shows, in its place, an empty grid of no columns, which no form's
// data object is. Before the session has a library (the reporting variant asks for one as it starts, while the
// painter opens) nothing can be resolved yet: the controls load their objects again once it has one.
bool CKZWS_FormPainter::ResolvesDataObject(HWND control) const
{
    const std::wstring count = RavelinDescribe(control, L"ravelin.column.count");
    return SessionLibraries() == 0 || (!count.empty() && count != L"0");
}

// The form controls of the surface have their records from the time their windows were made; of them the first grid,
// or else the first control, is current, and a master makes every new data source a Quick Select. Once a master is
// found it stays current.
void CKZWS_FormPainter::AttachFormControls()
{
    m_current = nullptr;
    bool master = false;
    for (CDS_Object* object : document.Controls()) {
        const FormRecord* record = RecordOf(object);
        if (!record || master)
            continue;
        if (!m_current || record->kind == kind::Grid)
            m_current = object;
        if (record->kind & kind::Master) {
            m_current = object;
            m_chosenDataSource = ctl::QuickSelect;
            master = true;
        }
    }
    AttachTypes();
}

// A Ravelin control named as a part of a form is set up as one each time it is loaded; the first load gives it its
// record. A control that names a data object it could not load has nothing to show or to save, and gets none.
FormRecord* CKZWS_FormPainter::LoadFormControl(CDS_Object& object)
{
    const HWND window = object.ControlWindow();
    const int formKind = object.m_typeId == systype::Ravelin && window ? FormKindOf(object.m_szName) : 0;
    if (!formKind)
        return nullptr;
    // A control that holds a form is not duplicated: its copy would be no part of the form.
    object.m_style |= style_bit::HasInnerObjects;
    SetupControl(window, formKind);
    FormRecord* record = RecordOf(&object);
    if (!record) {
        const std::wstring entry = object.StringProperty(name::DataObject);
        if (!entry.empty() && !ResolvesDataObject(window)) {
            Message(MB_OK | MB_ICONEXCLAMATION, ftext::ComponentUnresolved);
            return nullptr;
        }
        record = &m_records[&object];
        record->kind = formKind;
        record->entry = entry;
        record->hasContent = !entry.empty();
        if (auto* ravelin = dynamic_cast<CDS_Ravelin*>(&object))
            ravelin->SetFormRecord(record);
    }
    m_current = &object;
    return record;
}

// The engine shows the control's definition and leaves the mouse's selection to the painter; its dialogs show the
// product's help, where it is installed. A grid has a page of empty rows to show its detail band on, any other
// control one.
void CKZWS_FormPainter::SetupControl(HWND window, int formKind)
{
    Modify(window, L"ravelin.showdefinition=yes\travelin.selected.mouse=no");
    if (const wchar_t* help = KZ_HelpFile(context); help && FileExists(help))
        Modify(window, L"ravelin.help.file=\"" + QuoteForModify(help)
                           + L"\" ravelin.help.command=1 ravelin.help.typeid.setsortexpr=\"120\"");
    // A mark that the engine made is the form's change, which the painter keeps from here on.
    SyncModified();
    Modify(window, L"ravelin.syntax.modified=no");
    const int rows = (formKind & kind::Grid) ? kGridDesignRows : 1;
    for (int row = 1; row <= rows; ++row)
        SendMessageW(window, rvm::InsertRow, 0, row);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        EnableWindow(child, FALSE);
}

void CKZWS_FormPainter::FreeRecord(const FormRecord& record)
{
    for (auto at = m_records.begin(); at != m_records.end(); ++at) {
        if (&at->second != &record)
            continue;
        DeleteTempObject(at->second);
        DetachRecord(*at->first);
        if (m_current == at->first)
            m_current = nullptr;
        m_records.erase(at);
        return;
    }
}

// The records go while their controls stay, as the painter closes or abandons a new form: the controls no longer
// hold them.
void CKZWS_FormPainter::ForgetRecords()
{
    for (const auto& [object, record] : m_records)
        DetachRecord(*object);
    m_records.clear();
    m_current = nullptr;
}

void CKZWS_FormPainter::DetachRecord(const CDS_Object& object)
{
    if (auto* ravelin = dynamic_cast<CDS_Ravelin*>(const_cast<CDS_Object*>(&object)))
        ravelin->SetFormRecord(nullptr);
}

// A form control that was deleted keeps its record while undo can bring it back; it is no part of the form meanwhile.
bool CKZWS_FormPainter::HasFormControl() const
{
    return std::ranges::any_of(m_records, [](const auto& row) { return row.first->ControlWindow() != nullptr; });
}

void CKZWS_FormPainter::FitWindowToPainter()
{
    if (!document.Main() || !document.Main()->m_pRecord || !HasPlainGrid())
        return;
    RECT client{};
    GetClientRect(windows.painter, &client);
    const int width = client.right - GetSystemMetrics(SM_CYVSCROLL) * 3 / 2;
    const int height = client.bottom - GetSystemMetrics(SM_CYHSCROLL) * 3 / 2;
    m_fillsSheet = true;
    if (windows.surface)
        MoveWindow(windows.surface, 0, 0, width, height, FALSE);
    KZWS_PainterResetFontTools(*this);
}

namespace {

struct ToolRow {
    CommandId command;
    DrawingTool tool;
    int widthSizes; // in SM_CXSIZE
    int heightSizes;
};

constexpr ToolRow kDrawingTools[] = {
    {cmd::ToolLine, DrawingTool::Line, 2, 2},
    {cmd::ToolOval, DrawingTool::Oval, 2, 2},
    {cmd::ToolRectangle, DrawingTool::Rectangle, 2, 2},
    {cmd::ToolRoundRectangle, DrawingTool::RoundRectangle, 2, 2},
    {cmd::ToolStaticText, DrawingTool::Text, 4, 1},
    {cmd::ToolPicture, DrawingTool::Picture, 4, 4},
    {cmd::ToolComputedField, DrawingTool::ComputedField, 4, 1},
};

} // namespace

std::wstring ProfileText(const wchar_t* key)
{
    wchar_t value[260] = L"";
    KZ_UtilGetProfStr(nullptr, L"ravelin window", key, L"", value, static_cast<int>(std::size(value)));
    return value;
}

unsigned long ProfileColor(const wchar_t* key, unsigned long otherwise)
{
    const std::wstring text = ProfileText(key);
    return text.empty() || !iswdigit(text[0]) ? otherwise : std::wcstoul(text.c_str(), nullptr, 10);
}

// The point is in the current form control's pixels; the surface places as a click there would.
void PF_FormRVControlCreate(SurfaceContext* surface, UINT /*modifiers*/, DWORD clickPoint)
{
    auto* painter = surface ? dynamic_cast<CKZWS_FormPainter*>(surface->painter) : nullptr;
    CDS_Object* control = painter ? painter->CurrentFormControl() : nullptr;
    const FormRecord* record = control ? painter->RecordOf(control) : nullptr;
    if (!record || !record->hasContent || !control->ControlWindow()) {
        MessageBeep(MB_OK);
        if (painter) {
            KZ_ToolBarReset(painter->context, painter->windows.painter);
            painter->tools.current = cmd::ToolSelect;
            painter->mouseDrag.mode = DragMode::None;
        }
        return;
    }
    POINT point{static_cast<short>(LOWORD(clickPoint)), static_cast<short>(HIWORD(clickPoint))};
    MapWindowPoints(control->ControlWindow(), painter->windows.surface, &point, 1);
    painter->PlaceTool(point);
}

// A drawing, a text, a picture or a computed field goes inside the form control under the click, as an object of
// the control's own; a grid shows columns and headings alone.
bool CKZWS_FormPainter::PlaceTool(POINT point)
{
    const auto* row = std::ranges::find(kDrawingTools, tools.current, &ToolRow::command);
    const bool column = tools.current == cmd::ToolColumn;
    if (row == std::end(kDrawingTools) && !column)
        return false;
    // On a form that a plain grid fills only columns and computed fields go inside a form control; a computed field
    // goes into no grid, and beeps below.
    if (HasPlainGrid() && !column && row->tool != DrawingTool::ComputedField)
        return false;
    KZ_ToolBarReset(context, windows.painter);
    tools.current = cmd::ToolSelect;
    mouseDrag.mode = DragMode::None;
    ShowReady(context);

    CDS_Object* control = nullptr;
    POINT inside{};
    for (const auto& [object, record] : m_records) {
        const HWND window = object->ControlWindow();
        POINT mapped = point;
        MapWindowPoints(windows.surface, window, &mapped, 1);
        RECT client{};
        if (window && GetClientRect(window, &client) && PtInRect(&client, mapped)) {
            control = const_cast<CDS_Object*>(object);
            // Where the click is in the control's object: a right-to-left control shows it mirrored, so that what
            // is placed there starts at the click and reaches to its left.
            inside = {rve_ObjectX(window, mapped.x), mapped.y};
        }
    }
    const FormRecord* record = control ? RecordOf(control) : nullptr;
    if (column && record && record->hasContent) {
        m_current = control;
        PlaceColumn(*control, (record->kind & kind::Grid) ? std::nullopt : std::optional(inside));
        return true;
    }
    if (!record || !record->hasContent || (record->kind & kind::Grid) || column) {
        MessageBeep(MB_OK);
        return true;
    }
    m_current = control;
    const ToolColors& colors = tools.Colors(ColorKind::Drawing);
    NewInnerObject object{.tool = row->tool,
                          .name = KZWS_ObjectUniqueName(*this, ClassOf(row->tool).type, ClassOf(row->tool).className),
                          .x = inside.x,
                          .y = inside.y,
                          .width = row->widthSizes * GetSystemMetrics(SM_CXSIZE),
                          .height = row->heightSizes * GetSystemMetrics(SM_CYSIZE),
                          .textColor = colors.text,
                          .backColor = colors.back};
    std::wstring statement;
    if (row->tool == DrawingTool::Text) {
        object.text = LoadText(ftext::NewText);
        object.textColor = ProfileColor(L"new_form_text_color", colors.text);
    } else if (row->tool == DrawingTool::ComputedField) {
        object.textColor = ProfileColor(L"new_form_column_color", colors.text);
    }
    statement = CreateStatement(object);
    // A text and a computed field stand on a transparent background, in the colour and border set for them.
    if (row->tool == DrawingTool::Text || row->tool == DrawingTool::ComputedField) {
        const wchar_t* name = object.name.c_str();
        const int border = BorderByName(
            ProfileText(row->tool == DrawingTool::Text ? L"new_form_text_border" : L"new_form_column_border"));
        statement += Format(L" %s.color='%lu' %s.background.mode='1' %s.background.color='%lu' %s.border='%i'", name,
                            object.textColor, name, name, kTransparentValue, name, border);
        statement += NewObjectFont(object.name);
    }
    if (ApplyEdit(*control, statement, kz::text::UndoControlAdd))
        PickInnerObject(*control, object.name);
    return true;
}

// A new object is picked as a click on it would pick it: its form control is selected, and the object is the one
// whose properties the view shows.
void CKZWS_FormPainter::PickInnerObject(CDS_Object& control, const std::wstring& name)
{
    auto* ravelin = dynamic_cast<CDS_Ravelin*>(&control);
    CDS_RVObject* inner = ravelin ? ravelin->InnerObject(name) : nullptr;
    if (!inner || !inner->m_pType)
        return;
    KZWS_SelectionClear(*this, false);
    KZWS_SelectObject(this, &control, true);
    selection.ShowInner(inner);
    KZWS_PainterSelectedObjects(*this);
}

CDS_Object* CKZWS_FormPainter::SelectedButton()
{
    CDS_Object* first = selection.Count() == 1 ? selection.First() : nullptr;
    return first && (first->m_typeId == systype::CommandButton || first->m_typeId == systype::PictureButton) ? first
                                                                                                             : nullptr;
}

FormRecord* CKZWS_FormPainter::RecordOf(const CDS_Object* object)
{
    const auto row = m_records.find(object);
    return row == m_records.end() ? nullptr : &row->second;
}

// A master/detail form asks, for its data source commands, whether the master or the detail is meant; otherwise
// the form control that the user is on, or the one worked on last.
bool CKZWS_FormPainter::ChooseCurrent(bool askMasterOrDetail)
{
    if (!HasFormControl()) {
        m_current = nullptr;
        return false;
    }
    if (m_current && !m_current->ControlWindow())
        m_current = nullptr;
    CDS_Object* master = FirstFormControl(kind::Master);
    CDS_Object* detail = FirstFormControl(kind::Detail);
    if (askMasterOrDetail && master && detail) {
        const INT_PTR answer = RunDataSourceChoice(*this);
        if (answer == IDCANCEL)
            return false;
        m_current = answer == IDYES ? master : detail;
        return true;
    }
    // The other form controls of a plain grid form read the grid's data: the grid is the one worked on.
    if (!master && !detail) {
        for (CDS_Object* object : document.Controls()) {
            if (const FormRecord* record = RecordOf(object); record && record->kind == kind::Grid)
                m_current = object;
        }
        if (m_current && RecordOf(m_current) && RecordOf(m_current)->kind == kind::Grid)
            return true;
    }
    if (selection.Current() && RecordOf(selection.Current()))
        m_current = selection.Current();
    else if (!m_current || !RecordOf(m_current))
        m_current = FirstFormControl(kind::Freeform | kind::Grid);
    return m_current != nullptr;
}

void CKZWS_FormPainter::AbandonNewForm()
{
    document.MarkModified(false);
    DeleteTempObjects();
    ForgetRecords();
    windows.CloseSheet(1);
}

void CKZWS_FormPainter::EditDataSource()
{
    if (!m_current)
        return;
    const FormRecord& record = *RecordOf(m_current);
    if (record.hasContent) {
        OpenSqlPainter(RavelinDescribe(m_current->ControlWindow(), L"ravelin.table.select"));
        return;
    }
    switch (m_chosenDataSource) {
    case ctl::SqlSelect: OpenSqlPainter({}); return;
    case ctl::Query:
        if (const auto statement = StatementFromQuery(); statement && BuildNewForm(*statement, {}))
            return;
        AbandonNewForm();
        return;
    default: break;
    }

    // Quick Select: a master/detail form asks for the master's table, then for the detail's.
    CDS_Object* first = m_current;
    const bool master = (record.kind & kind::Master) != 0;
    std::optional<std::wstring> statement = QuickSelect(!master);
    std::optional<std::wstring> detailStatement;
    if (statement && master) {
        CDS_Object* detail = FirstFormControl(kind::Detail);
        m_current = detail;
        if (detail)
            detailStatement = QuickSelect(false);
        m_current = first;
        if (!detailStatement)
            statement.reset();
    }
    if (!statement || !BuildNewForm(*statement, detailStatement))
        AbandonNewForm();
}

std::optional<std::wstring> CKZWS_FormPainter::QuickSelect(bool multiTable)
{
    using QuickQuery = decltype(KZC_QuickQuery);
    auto* quickQuery = FindExport<QuickQuery>(LoadProductLibrary(L"kzsql170.dll"), "KZC_QuickQuery");
    if (!quickQuery) {
        Message(MB_OK | MB_ICONSTOP, ftext::NoSqlPainter);
        return std::nullopt;
    }
    FormQuickQueryCallback callback(*this);
    wchar_t* answer = quickQuery(context, windows.painter, &callback, 0, multiTable ? 1 : 0);
    if (!answer)
        return std::nullopt;
    std::wstring statement = answer;
    shr_MemFree(context->heap, answer);
    if (statement.empty())
        return std::nullopt;
    return statement;
}

// The criteria asked for when a form retrieves are those of the control that retrieves first: a plain grid or a
// master, or else a freeform control of a form without a plain grid.
CDS_Object* CKZWS_FormPainter::CriteriaControl() const
{
    const bool plainGrid = HasPlainGrid();
    for (CDS_Object* object : document.Controls()) {
        const auto row = m_records.find(object);
        if (row == m_records.end() || !object->ControlWindow())
            continue;
        const int formKind = row->second.kind;
        if (formKind == kind::Grid || formKind == (kind::Freeform | kind::MasterOneToMany)
            || formKind == (kind::Grid | kind::MasterManyToOne) || (formKind == kind::Freeform && !plainGrid))
            return object;
    }
    return nullptr;
}

bool CKZWS_FormPainter::HasPlainGrid() const
{
    return std::ranges::any_of(m_records, [](const auto& row) { return row.second.kind == kind::Grid; });
}

CDS_Object* CKZWS_FormPainter::FirstFormControl(int kindBits) const
{
    for (CDS_Object* object : document.Controls()) {
        const auto row = m_records.find(object);
        if (row != m_records.end() && (row->second.kind & kindBits))
            return object;
    }
    return nullptr;
}

CDS_Object* CKZWS_FormPainter::LastFormControl(int kindBits) const
{
    CDS_Object* last = nullptr;
    for (CDS_Object* object : document.Controls()) {
        const auto row = m_records.find(object);
        if (row != m_records.end() && (row->second.kind & kindBits))
            last = object;
    }
    return last;
}

// The current control, and for a master its detail, are generated; a master and detail are then related.
bool CKZWS_FormPainter::BuildNewForm(const std::wstring& statement, const std::optional<std::wstring>& detailStatement)
{
    const WaitCursor wait;
    const ScopedValue building(m_building, true);
    CDS_Object* first = m_current;
    ShowStatus(context, micro::Plain, ftext::CreatingForm);
    bool built = BuildFromSelect(*first, statement);
    if (built && detailStatement) {
        CDS_Object* detail = FirstFormControl(kind::Detail);
        built = detail && BuildFromSelect(*detail, *detailStatement);
        if (built)
            PostMessageW(windows.painter, WM_COMMAND, fcmd::MasterDetail, 0);
    }
    ShowReady(context);
    m_current = first;
    return built;
}

std::optional<std::wstring> CKZWS_FormPainter::StatementFromQuery()
{
    EntryChoice choice{};
    lib_SelectEntryDialog(context, ObjectKind::Query, windows.painter, &choice);
    if (choice.status != ChoiceStatus::Chosen)
        return std::nullopt;
    const Library library(choice.library, LibMode::Read);
    std::wstring source;
    if (!library || library.ReadSource(std::wstring(choice.name) + L".srq", source) != LibStatus::Ok)
        return std::nullopt;
    // A query object's source holds its statement after the header lines.
    const size_t kzselect = source.find(L"KZSELECT");
    if (kzselect != std::wstring::npos)
        return source.substr(kzselect);
    return source;
}

void CKZWS_FormPainter::OpenSqlPainter(const std::wstring& select)
{
    const WaitCursor wait;
    auto* create = FindExport<decltype(PDV_Create)>(LoadProductLibrary(L"kzsql170.dll"), "PDV_Create");
    if (!create) {
        Message(MB_OK | MB_ICONSTOP, ftext::NoSqlPainter);
        if (!RecordOf(m_current)->hasContent)
            AbandonNewForm();
        return;
    }
    // A detail's own SELECT is edited without the conditions that relate it to its master.
    const bool detail = (RecordOf(m_current)->kind & kind::Detail) != 0;
    const std::wstring text = detail ? WithoutWhere(select) : select;
    tagPDVStartRequest start{};
    start.flags = start_request::Flag;
    start.text = text.empty() ? nullptr : text.c_str();
    // The painter takes the form's retrieval arguments with the statement, and hands them back with it. A detail's
    // are those of the conditions that relate it to its master, which it is edited without.
    const std::vector<ObjectArgument> arguments =
        detail ? std::vector<ObjectArgument>()
               : ObjectArguments(RavelinDescribe(m_current->ControlWindow(), L"ravelin.table.arguments"));
    std::vector<std::uint64_t> block((sizeof(tagPDVArgList) + arguments.size() * sizeof(tagPDVArgument)) / 8 + 1);
    if (!arguments.empty()) {
        auto* list = reinterpret_cast<tagPDVArgList*>(block.data());
        list->capacity = list->count = static_cast<short>(std::min<size_t>(arguments.size(), SHRT_MAX));
        for (short i = 0; i < list->count; ++i) {
            tagPDVArgument& argument = list->args[i];
            CopyText(argument.name, arguments[i].name);
            argument.type = ArgumentCodeOf(arguments[i].type);
            CopyText(argument.value, arguments[i].value);
        }
        start.arguments = list;
    }
    m_sqlPainter = create(windows.painter, stmt::Select, caller_kind::FormPainter, nullptr, context,
                          text.empty() ? nullptr : &start, 0);
    if (m_sqlPainter)
        SendMessageW(m_sqlPainter, msg::SheetLinked, AsParam(windows.sheet), 0);
    else if (!RecordOf(m_current)->hasContent)
        AbandonNewForm();
}

void CKZWS_FormPainter::ReceiveStatement(HWND sender, const tagPDVReply& reply)
{
    if (sender != m_sqlPainter || !reply.text || !*reply.text || !m_current)
        return;
    const std::wstring text = reply.text;
    FormRecord& record = *RecordOf(m_current);
    const bool existing = record.hasContent;
    if (existing) {
        // A changed statement text asks before the form is made again; changed arguments make it again at once;
        // other changes give the control the new SELECT and keep its layout. A detail keeps its SELECT, which holds
        // the conditions that relate it to its master.
        if (reply.syntaxModified) {
            if (Message(MB_OKCANCEL | MB_ICONQUESTION, ftext::AffectsContent) != IDOK)
                return;
        } else if (!reply.argumentsModified) {
            if ((reply.designModified || reply.structureModified) && !(record.kind & kind::Detail))
                ReplaceSelect(*m_current, text);
            return;
        }
    }
    const WaitCursor wait;
    const ScopedValue building(m_building, true);
    ShowStatus(context, micro::Plain, ftext::CreatingForm);
    const bool built = BuildFromSelect(*m_current, text, ArgumentsOf(reply.arguments));
    ShowReady(context);
    // A master or detail with a new data source loses its relationship and is related again.
    if (built && existing && (record.kind & (kind::Master | kind::Detail))) {
        ClearRelation();
        PostMessageW(windows.painter, WM_COMMAND, fcmd::MasterDetail, 0);
    }
}

namespace {

CKZWS_FormPainter* FormPainterOf(SurfaceContext* surface)
{
    return surface ? dynamic_cast<CKZWS_FormPainter*>(surface->painter) : nullptr;
}

} // namespace

void PF_FormDDEPoke(SurfaceContext* surface, const tagPDVReply* reply)
{
    if (CKZWS_FormPainter* painter = reply ? FormPainterOf(surface) : nullptr)
        painter->Answer(*reply);
}

// A control loaded once keeps its record, and what it says of its content.
int PF_FormRVLoad(SurfaceContext* surface, CDS_Object* object, int /*force*/)
{
    CKZWS_FormPainter* painter = FormPainterOf(surface);
    if (!painter || !object || !painter->LoadFormControl(*object))
        return 0;
    painter->AttachTypes();
    return 1;
}

int PF_FormRVSave(SurfaceContext* surface)
{
    CKZWS_FormPainter* painter = FormPainterOf(surface);
    return painter && painter->StoreDataObjects(true) ? 1 : 0;
}

void PF_FormRVFree(SurfaceContext* surface, FormRecord* record)
{
    if (CKZWS_FormPainter* painter = record ? FormPainterOf(surface) : nullptr)
        painter->FreeRecord(*record);
}

void PF_FormRVResize(SurfaceContext* surface, CDS_Object* object, int flag)
{
    CKZWS_FormPainter* painter = FormPainterOf(surface);
    const FormRecord* record = painter && object ? painter->RecordOf(object) : nullptr;
    if (flag == 1 && record)
        painter->FitToWindow(*object, *record);
}

// The detail's SELECT loses the conditions that tied it to the master's row, and the master's rowfocuschanged
// script, which retrieved the detail by them, gives way to one that only beeps until the relationship is set again.
void CKZWS_FormPainter::ClearRelation()
{
    CDS_Object* master = LastFormControl(kind::Master);
    if (master && master->m_hClass && context->compiler) {
        constexpr wchar_t kUnrelatedScript[] = L"on rowfocuschanged;\r\nbeep(1)\r\nend on";
        if (const ScriptIndex index = CompileGenerated(context, master->m_hClass, kUnrelatedScript).value_or(kNoScript);
            index != kNoScript)
            vm_ScriptSetSource(context->session, master->m_hClass, index, kUnrelatedScript);
    }
    CDS_Object* detail = LastFormControl(kind::Detail);
    if (const HWND window = detail ? detail->ControlWindow() : nullptr) {
        const std::wstring select = RavelinDescribe(window, L"ravelin.table.select");
        if (const std::wstring unrelated = WithoutWhere(select); !IsNoValue(select) && unrelated != select)
            Modify(window, L"ravelin.table.select=\"" + QuoteForModify(unrelated) + L"\"");
        MarkModified(*detail);
    }
}

std::wstring CKZWS_FormPainter::StyleSpecFor(const CDS_Object& control, int formKind) const
{
    const bool freeform = (formKind & kind::Freeform) != 0;
    wchar_t spec[2048] = L"";
    rvp_GetStyleSpec(context, static_cast<int>(freeform ? RavelinStyle::Freeform : RavelinStyle::Grid), spec,
                     static_cast<int>(std::size(spec)));
    if (!freeform)
        return AddStyleOptions(spec, L"table_qualify_names=yes");
    // The fields run down the form: a master's stop above its detail, a detail's start below its master.
    RECT client{};
    GetClientRect(windows.layout ? windows.layout : windows.painter, &client);
    const int scroll = GetSystemMetrics(SM_CYHSCROLL);
    const auto placeOf = [&](int kindBits) {
        const CDS_Object* other = FirstFormControl(kindBits);
        return other && other->ControlWindow() ? RectInParent(other->ControlWindow()) : std::optional<RECT>();
    };
    int margin = 20;
    int height = client.bottom - scroll;
    if (formKind == (kind::Freeform | kind::MasterOneToMany)) {
        if (const auto detail = placeOf(kind::DetailOneToMany))
            height = detail->top - scroll;
    } else if (formKind == (kind::Freeform | kind::DetailManyToOne)) {
        if (const auto master = placeOf(kind::MasterManyToOne))
            margin = master->bottom + scroll / 2;
        height = client.bottom - scroll * 3 / 2;
    }
    height = std::max(height, 100);
    (void)control;
    return ReplaceFirstGroup(spec, Format(L"style(type=form vertical_spread=35 table_qualify_names=yes "
                                          L"detail_top_margin=%d horizontal_spread=35 vertical_size=%d ) ",
                                          margin, height));
}

// Query entries and the SQL painter hand a KZSELECT text; the engine takes SQL.
std::optional<std::wstring> CKZWS_FormPainter::SqlOf(const std::wstring& select)
{
    // A stored query's text carries its arguments after the statement.
    if (select.find(L"KZSELECT") == std::wstring::npos)
        return select.substr(0, select.find(L'\x0001'));
    auto* convert =
        FindExport<decltype(PDV_KZSelectToSelect)>(LoadProductLibrary(L"kzsql170.dll"), "PDV_KZSelectToSelect");
    wchar_t* converted = convert ? convert(context, select.c_str()) : nullptr;
    if (!converted) {
        Message(MB_OK | MB_ICONSTOP, ftext::GenerationError, select);
        return std::nullopt;
    }
    std::wstring sql = converted;
    shr_MemFree(context->heap, converted);
    return sql;
}

void CKZWS_FormPainter::ReplaceSelect(CDS_Object& control, const std::wstring& select)
{
    const HWND window = control.ControlWindow();
    const std::optional<std::wstring> sql = SqlOf(select);
    if (!sql || !window)
        return;
    const std::wstring before = SourceOf(window);
    if (!Modify(window, L"ravelin.table.select=\"" + QuoteForModify(*sql) + L"\""))
        return;
    MarkModified(control);
    RecordEdit(control, before, kz::text::UndoPropertyChange);
}

bool CKZWS_FormPainter::BuildFromSelect(CDS_Object& control, const std::wstring& select,
                                        const std::optional<std::vector<SelectArgument>>& given, bool nested)
{
    FormRecord* record = RecordOf(&control);
    const HWND window = control.ControlWindow();
    if (!record || !window)
        return false;
    m_current = &control;

    const std::optional<std::wstring> converted = SqlOf(select);
    if (!converted)
        return false;
    const std::wstring& sql = *converted;

    const std::wstring style = StyleSpecFor(control, record->kind);
    // The statement's retrieval arguments become the object's.
    const std::vector<SelectArgument> declared = given ? *given : SelectArguments(select);
    std::vector<RavelinArgument> arguments;
    for (const SelectArgument& argument : declared)
        arguments.push_back({argument.name.c_str(), ArgumentTypeOf(argument.type), nullptr});
    wchar_t error[512] = L"";
    wchar_t* source =
        rve_SyntaxFromSelect(context->heap, static_cast<db::tagDBRequest*>(context->transaction), sql.c_str(),
                             arguments.empty() ? nullptr : arguments.data(), static_cast<int>(arguments.size()),
                             style.c_str(), error, static_cast<int>(std::size(error)));
    if (!source) {
        Message(MB_OK | MB_ICONSTOP, ftext::GenerationError, error);
        return false;
    }
    // A nested control gets the data definitions alone, without the objects that show them; one that has content
    // keeps what was laid out on it.
    std::wstring generated = nested ? SourceBefore(source, L"text") : std::wstring(source);
    rve_FreeSyntax(context->heap, source);
    if (record->hasContent && !nested)
        generated = MergeLayout(SourceOf(window), generated);

    const std::optional<UpdateSettings> kept =
        record->hasContent ? std::optional(KeepUpdateSettings(control)) : std::nullopt;
    if (!PutSource(control, generated, !record->hasContent))
        return false;
    if (kept)
        RestoreUpdateSettings(control, *kept);
    record->hasContent = true;
    MarkModified(control);
    // Beside a grid that fills the sheet, a freeform control holds the data that the grid shows and shows nothing of
    // its own: it stands one pixel square.
    if (nested && (record->kind & kind::Freeform) && HasPlainGrid()) {
        const UndoSuspension unrecorded(*undo);
        control.SetIntProperty(name::Width, vm_PixelsToUnits(1, UnitConversion::XToUnits));
        control.SetIntProperty(name::Height, vm_PixelsToUnits(1, UnitConversion::YToUnits));
    }
    FitToWindow(control, *record);
    if (nested)
        return true;
    if (record->kind == kind::Grid)
        BuildBesideGrid(control, select, declared, StatementOf(generated, L"table"));
    WarnUnlessUpdatable(window);
    return true;
}

// The other form controls of a plain grid form read the grid's data. One without content is generated from the
// grid's statement, with no objects for the user to lay out; one that has content gets the grid's new table and
// keeps what the user placed on it for the columns that stay.
void CKZWS_FormPainter::BuildBesideGrid(CDS_Object& grid, const std::wstring& select,
                                        const std::vector<SelectArgument>& arguments, const std::wstring& table)
{
    const ObjectList controls = document.Snapshot();
    for (CDS_Object* other : controls) {
        FormRecord* record = RecordOf(other);
        if (other == &grid || !record || !other->ControlWindow())
            continue;
        if (!record->hasContent) {
            BuildFromSelect(*other, select, arguments, true);
            continue;
        }
        const UpdateSettings kept = KeepUpdateSettings(*other);
        if (table.empty() || !PutSource(*other, MergeLayout(SourceOf(other->ControlWindow()), table), false))
            continue;
        RestoreUpdateSettings(*other, kept);
        MarkModified(*other);
    }
    m_current = &grid;
}

CKZWS_FormPainter::UpdateSettings CKZWS_FormPainter::KeepUpdateSettings(CDS_Object& control)
{
    const HWND window = control.ControlWindow();
    UpdateSettings kept;
    // A freeform control beside a plain grid updates what the grid does.
    if (RecordOf(&control)->kind != kind::Freeform || !HasPlainGrid()) {
        const std::wstring table = RavelinDescribe(window, L"ravelin.table.updatetable");
        kept.table = IsNoValue(table) ? L"" : table;
    }
    for (const std::wstring& name : InnerObjectNames(window)) {
        if (!RavelinDescribe(window, name.c_str()).starts_with(L"column("))
            continue;
        const std::wstring values = RavelinDescribe(window, (name + L".values").c_str());
        if (IsNoValue(values))
            continue;
        const bool spinOff =
            _wcsicmp(RavelinDescribe(window, (name + L".edit.style").c_str()).c_str(), L"editmask") == 0
            && _wcsicmp(RavelinDescribe(window, (name + L".editmask.spin").c_str()).c_str(), L"no") == 0;
        kept.codeTables.push_back({name, values, spinOff});
    }
    return kept;
}

// Code tables go back to the columns that are still there; the update table stays when its key is still read.
void CKZWS_FormPainter::RestoreUpdateSettings(CDS_Object& control, const UpdateSettings& kept)
{
    const HWND window = control.ControlWindow();
    std::wstring statement;
    for (const CodeTable& codes : kept.codeTables) {
        if (IsNoValue(RavelinDescribe(window, codes.column.c_str())))
            continue;
        statement += codes.column + L".values='" + QuoteForModify(codes.values) + L"' ";
        if (codes.spinOff)
            statement += codes.column + L".editmask.spin=no ";
    }
    if (!statement.empty())
        Modify(window, statement);
    if (kept.table && !kept.table->empty()
        && _wcsicmp(RavelinDescribe(window, L"ravelin.table.updatetable").c_str(), kept.table->c_str()) != 0)
        SetUpdateTable(control, *kept.table, nullptr);
}

// The whole source is replaced at once, so that a failure leaves the control as it was. A generated control is a new
// one, which has no rows until it is set up; one generated again keeps the rows that the engine keeps through its new
// source, and is set up again.
bool CKZWS_FormPainter::PutSource(CDS_Object& control, const std::wstring& source, bool generated)
{
    const HWND window = control.ControlWindow();
    const FormRecord* record = RecordOf(&control);
    if (!window || !record || !Modify(window, L"ravelin.syntax=\"" + QuoteForModify(source) + L"\""))
        return false;
    if (generated)
        SendMessageW(window, rvm::Reset, 0, 0);
    SetupControl(window, record->kind);
    InvalidateRect(window, nullptr, TRUE);
    return true;
}

void CKZWS_FormPainter::WarnUnlessUpdatable(HWND control)
{
    if (IsNoValue(RavelinDescribe(control, L"ravelin.table.updatetable")))
        Message(MB_OK | MB_ICONEXCLAMATION, ftext::NotUpdatable);
}

void CKZWS_FormPainter::MarkModified(CDS_Object& control)
{
    if (FormRecord* record = RecordOf(&control))
        record->needsSave = record->tempStale = true;
    document.MarkModified();
    RefreshCaption(*this);
}

BOOL CKZWS_FormPainter::IsModified()
{
    if (!document.Main())
        return FALSE;
    SyncModified();
    return document.Modified();
}

HRESULT CKZWS_FormPainter::GetTitle(IKZ_String** title)
{
    return KZStringPtr(document.Main() && !document.Main()->m_szName.empty() ? ObjectName() : LoadText(ftext::Untitled))
        .CopyTo(title);
}

bool CKZWS_FormPainter::MayClose(UINT buttons)
{
    return CKZWS_SharedPainter::MayClose(*this, buttons, ftext::SaveChanges);
}

void CKZWS_FormPainter::SyncModified()
{
    bool changed = false;
    for (auto& [object, record] : m_records) {
        if (object->ControlWindow()
            && _wcsicmp(RavelinDescribe(object->ControlWindow(), L"ravelin.syntax.modified").c_str(), L"yes") == 0) {
            record.needsSave = record.tempStale = true;
            changed = true;
            wchar_t* error = rve_Modify(object->ControlWindow(), L"ravelin.syntax.modified=no");
            rve_FreeString(error);
        }
    }
    if (changed) {
        document.MarkModified();
        RefreshCaption(*this);
    }
}

void CKZWS_FormPainter::AttachTypes()
{
    if (!document.Main())
        return;
    document.Main()->ShowTypeAs(nullptr);
    ComPtr<IMT_TypeQuery> freeformType;
    for (CDS_Object* object : document.Controls()) {
        const FormRecord* record = RecordOf(object);
        if (!record || !object->ControlWindow())
            continue;
        ComPtr<IMT_TypeQuery> propertySet;
        rvp_CreateFormTypeQuery(Services(), object->ControlWindow(), object->m_szName.c_str(), &propertySet);
        const bool gridSide = (record->kind & (kind::Grid | kind::MasterManyToOne | kind::DetailOneToMany)) != 0;
        const auto type = MakeCom<CDS_FormType>(propertySet.Get(), object->m_pType.Get(),
                                                gridSide ? nullptr : document.Main()->m_pType.Get());
        object->ShowTypeAs(type.Get());
        if (!gridSide)
            freeformType = type;
    }
    if (freeformType && !HasPlainGrid())
        document.Main()->ShowTypeAs(freeformType.Get());
}

bool CKZWS_FormPainter::Save(bool saveAs)
{
    CommitOutcome outcome = CommitOutcome::WriteFailed;
    return Save(saveAs ? TRUE : FALSE, &outcome) == S_OK && outcome == CommitOutcome::Saved;
}

// S_FALSE when nothing was committed.
HRESULT CKZWS_FormPainter::Save(BOOL askName, CommitOutcome* outcome)
{
    if (!outcome)
        return E_POINTER;
    SyncModified();
    const std::optional<CommitOutcome> committed = KZWS_GroupCommit(*this, askName, true);
    // A save gives the objects new types of their own.
    AttachTypes();
    KZWS_PainterSelectedObjects(*this);
    if (!committed)
        return S_FALSE;
    *outcome = *committed;
    return S_OK;
}

// Called by the save with the painted object's name and library in place. Each form control whose object changed
// is stored as "name.rvo", with its source beside it as "name.srd"; the control then names it. All of them are one
// commit of the library, so that a save cut short leaves each object as it was or as it is now, never an object
// beside the source of another.
bool CKZWS_FormPainter::StoreDataObjects(bool final)
{
    if (!document.Main())
        return true;
    WriteOpenScript();
    if (!final)
        return WriteTempObjects();
    const std::wstring library = document.Main()->m_pszLibrary;
    struct Changed {
        CDS_Object* object;
        FormRecord* record;
        std::wstring entry;
        std::wstring source;
        std::wstring stored;
    };
    std::vector<Changed> changes;
    int counter = 0;
    for (CDS_Object* object : document.Controls()) {
        FormRecord* record = RecordOf(object);
        if (!record || !record->hasContent)
            continue;
        ++counter;
        // What is changed on an object inside the control goes into the control's object.
        const auto* ravelin = dynamic_cast<const CDS_Ravelin*>(object);
        if (!record->needsSave && !record->entry.empty() && !(ravelin && ravelin->ObjectChanged()))
            continue;
        const std::wstring source = RavelinDescribe(object->ControlWindow(), L"ravelin.syntax");
        RavelinObject* made = source.empty() ? nullptr : rve_ObjectCreate(source.c_str(), nullptr, 0);
        wchar_t* stored = made ? rve_ObjectDescribe(made, L"ravelin.syntax") : nullptr;
        rve_ObjectDestroy(made);
        if (!stored) {
            Message(MB_OK | MB_ICONSTOP, ftext::DataObjectsNotStored, library);
            return false;
        }
        const std::wstring entry =
            record->entry.empty() ? document.Main()->m_szName + L"@" + std::to_wstring(counter) : record->entry;
        changes.push_back({object, record, entry, source, stored});
        rve_FreeString(stored);
    }
    if (!changes.empty()) {
        Library file(library, LibMode::Write);
        bool written = !!file;
        for (const Changed& change : changes) {
            written = written && file.WriteSource(change.entry + L".rvo", change.stored) == LibStatus::Ok
                      && file.WriteSource(change.entry + L".srd", change.source) == LibStatus::Ok;
        }
        if (!written || file.Commit() != LibStatus::Ok) {
            Message(MB_OK | MB_ICONSTOP, ftext::DataObjectsNotStored, library);
            return false;
        }
    }
    for (const Changed& change : changes) {
        change.record->entry = change.entry;
        {
            // The control already shows the object; only its property has to name it now.
            const CDS_Object::MuteCallbacks muted;
            change.object->SetStringProperty(name::DataObject, change.entry);
        }
        wchar_t* error = rve_Modify(change.object->ControlWindow(), L"ravelin.syntax.modified=no");
        rve_FreeString(error);
        change.record->needsSave = false;
        // Runs use the stored objects, so that nothing waits to be written for one.
        change.record->tempStale = false;
    }
    DeleteTempObjects();
    return true;
}

// A form that runs before it is saved runs on copies of its changed objects in the temporary library, which its
// controls name until the next save.
bool CKZWS_FormPainter::WriteTempObjects()
{
    static unsigned long s_counter = 0; // shared by the form painters of the process, so that names never meet
    const wchar_t* temporary = rve_TemporaryLibrary();
    for (CDS_Object* object : document.Controls()) {
        FormRecord* record = RecordOf(object);
        if (!record || !record->hasContent || !record->tempStale)
            continue;
        if (record->tempEntry.empty())
            record->tempEntry = Format(LoadText(ftext::TempEntry).c_str(), ++s_counter);
        const std::wstring source = RavelinDescribe(object->ControlWindow(), L"ravelin.syntax");
        RavelinObject* copy = source.empty() ? nullptr : rve_ObjectCreate(source.c_str(), nullptr, 0);
        const bool stored = copy && temporary
                            && rve_ObjectSaveToLibrary(copy, temporary, (record->tempEntry + L".rvo").c_str(), nullptr);
        rve_ObjectDestroy(copy);
        if (!stored) {
            Message(MB_OK | MB_ICONSTOP, ftext::DataObjectsNotStored, temporary ? temporary : L"");
            return false;
        }
        {
            const CDS_Object::MuteCallbacks muted;
            object->SetStringProperty(name::DataObject, record->tempEntry);
        }
        record->tempStale = false;
    }
    return true;
}

void CKZWS_FormPainter::DeleteTempObject(FormRecord& record)
{
    const wchar_t* temporary = rve_TemporaryLibrary();
    if (record.tempEntry.empty() || !temporary)
        return;
    Library file(temporary, LibMode::Write);
    if (file && file.Delete(record.tempEntry + L".rvo") == LibStatus::Ok)
        (void)file.Commit();
    record.tempEntry.clear();
}

void CKZWS_FormPainter::DeleteTempObjects()
{
    for (auto& [object, record] : m_records)
        DeleteTempObject(record);
}

// The form's controls, and the other Ravelin controls placed on it, retrieve through the application's transaction
// when the form opens; a detail waits for its master's current row.
void CKZWS_FormPainter::WriteOpenScript()
{
    std::wstring transactions;
    std::wstring retrievals;
    std::wstring others;
    for (CDS_Object* object : document.Controls()) {
        const FormRecord* record = RecordOf(object);
        if (!record && object != document.Main() && object->m_typeId == systype::Ravelin) {
            others += object->m_szName + L".SetTransObject( sqlca )\r\n" + object->m_szName + L".Retrieve()\r\n";
            continue;
        }
        if (!record || !record->hasContent)
            continue;
        transactions += object->m_szName + L".SetTransObject( sqlca )\r\n";
        if (!(record->kind & kind::Detail))
            retrievals += object->m_szName + L".Retrieve()\r\n";
        // The first row of a master becomes current without moving there, and its detail is retrieved for it.
        if (record->kind & kind::Master)
            retrievals += object->m_szName + L".TriggerEvent( \"rowfocuschanged\" )\r\n";
    }
    // The form is a copy of its style, not a descendant: its own form controls are retrieved here too.
    const std::wstring body = transactions + retrievals + others;
    RuntimeSession* session = context->session;
    const ClassHandle window = document.Main()->m_hClass;
    const ScriptIndex present = vm_ScriptFindByName(session, window, L"open");
    if (body.empty()) {
        if (present != kNoScript)
            vm_ScriptClearSource(session, window, present);
        return;
    }
    const std::wstring script = L"on open; call super::open;\r\n" + body + L"\r\nend on";
    if (const ScriptIndex index = CompileGenerated(context, window, script).value_or(kNoScript); index != kNoScript)
        vm_ScriptSetSource(session, window, index, script.c_str());
}

void CKZWS_FormPainter::Run()
{
    if (!document.Main())
        return;
    const WaitCursor wait;
    Broadcast(event::CommitPendingEdits);
    SyncModified();
    // The form is compiled where it is, with its changed objects in the temporary library; nothing is stored.
    if (document.Modified() || document.Main()->m_szName.empty()) {
        const bool compiled = KZWS_GroupSave(this, false, false);
        // The compile gives the objects new types of their own.
        AttachTypes();
        if (!compiled)
            return;
    }
    // Controls that retrieve would run empty and silent without a connection.
    if (RetrievesRows()) {
        context->transaction = KZ_Signon(context);
        if (!context->transaction) {
            Message(MB_OK | MB_ICONWARNING, ftext::RunNeedsConnection);
            return;
        }
    }
    KZ_RunForm(context, windows.painter, document.Main()->m_hClass);
}

bool CKZWS_FormPainter::RetrievesRows()
{
    return std::ranges::any_of(document.Controls(), [this](CDS_Object* object) {
        const FormRecord* record = RecordOf(object);
        return record ? record->hasContent : object != document.Main() && object->m_typeId == systype::Ravelin;
    });
}

} // namespace kz
