/*
 * Runs the dialogs that set up a new user object: one chooses the standard class to build on, the
 * other edits the style of an external or custom visual object. Both receive a surface context as
 * the dialog parameter and keep it in the window for later messages. The class dialog leaves its
 * choice in the painter's fields, where ChooseStandardClass picks it up. The style dialog works on
 * the document's main object and writes to it only on OK. A file dialog finds control libraries,
 * and a small reader hands out a text character by character.
 */
#include "painters/framework/new_user_object.h"

#include "kz/devservices/undo.h"
#include "kz/runtime/classes.h"
#include "kz/shared/dialogs.h"
#include "kz/shared/memory.h"
#include "kz/shell/help.h"
#include "painters/framework/framework_resources.h"
#include "painters/framework/user_object_painter.h"
#include "painters/surface/object_facts.h"
#include "painters/surface/object_services.h"
#include "painters/surface/ole_commands.h"
#include "painters/surface/placement.h"
#include "painters/surface/surface_resources.h"
#include "support/handles.h"
#include "support/path.h"
#include "support/text.h"

#include <dlgs.h>
#include <windowsx.h>

namespace kz {
namespace {

constexpr UINT kStandardClassHelp = 210;
constexpr UINT kExternalStyleHelp = 158;
constexpr UINT kCustomStyleHelp = 159;
// A Help button, the plain style that the hook works in, and a library that must exist.
constexpr DWORD kControlLibraryDialogFlags =
    OFN_FILEMUSTEXIST | OFN_EXTENSIONDIFFERENT | OFN_ENABLEHOOK | OFN_SHOWHELP | OFN_HIDEREADONLY;
// The flags add up as 0x1000 + 0x400 + 0x20 + 0x10 + 0x4.
static_assert(kControlLibraryDialogFlags == 0x1434);

using namespace systype;

// clang-format off
constexpr TypeId kVisualClasses[] = {
    Animation, CheckBox, CommandButton, Ravelin, DropDownListBox, EditMask, Graph, GroupBox, HScrollBar, ListBox,
    MultiLineEdit, Picture, PictureButton, RadioButton, SingleLineEdit, StaticText, VScrollBar, OleControl, TreeView,
    PictureListBox, RichTextEdit, DropDownPictureListBox, ListView, Tab, StaticHyperLink, PictureHyperLink,
    HProgressBar, VProgressBar, HTrackBar, VTrackBar, MonthCalendar, DatePicker, InkEdit, InkPicture};

// The order here and in kVisualClasses must match the order of the class names in the text
// resources. Connection, at index 1, has the name FirstNonVisualClass + 1; a class inserted
// without its text would shift the names of all that follow.
constexpr TypeId kNonVisualClasses[] = {
    AdoResultSet, Connection, ContextInformation, ContextKeyword, DataStore, DynamicDescriptionArea,
    DynamicStagingArea, Error, ErrorLogging, Inet, InternetResult, OcelleOrb, MailSession, Message, systype::OleObject, OleStorage,
    OleStream, OleTxnObject, Pipeline, Profiling, Service, SslCallback, SslServiceProvider, Timing, TraceFile,
    TraceTree, Transaction, TransactionServer, Exception, RuntimeError, Throwable, CorbaUnion, SnSync, FbSync,
    HttpClient, JsonParser, JsonGenerator, RestClient, CoderObject, CrypterObject, JsonPackage, OAuthClient};
// clang-format on

// A control of the style dialog and the property that it edits.
struct StyleField {
    int id;
    InternedName property;
    // The greatest number of characters in a text field. Zero leaves the edit control at its own
    // maximum and tells StoreStyle that the field holds a number.
    int limit = 0;
};

constexpr StyleField kExternalFields[] = {{style_dialog::Library, name::LibraryName, 259},
                                          {style_dialog::ClassName, name::ClassName, 32},
                                          {style_dialog::Text, name::Text, 254},
                                          {style_dialog::Style, name::Style}};
constexpr StyleField kCustomFields[] = {
    {7416, name::UnitsPerLine}, {7407, name::LinesPerPage}, {7415, name::UnitsPerColumn}, {7394, name::ColumnsPerPage}};
constexpr StyleField kStyleBoxes[] = {{style_dialog::Border, name::Border},
                                      {style_dialog::HScrollBar, name::HScrollBar},
                                      {style_dialog::VScrollBar, name::VScrollBar}};

// Only points to the caller's text, which must stay alive while characters are being read.
const wchar_t* g_characterSource = nullptr;

template <class Data>
Data* DialogData(HWND dialog, UINT message, LPARAM lParam)
{
    // Messages sent before WM_INITDIALOG, such as WM_SETFONT, find nothing stored and get null, so
    // callers must test the result.
    if (message == WM_INITDIALOG)
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    return FromParam<Data>(GetWindowLongPtrW(dialog, DWLP_USER));
}

std::span<const TypeId> ClassTypes(bool visual)
{
    return visual ? std::span<const TypeId>(kVisualClasses) : kNonVisualClasses;
}

// Belongs to ClassTypes: both must be asked with the same value, or names and types come from
// different lists.
TextId FirstClassName(bool visual)
{
    return visual ? text::FirstVisualClass : text::FirstNonVisualClass;
}

bool OffersVisualClasses(const CKZWS_UserObjectPainter& painter)
{
    // A value other than NonVisual counts as visual.
    return painter.standardClassList != standard_class_list::NonVisual;
}

void FillStandardClasses(HWND dialog, CKZWS_UserObjectPainter& painter)
{
    const bool visual = OffersVisualClasses(painter);
    SetWindowTextW(dialog, LoadText(visual ? text::SelectVisualType : text::SelectClassType).c_str());
    // A non-visual user object built on a class of its own kind cannot be an ORB client.
    const bool withoutOrb = painter.painterKind == PainterKind::UserObject
                            && painter.painterSubKind == PainterSubKind::NonVisual
                            && painter.creationMode == CreationMode::NewStandardClass;
    const HWND list = GetDlgItem(dialog, standard_class::Types);
    painter.firstClassName = FirstClassName(visual);
    // The last id is inclusive: the 34 visual classes end at the first id plus 33.
    painter.lastClassName = painter.firstClassName + static_cast<TextId>(ClassTypes(visual).size()) - 1;
    for (TextId id = painter.firstClassName; id <= painter.lastClassName; ++id) {
        // Leaving out a class moves the later entries up, so a position in the list box is no
        // index into the type table. TakeStandardClass therefore compares names.
        if (id != text::OcelleOrbClass || !withoutOrb)
            ListBox_AddString(list, LoadText(id).c_str());
    }
    ListBox_SetCurSel(list, 0);
}

// The chosen name is looked up among the range's names; a name that is not there leaves the type as it was.
// Without a chosen OLE object the user object is an empty container, into which an object can be inserted later.
void TakeStandardClass(HWND dialog, CKZWS_UserObjectPainter& painter)
{
    const HWND list = GetDlgItem(dialog, standard_class::Types);
    const int selected = ListBox_GetCurSel(list);
    // Without a selection the index is negative and the name stays empty. Otherwise the string is
    // sized without the terminating null, which the list box writes onto the string's own
    // terminator.
    std::wstring name(selected < 0 ? 0 : ListBox_GetTextLen(list, selected), L'\0');
    if (selected >= 0)
        ListBox_GetText(list, selected, name.data());
    const bool visual = OffersVisualClasses(painter);
    const std::span<const TypeId> types = ClassTypes(visual);
    for (size_t index = 0; index < types.size(); ++index) {
        if (LoadText(FirstClassName(visual) + static_cast<TextId>(index)) == name) {
            painter.classTypeToCreate = types[index];
            break;
        }
    }
    if (painter.classTypeToCreate != OleControl)
        return;
    // The painter itself serves as the surface context, and a chosen object is left in its
    // pendingOle.
    KZWS_UtilSelectOLE(&painter);
    if (painter.tools.pendingOle)
        painter.classTypeToCreate = OleCustomControl;
    // ChooseTool makes the same call to start a placing. Here the chosen object is for the user
    // object itself, so mode and tool are put back and no placing stays pending.
    painter.mouseDrag.mode = DragMode::None;
    painter.tools.current = cmd::ToolSelect;
}

std::span<const StyleField> FieldsOf(const CDS_Object& object)
{
    // Every object that isn't an external visual one gets the page measurement fields.
    return object.HasKind(kind_bit::ExternalVisual) ? kExternalFields : kCustomFields;
}

bool BrowseForLibrary(HWND dialog, tagThis* context)
{
    // The block owns the returned path. On cancel it is empty, the library box keeps its text and
    // the result is false.
    const HeapBlock<wchar_t> path(
        PU_UtilGetDLLName(context, dialog, WindowText(GetDlgItem(dialog, style_dialog::Library)).c_str()));
    if (path)
        SetDlgItemTextW(dialog, style_dialog::Library, path.get());
    return path != nullptr;
}

uint32_t UnsignedOf(const std::wstring& text)
{
    // Text without a leading number gives 0. A minus sign is accepted: "-5" becomes 4294967291,
    // which turns back into -5 when StoreStyle casts it to a signed number.
    return static_cast<uint32_t>(wcstoul(text.c_str(), nullptr, 10));
}

// An external object's style as the user gives it: unsigned, without the bits that the window itself and the
// three check boxes stand for.
std::wstring ShownStyle(const CDS_Object& object)
{
    constexpr uint32_t kOwnBits = 0xA94FFFFF;
    // A stored 1342177283 (0x50000003) is shown as 3, since the mask clears the two high bits.
    return std::to_wstring(UnsignedOf(object.StringProperty(name::Style)) & kOwnBits);
}

void LoadStyle(HWND dialog, const CDS_Object& object)
{
    for (const StyleField& field : FieldsOf(object)) {
        Edit_LimitText(GetDlgItem(dialog, field.id), field.limit);
        const std::wstring value =
            field.id == style_dialog::Style ? ShownStyle(object) : object.StringProperty(field.property);
        SetDlgItemTextW(dialog, field.id, value.c_str());
    }
    for (const StyleField& box : kStyleBoxes)
        CheckDlgButton(dialog, box.id, object.BoolProperty(box.property));
    // Only an external object that has no library yet goes on to the file dialog.
    if (!object.HasKind(kind_bit::ExternalVisual) || !object.StringProperty(name::LibraryName).empty())
        return;
    // The class name is proposed from the library's file name, so "gauge.dll" gives "gauge".
    // Cancelling the file dialog ends the style dialog too, because such an object can't do
    // without a library.
    if (BrowseForLibrary(dialog, object.Surface().context))
        SetDlgItemTextW(dialog, style_dialog::ClassName,
                        StemOf(WindowText(GetDlgItem(dialog, style_dialog::Library))).c_str());
    else
        EndDialog(dialog, IDCANCEL);
}

// The design object rebuilds its window as its properties change.
void StoreStyle(HWND dialog, CDS_Object& object)
{
    // Lives to the end of the function, so that all the changes below are undone in one step.
    const UndoGroup group(object.Undo(), LoadText(text::UndoPropertyChange));
    for (const StyleField& field : FieldsOf(object)) {
        std::wstring text = WindowText(GetDlgItem(dialog, field.id));
        if (field.id == style_dialog::Style) {
            // Compares with the shown value, not the stored one, so a style that the user left
            // alone keeps its hidden bits. A new style is stored as a signed decimal: 2147483649
            // becomes "-2147483647".
            if (UnsignedOf(text) != UnsignedOf(ShownStyle(object)))
                object.SetStringProperty(field.property, std::to_wstring(static_cast<int32_t>(UnsignedOf(text))));
            continue;
        }
        // Numbers are brought to one form before the comparison: "007" becomes "7" and an empty
        // box "0".
        if (field.limit == 0)
            text = std::to_wstring(static_cast<int32_t>(UnsignedOf(text)));
        // Unchanged properties are skipped, which spares the object a needless rebuild of its
        // window.
        if (text != object.StringProperty(field.property))
            object.SetStringProperty(field.property, text);
    }
    for (const StyleField& box : kStyleBoxes) {
        if (const bool checked = IsDlgButtonChecked(dialog, box.id); checked != object.BoolProperty(box.property))
            object.SetBoolProperty(box.property, checked);
    }
}

} // namespace

std::optional<TypeId> ChooseStandardClass(CKZWS_UserObjectPainter& painter, bool visual)
{
    // Must be set before the dialog opens, because the dialog reads it when it fills its list and
    // again when it takes the choice.
    painter.standardClassList = visual ? standard_class_list::Visual : standard_class_list::NonVisual;
    // The cast matters: the dialog procedure reads the parameter back as a SurfaceContext pointer,
    // and a pointer to the derived painter passed untyped need not have the same value.
    const INT_PTR button = shr_DialogBoxParam(ThisModule(), painter_res::StandardClassDialog, painter.windows.sheet,
                                              PU_MainNewStdProc, AsParam(static_cast<SurfaceContext*>(&painter)));
    return button == IDOK && painter.classTypeToCreate != kNoType ? std::optional(painter.classTypeToCreate)
                                                                  : std::nullopt;
}

// The dialog's parameter is the user object painter, as its surface context.
INT_PTR CALLBACK PU_MainNewStdProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* surface = DialogData<SurfaceContext>(dialog, message, lParam);
    // Gives null for a painter of another kind; the dialog then closes itself as cancelled instead
    // of being filled.
    auto* painter = surface ? dynamic_cast<CKZWS_UserObjectPainter*>(surface->painter) : nullptr;
    if (message == WM_INITDIALOG) {
        if (!painter)
            EndDialog(dialog, IDCANCEL);
        else
            FillStandardClasses(dialog, *painter);
    }
    if (message != WM_COMMAND || !painter)
        return message == WM_INITDIALOG;
    // A double click on a class counts as OK. The list is read before the dialog ends.
    if (LOWORD(wParam) == IDOK || wParam == MAKEWPARAM(standard_class::Types, LBN_DBLCLK)) {
        TakeStandardClass(dialog, *painter);
        EndDialog(dialog, IDOK);
    } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
    } else if (LOWORD(wParam) == standard_class::Help) {
        KZ_HelpForDialogEx(painter->context, kStandardClassHelp);
    }
    return TRUE;
}

