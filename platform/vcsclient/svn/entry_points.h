/*
 * Declares functions with C linkage, each through a type from kz::svnapi, so that the library and
 * the code that calls it share one definition of every signature. A signature is therefore changed
 * at its type in kz/vcsclient/svn_client.h and not here. With C linkage the identifier itself,
 * spelled as it stands, is the symbol's name without parameter types, so renaming a declaration
 * breaks callers that look the function up by name.
 */
#pragma once

// The exports of the Subversion client library, declared with the types that its callers bind.

#include "kz/vcsclient/svn_client.h"

extern "C" {
kz::svnapi::Init Init;
kz::svnapi::UnInit UnInit;
kz::svnapi::List List;
kz::svnapi::CheckOut CheckOut;
kz::svnapi::MkDir MkDir;
kz::svnapi::Add Add;
kz::svnapi::Commit Commit;
kz::svnapi::GetWcStatus GetWcStatus;
kz::svnapi::Delete Delete;
kz::svnapi::ReadAuthData ReadAuthData;
kz::svnapi::CreateStatusListObject CreateStatusListObject;
kz::svnapi::WalkStatus WalkStatus;
kz::svnapi::DestoryStatusListObject DestoryStatusListObject;
kz::svnapi::Update Update;
kz::svnapi::Revert Revert;
kz::svnapi::Resolve Resolve;
kz::svnapi::CreateProxyObject CreateProxyObject;
kz::svnapi::DestroyProxyObject DestroyProxyObject;
kz::svnapi::SetServerInfo SetServerInfo;
kz::svnapi::GetServerInfo GetServerInfo;
kz::svnapi::IsFileSuffixExistByUrl IsFileSuffixExistByUrl;
kz::svnapi::IsNeedUpgrade IsNeedUpgrade;
kz::svnapi::Clear Clear;
kz::svnapi::IsStatusCanRevert IsStatusCanRevert;
kz::svnapi::Lock Lock;
kz::svnapi::UnLock UnLock;
kz::svnapi::GetLockInfo GetLockInfo;
kz::svnapi::GetEditState GetEditState;
kz::svnapi::GetBaseFilePath GetBaseFilePath;
kz::svnapi::IsCanShowDiff IsCanShowDiff;
kz::svnapi::GetBaseRevision GetBaseRevision;
kz::svnapi::IsCanShowLog IsCanShowLog;
kz::svnapi::CancelOperations CancelOperations;
kz::svnapi::CancelThreadOperations CancelThreadOperations;
}
