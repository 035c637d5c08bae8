#pragma once

// Resource ids of the remote procedure browser; the resource script includes this header too.

#define PDV_DIALOG_REMOTE_PROCEDURES 4119
#define PDV_RPC_LIST 4200
#define PDV_RPC_HELP 4397

#define PDV_TEXT_LOADING_PROCEDURES 4486
#define PDV_TEXT_PASTE_RPC 4049
#define PDV_TEXT_RETRIEVING_PARAMETERS 4611
