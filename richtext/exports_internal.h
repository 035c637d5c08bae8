#pragma once

// What the window procedure and the exports of the library share beyond the exported functions.

#include "richtext/instance.h"

namespace kz::rtc {

void ReadDefaultPrinter(tagRTCInstance& instance);
void ShowPropertySheet(HWND window, tagRTCInstance& instance);
void OpenFind(HWND window, tagRTCInstance& instance, bool replace);
void DeleteKey(HWND window, tagRTCInstance& instance);
// Writes a named field's data into every place it shows.
bool WriteFieldData(tagRTCInstance& instance, int id, const wchar_t* data);
// Builds the field table again from the fields of the document.
void ScanDocumentFields(tagRTCInstance& instance, bool reset);
void ApplyFieldNames(HWND window, tagRTCInstance& instance);
void PopupMenu(HWND window, tagRTCInstance& instance, LPARAM position);
// The fields of the Ravelin columns take the values of the current row; false when there are no rows.
bool FillCurrentRow(tagRTCInstance& instance);

} // namespace kz::rtc

// Moves a page down (1) or up (-1).
int RTC_ScrollPage(HWND window, int direction);