INT_PTR CALLBACK PU_MainStyleProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* surface = DialogData<SurfaceContext>(dialog, message, lParam);
    // The parameter must be a surface context whose document has a main object; both are used here
    // without a test.
    if (message == WM_INITDIALOG)
        LoadStyle(dialog, *surface->document.Main());
    if (message != WM_COMMAND || !surface)
        return message == WM_INITDIALOG;
    CDS_Object& object = *surface->document.Main();
    switch (LOWORD(wParam)) {
    case IDOK:
    case style_dialog::OkAndScript:
        // EndDialog only marks the dialog for closing. Its controls exist until this procedure
        // returns, so StoreStyle can still read them.
        EndDialog(dialog, IDOK);
        StoreStyle(dialog, object);
        // The document is marked on each OK, even if no property differed.
        surface->document.MarkModified();
        if (surface->windows.surface)
            UpdateWindow(surface->windows.surface);
        // The script is opened last, when the object already has its new properties.
        if (LOWORD(wParam) == style_dialog::OkAndScript)
            KZWS_ScriptInvoke(surface, &object.m_hClass);
        break;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        if (surface->windows.surface)
            UpdateWindow(surface->windows.surface);
        break;
    // Only the library box changes; the object gets the path on OK, and the class name stays as it
    // is.
    case style_dialog::Browse: BrowseForLibrary(dialog, surface->context); break;
    case standard_class::Help:
        KZ_HelpForDialogEx(surface->context,
                           object.HasKind(kind_bit::ExternalVisual) ? kExternalStyleHelp : kCustomStyleHelp);
        break;
    }
    return TRUE;
}

