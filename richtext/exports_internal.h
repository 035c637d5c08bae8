#pragma once

#include <initializer_list>

// What the window procedure and the exports of the library share beyond the exported functions.

#include "kz/richtext/painter_entries.h"
#include "richtext/instance.h"

namespace kz::rtc {

void ReadDefaultPrinter(tagRTCInstance& instance);
// A whole page of the print preview fits a window of that height.
void FitPreviewPage(tagRTCInstance& instance, int height);
// Gives the selection a character format record: the size in points in lfHeight (its sign ignored), bold only for the
// weight 700.
void ApplyCharacterFormat(CKZTxText& text, const LOGFONTW& font);
// Prints as the runtime asks with its print record (pages, copies, collation, silence, the print dialog first),
// which the window keeps as its own settings; without a record, with the window's own.
int PrintWithRuntimeRecord(HWND window, tagRTCInstance& instance, const tagRTCPrintSettings* record);
// The sheet of what is at the caret: a field's, the selected text's, with pictures the current picture's, else the
// whole object's. Each answers whether it was confirmed or applied.
bool ShowPropertySheet(HWND window, tagRTCInstance& instance, bool pictures);
bool ShowObjectSheet(HWND window, tagRTCInstance& instance);
bool ShowNewComputeSheet(HWND window, tagRTCInstance& instance);
void OpenFind(HWND window, tagRTCInstance& instance, bool replace);
void DeleteKey(HWND window, tagRTCInstance& instance);
// Writes a named field's data into every place it shows.
bool WriteFieldData(tagRTCInstance& instance, int id, const wchar_t* data);
// The same for data that a caller gives, which is refused from 16,000 characters on.
bool ChangeFieldData(tagRTCInstance& instance, int id, const wchar_t* data);
// Builds the field table again from the fields of the document.
void ScanDocumentFields(tagRTCInstance& instance, bool reset);
void ApplyFieldNames(HWND window, tagRTCInstance& instance);
void PopupMenu(HWND window, tagRTCInstance& instance, LPARAM position);
// The fields of the Ravelin columns take the values of the current row; false when there are no rows.
bool FillCurrentRow(tagRTCInstance& instance);
// Ties the fields to the control's columns and fills the first row; announced, the control's parent hears of the row.
int BindRavelin(HWND window, tagRTCInstance& instance, intptr_t object, bool announce = true);
// The fields named after the bound control's columns take those columns.
void TieFieldsToColumns(tagRTCInstance& instance);
// The text of a cell of the bound control, rows and columns from 1; empty when there is none.
std::wstring RavelinCell(const tagRTCInstance& instance, int row, int column);
// The same for the control's computed fields too; the rows shown stay as they are.
void ScanRavelinFields(tagRTCInstance& instance);
// The painter's entry points, by their place in the order in which they are bound.
namespace painter_entry {
inline constexpr int SetNeedSave = 0;
inline constexpr int GeneralInit = 1;
inline constexpr int GeneralUpdate = 2;
inline constexpr int PrintSpecInit = 3;
inline constexpr int PrintSpecUpdate = 4;
inline constexpr int PtrGet = 5;
inline constexpr int PtrUpdate = 6;
inline constexpr int GetColumnAttributes = 7;
inline constexpr int GetColumnWidth = 8;
inline constexpr int GetComputeExpression = 9;
inline constexpr int GetComputeAttributes = 10;
inline constexpr int GetComputeWidth = 11;
inline constexpr int VerifyComputeName = 12;
inline constexpr int VerifyExpr = 13;
inline constexpr int ModifyExpr = 14;
inline constexpr int ModifyCompute = 15;
inline constexpr int ModifyColumn = 16;
inline constexpr int DeleteCompute = 17;
inline constexpr int AddCompute = 18;
inline constexpr int ValidationPropSheet = 19;
inline constexpr int FormatPropSheet = 20;
inline constexpr int BackColorUpdate = 21;
inline constexpr int IFBackColorUpdate = 22;
inline constexpr int RedoView = 23;
inline constexpr int UpdateHeaderFooter = 24;
} // namespace painter_entry
// The document line, from 0, of a place that the control gives as page, line in the page and column; the
// selection is kept.
int AbsoluteLine(CKZTxText& text, const int position[3]);
// Binds them when the window is the painter's; a missing painter or shell library leaves them all null.
void BindPainter(tagRTCInstance& instance);
// Calls an entry that takes only the painter's object, when the entry is bound.
void CallPainter(const tagRTCInstance& instance, int entry);
// The painter's object: the Ravelin control whose rich text object the window edits; null outside the painter.
HWND PainterObject(const tagRTCInstance& instance);
// A bound entry of the painter as the function it is; null outside the painter or when the library lacks it.
template <auto& Export>
auto* PainterEntry(const tagRTCInstance& instance, int entry)
{
    using Function = std::remove_reference_t<decltype(Export)>;
    FARPROC bound = instance.painter_context ? instance.painter_entries[entry] : nullptr;
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(bound));
}
// What a presentation's Ravelin object keeps of its print settings (over the ones given) and its mouse pointer
// (empty when it names none); false, and nothing read, when the window presents no object. Writing gives the object
// the margins alone, or every print setting.
bool ReadPresentationSpec(const tagRTCInstance& instance, tagRTEPrintSpec& spec);
void WritePresentationSpec(const tagRTCInstance& instance, const tagRTEPrintSpec& spec, bool marginsOnly);
std::wstring PresentationPointer(const tagRTCInstance& instance);
void SetPresentationPointer(const tagRTCInstance& instance, const std::wstring& pointer);
// A presentation's object hears of the window's new unit (1000 or 2540).
void SetPresentationUnit(const tagRTCInstance& instance, int unit);
// A presentation tells its control's parent what happened, as the control itself would; the parent's answer.
// The arguments go to the control first, in order, as far as it takes them.
LRESULT FireRavelinEvent(HWND window, const tagRTCInstance& instance, int code,
                         std::initializer_list<LPARAM> arguments = {});

// Computed fields and the page numbers their values may hold.
bool DefineComputedField(tagRTCInstance& instance, const FieldDefinition& definition);
std::optional<std::wstring> EvaluateComputed(const tagRTCInstance& instance, const FieldEntry& entry);
bool HoldsPageNumbers(std::wstring_view value);
bool IsPageNumberPiece(std::wstring_view data);
// Splits the header and footer places of a field whose value holds page number markers into text pieces and page
// number fields; 0 when the value holds none.
int ExpandPageNumbers(tagRTCInstance& instance, FieldEntry& entry, const std::wstring& value);
// Evaluates every computed field for the current row and writes the values (unless valuesOff); true when page
// numbers were laid out again.
bool RefreshComputedFields(tagRTCInstance& instance, bool valuesOff);

// The messages of a Ravelin presentation and of the rows it shows; false for a message that is not one of them.
bool RavelinMessage(HWND window, tagRTCInstance& instance, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
// The messages that select, copy and replace through the runtime's records; false for any other.
bool DocumentMessage(HWND window, tagRTCInstance& instance, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT& result);

} // namespace kz::rtc

// Moves a page down (1) or up (-1).
int RTC_ScrollPage(HWND window, int direction);
