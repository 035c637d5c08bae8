#pragma once

// The services through which an environment that hosts the shell hears from its SQL painters and names them. Each
// is the host's, registered in the shell context's service table under its service id; the painter asks for it
// when it needs it and does without it when the host offers none.

#include "kz/shared/string_object.h"

namespace kz {

// The host that names the painters: a title for a statement kind that the painter has none of its own for, and the
// part that a title of an OData service carries after the owner. It stands under the id of the host's
// connection-kind service, which answers this interface when the host titles painters.
inline constexpr GUID HostTitleService = MakeGuid("{4A697DBF-8AEC-11D3-8C35-00C04F7947D3}");
struct IKZ_HostTitle : IUnknown {
    // An empty text, or a failure, leaves the painter's own title.
    virtual HRESULT KZ_CALL GetTitle(int statementKind, IKZ_String** title) = 0;
};
KZ_INTERFACE_ID(IKZ_HostTitle, "{6B1E2F40-3C7D-4A59-8E21-D04F9A6C3B17}")

// The status service of the environment that holds the painters as its own editors (mode::EclipseHosted).
inline constexpr GUID HostStatusService = MakeGuid("{717DA3A0-3809-407B-AB17-F125520397E1}");
struct IKZ_HostStatus : IUnknown {
    // The painter in the sheet changed: its mode, or the modified mark of its query.
    virtual HRESULT KZ_CALL StateChanged(HWND sheet, BOOL modified) = 0;
    // A command for the host to carry out with three texts. ShowODataResult: the result of the statement, the
    // connection's text, and "IncludeRoot" or "NoRoot".
    virtual HRESULT KZ_CALL RunCommand(UINT command, const wchar_t* text, const wchar_t* connection,
                                       const wchar_t* option) = 0;
    // A command that gives a text back with the texts of both connection objects (profile, catalogue); `paste` set
    // means the text is to be pasted where the user is typing.
    virtual HRESULT KZ_CALL CarryOut(UINT command, const wchar_t* profile, const wchar_t* catalog, IKZ_String** result,
                                     BOOL* paste) = 0;
    // Whether the host offers a command for a connection, named by its profile object's text: a failure when not.
    virtual HRESULT KZ_CALL Offers(UINT command, const wchar_t* connection) = 0;
};
KZ_INTERFACE_ID(IKZ_HostStatus, "{3E8C5D21-9B4A-4F70-A6D3-1C72E05B8F94}")

namespace host_command {
constexpr UINT ShowODataResult = 4766;
constexpr UINT Messaging = 4761; // the host's messaging text, pasted into an expression
} // namespace host_command

// The document of a designer's host (mode::DesignerPlugin) that holds a painter's query.
inline constexpr GUID DesignerDocumentService = MakeGuid("{09D9D6EA-5AF9-4AB8-AD5B-2150BF335558}");
struct IKZ_DesignerDocument : IUnknown {
    virtual HRESULT KZ_CALL SetModified(HWND sheet, BOOL modified) = 0;
};
KZ_INTERFACE_ID(IKZ_DesignerDocument, "{A4D7F09C-2E61-4B38-9C5F-7B0E31D6A852}")

} // namespace kz
