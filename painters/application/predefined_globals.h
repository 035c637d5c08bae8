#pragma once

#include "kz/devservices/application.h"
#include "kz/runtime/system_types.h"
#include "painters/application/application_ids.h"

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
    {L"sqlca", L"transaction", systype::Transaction, &AppRecord::transactionType, variable_types_page::Sqlca},
    {L"sqlda", L"dynamicdescriptionarea", systype::DynamicDescriptionArea, &AppRecord::descriptionAreaType,
     variable_types_page::Sqlda},
    {L"sqlsa", L"dynamicstagingarea", systype::DynamicStagingArea, &AppRecord::stagingAreaType,
     variable_types_page::Sqlsa},
    {L"error", L"error", systype::Error, &AppRecord::errorType, variable_types_page::Error},
    {L"message", L"message", systype::Message, &AppRecord::messageType, variable_types_page::Message},
};

} // namespace kz
