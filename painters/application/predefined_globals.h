#pragma once

#include "kz/devservices/application.h"
#include "kz/runtime/system_types.h"

namespace kz {

// One of the global variables that every application has. The developer may give it a descendant of its base class.
struct PredefinedGlobal {
    const wchar_t* name;
    const wchar_t* baseName;
    TypeId base;
    wchar_t (AppRecord::*type)[256];
    int editControl; // on the page of variable types
};

constexpr PredefinedGlobal kPredefinedGlobals[] = {
    {L"sqlca", L"transaction", systype::Transaction, &AppRecord::transactionType, 7162},
    {L"sqlda", L"dynamicdescriptionarea", systype::DynamicDescriptionArea, &AppRecord::descriptionAreaType, 7163},
    {L"sqlsa", L"dynamicstagingarea", systype::DynamicStagingArea, &AppRecord::stagingAreaType, 7164},
    {L"error", L"error", systype::Error, &AppRecord::errorType, 7129},
    {L"message", L"message", systype::Message, &AppRecord::messageType, 7141},
};

} // namespace kz
