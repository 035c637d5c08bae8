#pragma once

// The report of each kind of library entry.

#include "kz/runtime/types.h"
#include "painters/reports/report_run.h"

#include <string>

namespace kz {

void PrintDirectoryReport(ReportRun& run, const std::wstring& library);

// Of a loaded object and its instance.
void PrintWindowReport(ReportRun& run, RuntimeObject* instance, GroupId group, ClassHandle type);
void PrintUserObjectReport(ReportRun& run, RuntimeObject* instance, GroupId group, ClassHandle type);
void PrintMenuReport(ReportRun& run, RuntimeObject* instance, GroupId group, ClassHandle type);

// Of the stored source of the entry ("name.ext").
void PrintApplicationReport(ReportRun& run, const std::wstring& entry);
void PrintFunctionReport(ReportRun& run, const std::wstring& entry);
void PrintQueryReport(ReportRun& run, const std::wstring& entry);
void PrintStructureReport(ReportRun& run, const std::wstring& entry);
void PrintPipelineReport(ReportRun& run, const std::wstring& entry);

} // namespace kz
