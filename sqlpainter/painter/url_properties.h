#pragma once

// What a host, or a URL that names the statement, tells a painter as it starts: keyed properties of the entry's URL
// text that choose the statement's kind and give its text, its retrieval arguments, or the statement to edit.

#include "kz/devservices/selection.h"
#include "kz/sqlpainter/context.h"

#include <optional>
#include <string>

#include <string>
#include <vector>

namespace kz {

// Reads the URL text into the painter's properties; answers the statement kind it names, or `kind` when it names
// none. A text that does not read leaves the painter without properties.
int PDV_ReadUrlText(tagPDVContext* context, const wchar_t* url, int kind);
void PDV_FreeUrlProperties(tagPDVContext* context);
// A property's text, empty when given without one; nothing when absent.
std::optional<std::wstring> PDV_UrlProperty(const tagPDVContext* context, const wchar_t* key);

// The "select" property as the statement: whether it was there. A text that does not read as the design stays the
// painter's text.
bool PDV_ReadSelectProperty(tagPDVContext* context);
// The "parameters" property: KZSELECT ARG items that become the retrieval arguments.
void PDV_ReadParametersProperty(tagPDVContext* context);
// An INSERT, UPDATE or DELETE to edit ("action=edit" with "insert", "update" or "delete"), or a table to start from
// ("table"). False when what follows at start-up (Select Tables) is not wanted.
bool PDV_RunActionProperties(tagPDVContext* context);

// A host that names the connection in the URL text ("profile", "database") has the painter sign on with it; the
// profile "<kz_default_connection>" is the development connection. The connection becomes the context's, and its
// data source the painter's. False when the sign-on fails.
bool PDV_HostSignOn(tagPDVContext* context, const wchar_t* caption);
// The host's connection changed to the data source's (null: the connection in force stays).
void PDV_TakeDataSource(tagPDVContext* context, IUnknown* source);

// The data source of the context's connection (dataSource), asked of the data source service once; null when the
// service does not know the connection.
IUnknown* PDV_GetDataSource(tagPDVContext* context);
// The databases that the data source offers (its list of databases); empty without a data source or a list.
std::vector<std::wstring> PDV_DataSourceDatabases(tagPDVContext* context);
// Whether the data source offers more than one database (multiDatabase).
void PDV_ReadMultiDatabase(tagPDVContext* context);

// Tells the host that holds the painter that it is ready (PDV_MSG_HOST_READY).
void PDV_TellHostReady(tagPDVContext* context);
// The service of the host the painter runs in, whose events the painter answers too; null outside a host.
ISelectionService* PDV_HostServiceOfMode(tagPDVContext* context);

} // namespace kz
