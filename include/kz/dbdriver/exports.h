#pragma once

// The server database interface's exports besides KZ_DB_Rout and ProfileControlInfo, which callers bind by name
// (kz/database/request.h, kz/database/profile_pages.h): the handlers that the client library calls for its messages,
// and the procedures of the sign-on and administration dialogs.

#include "kz/base.h"
#include "kz/clientlib/client_library.h"

namespace kz {

// Installed on every connection: each queues the message for the request that caused it, and answers Succeed.
KZ_API cl::RetCode WINAPI Qvc0_ClientHandler(cl::Context* context, cl::Connection* connection,
                                             cl::ClientMessage* message);
KZ_API cl::RetCode WINAPI Qvc0_ServerHandler(cl::Context* context, cl::Connection* connection,
                                             cl::ServerMessage* message);
// A completion handler that stores the completed function and its status on the request that the connection's user
// data leads to. The driver reads every result before it returns, so it never installs it.
KZ_API cl::RetCode WINAPI Qvc0_AsyncHandler(cl::Connection* connection, cl::Command* command, int32_t function,
                                            cl::RetCode status);

// Each answers 1 for a message it handled and 0 otherwise. The sign-on and database dialogs and the administration
// dialogs take the request record as their WM_INITDIALOG parameter; the change password dialog a record of the
// driver's own, and the administration dialogs' child dialogs nothing (they find their owner's state).
KZ_API INT_PTR CALLBACK Qvc5_LoginProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK Qvc5_DatabaseProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK Qvc5_ChangePasswordBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK Qvc5_LoginBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK Qvc5_NewLoginBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK Qvc7_GroupBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK Qvc7_NewGroupBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK Qvc7_UserBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK Qvc7_NewUserBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK Qvc7_ChangeGroupBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK Qvc8_SecurityBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK Qvc8_ColumnBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
KZ_API INT_PTR CALLBACK Qvc9_CommandBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace kz
