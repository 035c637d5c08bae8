#pragma once

// The window that lets the user stop a report run: "Printing", the run's status and a Cancel button. It stands over
// its owner, which it keeps disabled while it is up, for the length of one run.

#include "kz/shared/printing.h"
#include "kz/shell/context.h"

namespace kz {

class ReportCancelWindow {
public:
    ReportCancelWindow(tagThis* context, HWND owner, PrintJob* job);
    ~ReportCancelWindow();
    ReportCancelWindow(const ReportCancelWindow&) = delete;
    ReportCancelWindow& operator=(const ReportCancelWindow&) = delete;
};

// Null once the user has cancelled or the run has ended.
HWND ReportCancelHandle();
// Shows the text as the run's status and answers the thread's waiting messages, those of the Cancel button first.
void ReportCancelStatus(const std::wstring& text);

} // namespace kz