// Returns the chosen path in lower case, allocated from the context's heap and owned by the
// caller, or null when no file was chosen.
wchar_t* PU_UtilGetDLLName(tagThis* context, HWND owner, const wchar_t* initialPath)
{
    const std::wstring title = LoadText(text::SelectControlLibrary), folder = FolderOf(OrEmpty(initialPath));
    std::wstring filter = LoadText(text::ControlLibraryFilter);
    // The dialog wants its filter parts separated by nulls, which the resource text writes as
    // bars. With a bar at the end of the text, the string's own terminator supplies the second
    // null that closes the list.
    std::ranges::replace(filter, L'|', L'\0');
    wchar_t path[MAX_PATH];
    wchar_t fileTitle[MAX_PATH] = L"";
    // Only the file name goes into the buffer; the folder is passed separately as the starting
    // directory.
    CopyText(path, FileNameOf(OrEmpty(initialPath)));
    OPENFILENAMEW request{.lStructSize = sizeof request, .hwndOwner = owner, .lpstrFilter = filter.c_str()};
    request.lpstrFile = path;
    request.nMaxFile = ARRAYSIZE(path);
    request.lpstrFileTitle = fileTitle;
    request.nMaxFileTitle = ARRAYSIZE(fileTitle);
    request.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    request.lpstrTitle = title.c_str();
    request.Flags = kControlLibraryDialogFlags;
    request.lpstrDefExt = L"dll";
    request.lpfnHook = PU_UtilGetDLLNameProc;
    // Carries the context to the hook, which needs it to open the help.
    request.lCustData = AsParam(context);
    return shr_GetOpenFileName(&request) ? shr_StrDup(context->heap, ToLower(path).c_str()) : nullptr;
}

