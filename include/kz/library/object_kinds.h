#pragma once

// The kinds of object that a library holds, as the library dialogs number them.

#include "kz/base.h"

namespace kz {

enum class ObjectKind {
    Application = 0,
    Ravelin = 1,
    Function = 2,
    Menu = 7,
    Structure = 9,
    UserObject = 15,
    Window = 16,
    // A user object to place on a user object, and on a window.
    UserObjectForUserObject = 21,
    UserObjectForWindow = 22,
    Form = 23,
    Report = 25,
    Query = 26,
    // What a custom toolbar command may start.
    ToolbarQuery = 30,
    ToolbarReport = 31,
    ToolbarUserObject = 32,
    Pipeline = 34,
    Project = 35,
    Proxy = 36,
    All = 38,
    Runnable = 40,
};

struct ObjectKindInfo {
    ObjectKind kind;
    // In the singular; also the "type" of a dragged entry's address.
    const wchar_t* name;
    const wchar_t* sourceExtension;
    const wchar_t* compiledExtension;
    // The service of its entry URLs.
    const wchar_t* service;
    CommandId painterCommand;
    // For the picture service.
    UINT picture;
};

// In the order in which lists show them.
inline constexpr ObjectKindInfo kObjectKinds[] = {
    {ObjectKind::Application, L"Application", L".sra", L".apl", L"Application", 1000, 4500},
    {ObjectKind::Ravelin, L"Ravelin", L".srd", L".rvo", L"Ravelin", 1006, 4502},
    {ObjectKind::Function, L"Function", L".srf", L".fun", L"Function", 1018, 4506},
    {ObjectKind::Menu, L"Menu", L".srm", L".men", L"Menu", 1004, 4504},
    {ObjectKind::Pipeline, L"Pipeline", L".srp", L".pip", L"Pipeline", 1064, 4508},
    {ObjectKind::Project, L"Project", L".srj", L".jjj", L"Project", 1076, 1076},
    {ObjectKind::Query, L"Query", L".srq", L".qry", L"Query", 1032, 4509},
    {ObjectKind::Structure, L"Structure", L".srs", L".str", L"Structure", 1008, 4505},
    {ObjectKind::UserObject, L"User Object", L".sru", L".udo", L"UserObject", 1022, 4501},
    {ObjectKind::Window, L"Window", L".srw", L".win", L"Window", 1002, 4503},
};

// The row of a kind of the table; null for the other kinds.
constexpr const ObjectKindInfo* FindObjectKind(ObjectKind kind)
{
    for (const ObjectKindInfo& row : kObjectKinds) {
        if (row.kind == kind)
            return &row;
    }
    return nullptr;
}

constexpr const ObjectKindInfo* FindPainterKind(CommandId painterCommand)
{
    for (const ObjectKindInfo& row : kObjectKinds) {
        if (row.painterCommand == painterCommand)
            return &row;
    }
    return nullptr;
}

} // namespace kz
