/*
 * Declares the C entry points of the client by naming a type from kz::gitapi for each, instead of
 * writing out parameters and results here. Callers bind the same types, so a signature changes in
 * one place for both sides. C linkage keeps the names free of C++ decoration and rules out two
 * overloads of one name.
 */
#pragma once

// The exports of the git client library, declared with the types that its callers bind.

#include "kz/vcsclient/git_client.h"

extern "C" {
kz::gitapi::libgit_int libgit_int;
kz::gitapi::libgit_shutdown libgit_shutdown;
kz::gitapi::repository_open repository_open;
kz::gitapi::repository_close repository_close;
kz::gitapi::repository_free repository_free;
kz::gitapi::create_local_repo create_local_repo;
kz::gitapi::remote_connect remote_connect;
kz::gitapi::remote_free remote_free;
kz::gitapi::clone clone;
kz::gitapi::add add;
kz::gitapi::commit commit;
kz::gitapi::savesignatureconfig savesignatureconfig;
kz::gitapi::getsignatureconfig getsignatureconfig;
kz::gitapi::status_refresh status_refresh;
kz::gitapi::status_select status_select;
kz::gitapi::CreateStatusListObject CreateStatusListObject;
kz::gitapi::status_list status_list;
// The spelling is part of the exported name, as with libgit_int above: a caller that looks the
// function up by name needs it exactly as written.
kz::gitapi::DestoryStatusListObject DestoryStatusListObject;
kz::gitapi::push push;
kz::gitapi::begin_pull begin_pull;
kz::gitapi::pull pull;
kz::gitapi::revert revert;
kz::gitapi::resolve resolve;
kz::gitapi::git_remove git_remove;
kz::gitapi::setproxy setproxy;
kz::gitapi::setserverinfo setserverinfo;
kz::gitapi::getserverinfo getserverinfo;
kz::gitapi::IsNeedRevert IsNeedRevert;
kz::gitapi::IsNeedMergeCommit IsNeedMergeCommit;
kz::gitapi::GetBaseTempFilePath GetBaseTempFilePath;
kz::gitapi::GetBaseFileVision GetBaseFileVision;
kz::gitapi::IsCanShowDiff IsCanShowDiff;
kz::gitapi::IsCanShowLog IsCanShowLog;
kz::gitapi::cancel_operations cancel_operations;
kz::gitapi::cancel_thread_operations cancel_thread_operations;
}