// The dialog of the hook is the file dialog itself: it has the Help button, which opens the style dialog's topic.
UINT_PTR CALLBACK PU_UtilGetDLLNameProc(HWND hook, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        shr_DlgCenter(hook);
        // For this style of hook, lParam is the OPENFILENAMEW request itself. It stays valid for
        // the dialog's life because PU_UtilGetDLLName waits for the dialog with the request on its
        // stack.
        SetWindowLongPtrW(hook, DWLP_USER, lParam);
    } else if (message == WM_COMMAND && LOWORD(wParam) == pshHelp) {
        if (const auto* request = FromParam<const OPENFILENAMEW>(GetWindowLongPtrW(hook, DWLP_USER)))
            KZ_HelpForDialogEx(FromParam<tagThis>(request->lCustData), kExternalStyleHelp);
        // Nonzero keeps the file dialog from handling the button as well; 0 leaves other messages
        // to it.
        return 1;
    }
    return 0;
}

wchar_t PU_MainCompNextChar()
{
    // The pointer never moves past the terminator: "ab" gives a, b and then null on each further
    // call. Without a source the result is null as well.
    return g_characterSource && *g_characterSource ? *g_characterSource++ : L'\0';
}

// Returns the reader for callers that take a function pointer. There is one source at a time, so a
// new text replaces one that is still being read.
decltype(&PU_MainCompNextChar) PU_MainCompSetSource(const wchar_t* text)
{
    g_characterSource = text;
    return PU_MainCompNextChar;
}

} // namespace kz
