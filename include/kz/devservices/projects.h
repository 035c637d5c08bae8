#pragma once

// Building the project objects of a library (docs/delivery.md).

#include "kz/shared/collections.h"
#include "kz/shared/service_table.h"

namespace kz {

struct AppRecord;
struct RuntimeContext;

enum class ProjectStatus : int {
    Unreadable = 0,
    NotAProject = 1,
    NoGenerator = 2,
    WrongObject = 3,
    WrongLibraryList = 4,
    WrongBuildOption = 5,
    Ready = 6,
};

struct IKZ_BuildMessage : IUnknown {
    virtual HRESULT KZ_CALL GetNumber(int* number) = 0;
    virtual HRESULT KZ_CALL GetLine(int* line) = 0;
    // "E>" an error, "W>" a warning or "U>" progress, and then the words. The text stays the message's.
    virtual HRESULT KZ_CALL GetText(const wchar_t** text) = 0;
};
KZ_INTERFACE_ID(IKZ_BuildMessage, "{7C1B5A10-52E4-4B7D-9A31-6E0F4D2C8B06}")

// The project service: selects a project object of a library, then builds (deploys), runs or debugs it.
struct IKZ_ComponentBuilder : IUnknown {
    // A component kind and an object name, when given, ask whether the project builds that object of that kind. The
    // overrides, which may be null, take the place of the project's settings of the same name.
    virtual HRESULT KZ_CALL Initialize(IKZ_String* library, IKZ_String* project, const GUID* kind,
                                       IKZ_String* objectName, IKZ_PropertySet* overrides, ProjectStatus* status) = 0;
    // The caller releases the messages, also after a failure.
    virtual HRESULT KZ_CALL Build(int maximum, IKZ_BuildMessage** messages, int* count) = 0;
    // Starts what the selected project built.
    virtual HRESULT KZ_CALL Run() = 0;
    virtual HRESULT KZ_CALL Debug() = 0;
};
KZ_INTERFACE_ID(IKZ_ComponentBuilder, "{331E3E91-E5BC-11D1-92C0-00A0247712F1}")

// A service that library access may register.
struct IKZ_KELPEnv : IUnknown {
    virtual HRESULT KZ_CALL GetReferenceDirectory(IKZ_String** directory) = 0;
};
KZ_INTERFACE_ID(IKZ_KELPEnv, "{4CCDDD14-1A10-4251-BCDA-CE7A36C18027}")

// The table's context block has the runtime and compiler sessions to build in, and the application's record.
KZ_API HRESULT KZ_CreateComponentBuilder(IKZ_ServiceTable* services, REFIID id, void** builder);
// A service of the development services for the service table's context (the project service is made anew on each
// call), else the table's own registration of the id.
KZ_API HRESULT dev_QueryService(IKZ_ServiceTable* services, REFIID id, void** service);

KZ_API HRESULT ProfileReadAppInfo(RuntimeContext* context, const wchar_t* name, const wchar_t* library,
                                  AppRecord* record);
KZ_API HRESULT ProfileWriteAppInfo(RuntimeContext* context, const AppRecord* record);

} // namespace kz
