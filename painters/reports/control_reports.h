#pragma once

// The controls of a window or user object: what each one is, for its heading, its property lines and its picture.

#include "kz/runtime/types.h"
#include "painters/reports/report_run.h"

#include <string>

namespace kz {

// The object whose report is being printed.
struct ObjectReport {
    std::wstring name;
    RuntimeObject* instance = nullptr;
    GroupId group = kNoGroup;
    ClassHandle type;
    ReportKind kind = ReportKind::Window;
    int bodyFont = 0;
    // The picture, in page units; the title area's height is added to the controls' tops.
    RECT picture{};
    int titleArea = 0;
};

struct ReportControl {
    std::wstring typeText;
    std::wstring name;
    RuntimeObject* instance = nullptr;
    ClassHandle type;
    TypeId typeCode = kNoType;
    RECT rect{};
    int cornerWidth = 0;
    int cornerHeight = 0;
};

enum class HeadingForm { Nested, TopLevel };

// Fills the record: type text and name, and where the picture draws it.
ReportControl DescribeControl(ReportRun& run, const ObjectReport& object, RuntimeObject* instance);
// The heading, the property lines when `showProperties`, then the event scripts when the options want them.
void WriteControl(ReportRun& run, const ReportControl& control, const ObjectReport& object, bool showProperties,
                  HeadingForm form);
// The event scripts of a class, the create and destroy scripts left out.
void PrintEventScripts(ReportRun& run, ClassHandle type, ReportKind kind);

} // namespace kz
