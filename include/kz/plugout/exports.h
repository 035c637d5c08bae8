#pragma once

// The plug-out server's exports that the product's own scripts call while they run inside the plug-out session: its
// wizards and dialog windows declare them as external functions of "KZVSX_PlugOut170.dll" from a system library.
// Each reads its arguments in order from the call and answers 1 to the runtime, or 0 on an early failure; an export
// whose host interface is not registered answers its default result.

#include "kz/runtime/external_calls.h"

namespace kz {

// For workspaces, targets and libraries, and for the host's shell: each forwards to the host's library manager or shell
// callback.
KZ_API int __stdcall kzvsx_getworkspacepath(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_get_targets_for_workspace(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_gettargetinfo(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_get3rdpartycontrols(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_get_default_target_fullpathname(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_set_current_target(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_getlibraryobjects(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_getlibraryobjects2(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_template_kzl_process(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_template_object_copy(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_create3rdpartycontrolproxy(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_createworkspace(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_createlibrary(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_openeditor(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_openuntitlededitor(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_getassembliesfortarget(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_getnamespacesforassembly(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_getnamespacesfortarget(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_getinterfacesforassembly(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_getcommentsforobject(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_isancestor(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_isnested(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_isvalidobjectname(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_getassemblyobjects(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_getwsassemblies(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_getforms(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_isstylelib(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_is_nx(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_getspecialpath(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_debugoutput(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_monitor(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_openwithparm(tagExternalCall* call, int argumentCount);

// For Ravelin objects and SQL: query syntax from saved queries and from the host's SELECT, the target's styles and
// colours, the painter option, and new Ravelin objects in the host.
KZ_API int __stdcall kzvsx_rv_getspcolnames(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_getrvsyntax(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_init_opendatasource(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_rv_query2kzselect(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_sql_select(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_modifyexpression(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_validatenestrv(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_rv_saveoptions(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_rv_getoptions(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_rv_getstyle(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_rv_getcolors(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_create_rv(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_syntaxfromsql(tagExternalCall* call, int argumentCount);

// The catalog of the database that the product is connected to: foreign keys, indexes, columns, and a key's columns.
KZ_API int __stdcall kzvsx_getforeignkeys(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_getindexes(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_getcolumns(tagExternalCall* call, int argumentCount);
KZ_API int __stdcall kzvsx_getcolumnsforkey(tagExternalCall* call, int argumentCount);

} // namespace kz
