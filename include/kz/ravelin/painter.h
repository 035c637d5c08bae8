#pragma once

// The Ravelin painter library (KZRVP170): the dialogs and readers that other painters use on Ravelin objects and
// controls. Its own painter is not part of the product, so it has no painter entry. Texts that it returns come
// from the shared heap (shr_MemAlloc with no heap) unless a heap is named.

#include "kz/base.h"
#include "kz/ravelin/object.h"

namespace kz {

struct Heap;
struct IKZ_ServiceTable;
struct IMT_TypeQuery;
struct IVS_ViewPane;
struct IVS_ViewWindow;
struct RuntimeContext;
struct tagThis;

// The query governor's rules, as rvp_GetPainterOptions fills them.
struct RavelinQueryRules {
    int16_t limitTables; // nonzero: at most maxTables may be joined
    int16_t maxTables;
    int16_t noCrossProducts;
    int16_t noOuterJoins;
    int16_t noDistinct;
    int16_t reserved[10];
};
static_assert(sizeof(RavelinQueryRules) == 30);

// Writes the style specification for a style code (RavelinStyle): "style(type=grid ...)" and the groups that follow
// it, as the user's settings have them. Answers its length, 0 when the buffer is too small or the code unknown.
KZ_API int rvp_GetStyleSpec(tagThis* context, int style, wchar_t* buffer, int size);

// How a freeform object is laid out when it is generated: the spacing of its fields and whether the labels stand
// right-aligned beside them. In pixels.
struct RavelinGenerationSettings {
    int verticalSpread;
    int horizontalSpread;
    int topMargin;
    BOOL labelsRight;
};
// Stores what the Generation page chose; FALSE when it cannot.
using RavelinGenerationCallback = BOOL (*)(tagThis* context, const RavelinGenerationSettings* settings);
// The template of the Generation page in this library.
namespace rvp_page {
constexpr UINT Generation = 3441;
} // namespace rvp_page
// The data of a painter's Generation page (template rvp_page::Generation, run by rvp_FormGenerationPageProc): the
// page shows the settings in effect and, when the sheet is confirmed, fills the block and hands it to the callback.
struct RavelinGenerationPage {
    tagThis* context;
    BYTE flags;
    Heap* heap;
    RavelinGenerationSettings* settings;
    RavelinGenerationCallback callback;
    int painterKind;
};
KZ_API HINSTANCE rvp_GetInstance(tagThis* context);
KZ_API INT_PTR CALLBACK rvp_FormGenerationPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// Keeps the settings as the user's freeform style specification, from which the next generation starts.
KZ_API BOOL rvp_FormGenerationCallback(tagThis* context, const RavelinGenerationSettings* settings);
KZ_API BOOL rvp_GetPainterOptions(tagThis* context, RavelinQueryRules* rules);

// Shows an object with its data in a window of its own, retrieved through the transaction, and answers that window;
// null when it cannot. The preview takes the object over. The owner hears WM_PARENTNOTIFY with WM_DESTROY when the
// window goes, as it would of a child of its own. The caller's flags (the SQL painter's tell whether the statement
// has retrieval arguments and whether it is a query object) stay with the window in its first extra word.
KZ_API HWND rvp_OpenPreview(tagThis* context, HWND owner, RavelinObject* object, db::tagDBRequest* transaction,
                            const wchar_t* title, UINT flags);

// The results view of a hosted SQL painter (view code "RVPR"): a grid of the rows of what the painter's results
// record presents, asked for with its ResultsRecord event on the selection service of the services. When it is made
// and when it is told rvp_event::ShowResults it makes the grid anew, and retrieves when the setting PreviewRetrieve
// of the section "ravelin window" is "1" (the default); the command kResultsRetrieve retrieves on the same setting,
// the Rows menu's Retrieve always.
KZ_API HRESULT rvp_CreatePreviewView(IKZ_ServiceTable* services, IVS_ViewPane* holder, HWND parent,
                                     IVS_ViewWindow** view);
// What a results record presents: the source of an object (as rve_ObjectCreate reads it) and the transaction that
// it retrieves through, which stays the caller's and must outlive the presentation.
KZ_API HRESULT rvp_CreatePresentation(const wchar_t* source, db::tagDBRequest* transaction, IUnknown** presentation);
namespace rvp_event {
constexpr uint32_t ShowResults = 35017;  // the results record presents something new; told to the view itself
constexpr uint32_t ResultsView = 35026;  // [IKZ_Subscriber** to fill] the results view answers with itself
constexpr uint32_t ResultsShown = 35031; // a preview has been handed to the view: its pane comes to the front
} // namespace rvp_event
// A command posted to the painter after a preview; the painter passes it on to its views.
constexpr UINT kResultsRetrieve = 1994;
inline constexpr wchar_t kResultsSettings[] = L"ravelin window";
inline constexpr wchar_t kPreviewRetrieve[] = L"PreviewRetrieve";

// Dialogs on a control's object. Nonzero when the user has changed it.
KZ_API BOOL rvp_UpdatePropertiesDialog(HWND control, const wchar_t* caption);
KZ_API BOOL rvp_PromptCriteriaDialog(HWND control, const wchar_t* caption);
KZ_API void rvp_QueryGovernor(HWND owner, tagThis* context);
// Builds a query from a question in plain words; mode 1 only shows the query, 0 also makes an object of it.
KZ_API void rvp_EnglishWizard(tagThis* context, int mode);
// The colour dialog over the sixteen custom colours that the painters share (kept in the profile).
KZ_API BOOL rvp_CustomColorsDialog(HWND owner);

// A name the user chooses; null when he cancels. Freed with shr_MemFree(nullptr, ...).
KZ_API wchar_t* rvp_SelectDisplayFormat(tagThis* context, HWND owner);
KZ_API wchar_t* rvp_SelectFunction(tagThis* context, HWND owner);
// A Ravelin object of the current target's libraries, into the buffer; FALSE when none is chosen.
KZ_API BOOL rvp_SelectRavelinObject(HWND owner, RuntimeContext* context, wchar_t* buffer, int size);

// Prints the report of a library's Ravelin object (its style, data source, columns and source) on the job whose
// device context shr_PrintGetJobHandle gave, under the page header that the caller has printed. For an entry that
// cannot be read or is no object it prints what is wrong and answers FALSE, as it does when there is no such job.
KZ_API BOOL rvp_PrintObjectReport(tagThis* context, const wchar_t* library, const wchar_t* entry, HWND cancel, HDC job);

// The edit styles of a column: the low byte of RavelinEditStyle::flags is one of the styles, the high bits are
// options of some of them.
namespace rves {
constexpr DWORD Edit = 0x1;
constexpr DWORD DropDownList = 0x2;
constexpr DWORD CheckBox = 0x4;
constexpr DWORD RadioButtons = 0x8;
constexpr DWORD DropDownObject = 0x10;
constexpr DWORD EditMask = 0x20;
constexpr DWORD InkEdit = 0x40;
constexpr DWORD RichText = 0x80;
constexpr DWORD StyleMask = 0xFF;
constexpr DWORD DropDownCalendar = 0x2000000; // edit mask
constexpr DWORD CodeTable = 0x8000000;        // edit mask
constexpr DWORD Spin = 0x20000000;            // edit mask; with InkEdit its default settings
constexpr DWORD ThreeStates = 0x40000000;     // check box
} // namespace rves

// The data type of a column as the edit-style and format editors group them.
namespace rvdt {
constexpr uint8_t Text = 1;
constexpr uint8_t Number = 2; // also 10 to 13
constexpr uint8_t DateTime = 3;
constexpr uint8_t Date = 4;
constexpr uint8_t Time = 5;
} // namespace rvdt

// The edit style of one column while a painter edits it. The texts belong to the context's heap.
// One setting of a stored edit style: a column attribute of the style's kind without the column's name
// ("checkbox.on", "values") and its value as the object holds it.
struct RavelinStyleSetting {
    wchar_t* attribute;
    wchar_t* value;
};

struct RavelinEditStyle {
    wchar_t* column;
    DWORD flags;                // rves
    wchar_t* attributes;        // a check box's "text\ton/text\toff[/text\tother]", or an edit mask's code table
    wchar_t* dropDownObject;    // DropDownObject: the object that drops down
    wchar_t* displayColumn;     // DropDownObject: its column shown; EditMask: the spin range "min~~max"
    wchar_t* dataColumn;        // DropDownObject: its column stored
    wchar_t* mask;              // EditMask
    wchar_t styleName[40];      // of the database's edit styles; empty for a style of the column's own
    int32_t spinIncrement;      // EditMask
    uint8_t dataType;           // rvdt
    int32_t ink[9];             // InkEdit settings
    DWORD calendarColors[5];    // title back, title text, trailing text, back, text
    uint8_t calendarAlignRight; // 1: the drop-down calendar opens to the right
    // A stored style's settings, written after the fields above; none for a column's own style.
    RavelinStyleSetting* settings;
    int32_t settingCount;
};

// What rvp_EditStyleBegin reads a column's style into. The painter clears it and fills the first four fields.
struct RavelinEditStyleContext {
    tagThis* context;
    HWND control; // the Ravelin control whose object holds the column
    const wchar_t* column;
    HWND owner; // of dialogs and messages
    Heap* heap; // made by rvp_EditStyleBegin for the texts of both styles, destroyed by rvp_EditStyleFree
    RavelinEditStyle* style;
    RavelinEditStyle* loaded; // a style of the database that shr_EditStyleLoad copied in; null when none
};

// Reads the column's edit style from its object into a new record. FALSE when the control has no such column.
KZ_API BOOL rvp_EditStyleBegin(RavelinEditStyleContext* context);
// Writes the record into the object as one modify, whole or not at all; FALSE with nothing changed when the
// object refuses it (rve_GetLastError says why).
KZ_API BOOL rvp_EditStyleEnd(RavelinEditStyleContext* context);
KZ_API void rvp_EditStyleFree(RavelinEditStyleContext* context);

// A check box's attribute text (RavelinEditStyle::attributes) from its text and its on, off and other values, the
// other only with three states; from the heap.
KZ_API wchar_t* rvp_CheckBoxTextWrite(Heap* heap, const wchar_t* const values[4], BOOL threeStates);
// Its text, on, off and other value again, each a text of the heap (empty when the text lacks it).
KZ_API void rvp_CheckBoxTextRead(Heap* heap, const wchar_t* text, wchar_t* values[4]);

// The display format of a column or computed field while a painter edits it.
struct RavelinFormatContext {
    tagThis* context;
    HWND control;
    const wchar_t* object;
    int column;      // of a column, its number; 0 for a computed field
    Heap* heap;      // made by rvp_FormatBegin, destroyed by rvp_FormatFree
    wchar_t* format; // on the heap; null when the object has none
};

// A display format of the transaction's database: its shown name, its format text and its kind (80 text, 81 number,
// 82 date, 83 time, 84 date and time).
struct RavelinDisplayFormat {
    wchar_t* name;
    wchar_t* format;
    int32_t kind;
};

// Reads the database's display formats through the transaction into an array on the heap, ordered by name; the
// count, or -1 (with formats null) when the transaction is not connected or the formats cannot be read.
KZ_API int rvp_ReadDisplayFormats(db::tagDBRequest* transaction, Heap* heap, RavelinDisplayFormat** formats);

// A named edit style of the transaction's database: its name, its type (90 an edit mask style) and its data type
// text, whose first digit tells the column kind that an edit mask style suits.
struct RavelinStoredStyle {
    wchar_t* name;
    int32_t type;
    wchar_t* dataType;
};

// Reads the database's edit styles through the transaction, one entry a name in name order, into an array on the
// heap; the count, or -1 (with styles null) when they cannot be read.
KZ_API int rvp_ReadEditStyles(db::tagDBRequest* transaction, Heap* heap, RavelinStoredStyle** styles);
// Copies the named style of the database into the context's loaded record, which then stands for the column's
// own; FALSE with the loaded record cleared when the style cannot be read or is of no kind that a column takes.
KZ_API BOOL rvp_EditStyleLoad(RavelinEditStyleContext* context, db::tagDBRequest* transaction, const wchar_t* name);

KZ_API BOOL rvp_FormatBegin(RavelinFormatContext* context);
KZ_API BOOL rvp_FormatEnd(RavelinFormatContext* context);
KZ_API void rvp_FormatFree(RavelinFormatContext* context);

// The type description of an object of a control for the properties view: a variable for each property of the
// object's kind (and for a column, of its edit style), whose values are described and modified on the control.
// The services are the painter's; *type gets one reference, or null when the control has no such object.
KZ_API HRESULT rvp_ReadEditStyle(IKZ_ServiceTable* services, HWND control, const wchar_t* name, IMT_TypeQuery** type);
// The settings of a whole control that a form shows beside the control's own properties: its pointer ("Pointer") and
// its background colour ("color"). The type bears the control's name.
KZ_API HRESULT rvp_CreateFormTypeQuery(IKZ_ServiceTable* services, HWND control, const wchar_t* name,
                                       IMT_TypeQuery** type);
KZ_API HRESULT rvp_ReadDropDownListStyle(IKZ_ServiceTable* services, HWND control, const wchar_t* name,
                                         IMT_TypeQuery** type);
KZ_API HRESULT rvp_ReadCheckBoxStyle(IKZ_ServiceTable* services, HWND control, const wchar_t* name,
                                     IMT_TypeQuery** type);
KZ_API HRESULT rvp_ReadRadioButtonsStyle(IKZ_ServiceTable* services, HWND control, const wchar_t* name,
                                         IMT_TypeQuery** type);
KZ_API HRESULT rvp_ReadDropDownRvStyle(IKZ_ServiceTable* services, HWND control, const wchar_t* name,
                                       IMT_TypeQuery** type);
KZ_API HRESULT rvp_ReadEditMaskStyle(IKZ_ServiceTable* services, HWND control, const wchar_t* name,
                                     IMT_TypeQuery** type);
KZ_API HRESULT rvp_ReadInkEditStyle(IKZ_ServiceTable* services, HWND control, const wchar_t* name,
                                    IMT_TypeQuery** type);
KZ_API HRESULT rvp_ReadRichTextStyle(IKZ_ServiceTable* services, HWND control, const wchar_t* name,
                                     IMT_TypeQuery** type);
KZ_API HRESULT rvp_ReadComputeAttributes(IKZ_ServiceTable* services, HWND control, const wchar_t* name,
                                         IMT_TypeQuery** type);
KZ_API HRESULT rvp_ReadTextAttributes(IKZ_ServiceTable* services, HWND control, const wchar_t* name,
                                      IMT_TypeQuery** type);
KZ_API HRESULT rvp_ReadBitmapAttributes(IKZ_ServiceTable* services, HWND control, const wchar_t* name,
                                        IMT_TypeQuery** type);
KZ_API HRESULT rvp_ReadLineAttributes(IKZ_ServiceTable* services, HWND control, const wchar_t* name,
                                      IMT_TypeQuery** type);
KZ_API HRESULT rvp_ReadEllipseAttributes(IKZ_ServiceTable* services, HWND control, const wchar_t* name,
                                         IMT_TypeQuery** type);
KZ_API HRESULT rvp_ReadRectangleAttributes(IKZ_ServiceTable* services, HWND control, const wchar_t* name,
                                           IMT_TypeQuery** type);
KZ_API HRESULT rvp_ReadRoundRectangleAttributes(IKZ_ServiceTable* services, HWND control, const wchar_t* name,
                                                IMT_TypeQuery** type);

// The painter table's create export for Ravelin objects: objects are edited in
// the window and form painters' controls, so it says so, frees the entry record and opens nothing (null).
KZ_API HWND PRV_Create(HWND parent, int painterKind, int flags, void* entry, tagThis* context);

} // namespace kz
