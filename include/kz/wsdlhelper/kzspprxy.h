/* Web service descriptions for proxy generators: load a description with ws_SetWsdlLocation, then read its services,
 * the ports of a service, its structures and the proxy text of a port one item at a time. Load kzspprxy.dll by name,
 * or link against its import library. This header needs only C and <windows.h>.
 *
 * The functions that give a text answer its length in characters and copy it with its terminating zero into `buffer`
 * when `buffer` is not null: ask first with a null buffer, then pass one of at least length + 1 characters. Every
 * function answers 0 when no description is loaded or an index is outside 0 to count - 1. */

#ifndef KZSPPRXY_H
#define KZSPPRXY_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the description was loaded and its lists read, else 0; ws_GetErrorString then tells why. */
unsigned char __cdecl ws_SetWsdlLocation(const wchar_t* location);
short __cdecl ws_GetServiceCount(void);
int __cdecl ws_GetServiceName(short index, wchar_t* buffer);
short __cdecl ws_GetPortCount(const wchar_t* service);
int __cdecl ws_GetPortName(const wchar_t* service, short index, wchar_t* buffer);
/* A structure's name is the name of its exported source file, without the extension; its definition is that file. */
short __cdecl ws_GetStructCount(void);
int __cdecl ws_GetStructName(short index, wchar_t* buffer);
int __cdecl ws_GetStructDefinition(short index, wchar_t* buffer);
/* The exported source of a proxy object for one port of a service, named `proxy` (empty: after the port); 0 when the
 * service has no such port. */
int __cdecl ws_GetProxyString(const wchar_t* service, const wchar_t* port, const wchar_t* proxy, wchar_t* buffer);
/* The message of the last error, empty after a successful load; -1 when copying failed. */
int __cdecl ws_GetErrorString(wchar_t* buffer);

#ifdef __cplusplus
}
#endif

#endif
