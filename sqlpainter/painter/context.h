#pragma once

// Making and emptying a painter context, with or without a painter window around it.

#include "kz/sqlpainter/context.h"

namespace kz {

// The values a context holds before start-up: capabilities and options on until read, nothing else.
void PDV_ContextInit(tagPDVContext* context, tagThis* shellContext);
// Frees what the context holds: the statement and its record, the arguments, the texts, the caches.
void PDV_ContextFree(tagPDVContext* context);
// The database site of the connection, asked once.
void PDV_ContextConnectSite(tagPDVContext* context);

} // namespace kz
