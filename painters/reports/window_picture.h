#pragma once

// The picture of a window or visual user object at the head of its report.

#include "painters/reports/control_reports.h"

#include <string>
#include <vector>

namespace kz {

struct PictureFrame {
    bool titleBar = false;
    bool controlMenu = false;
    bool minBox = false;
    bool maxBox = false;
    bool horizontalScrollBar = false;
    bool verticalScrollBar = false;
    std::wstring title;
    std::wstring menuName;
};

// Draws the object below the current position, fills its picture rectangle, and goes on below it.
void DrawObjectPicture(ReportRun& run, ObjectReport& object, const PictureFrame& frame);
// A user object made from a standard control: the object drawn as that one control.
void DrawControlPicture(ReportRun& run, ObjectReport& object);

// The objects of an array field ("Control"), in order.
std::vector<RuntimeObject*> ChildrenOf(ReportRun& run, RuntimeObject* parent, const wchar_t* arrayField);

} // namespace kz
