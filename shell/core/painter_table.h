#pragma once

// The shell's reading of the painter table (kz/shell/painter_table.h): every step of opening an object reads it: the
// entry URL's service name, the target that the painter needs, the library and its create export, and the painter
// command that the export is given.

#include "kz/shell/entry.h"
#include "kz/shell/painter_table.h"

#include <span>
#include <string_view>

namespace kz {

// The rows of the library table, by number.
enum class PainterLibrary {
    Objects,
    Database,
    Ravelin,
    Library,
    Script,
    Query,
    ReportRunner,
    Pipeline,
    Tables,
    Environment,
    Project,
    Web,
    Plugin,
};

enum class CreateCall {
    // (caller, painter command, flag, entry, context)
    Five,
    // (caller, painter command, 0, entry, context, 0, 0)
    Seven,
};

struct LibraryRow {
    const wchar_t* file;
    const char* create;
    CreateCall call = CreateCall::Five;
};

// In the order of PainterLibrary.
std::span<const LibraryRow> LibraryRows();
const LibraryRow& RowOf(PainterLibrary library);

enum class Needs { Nothing, ApplicationTarget, WebTarget };

struct PainterRow {
    CommandId command;
    PainterLibrary library;
    PainterCommand painterCommand;
    Needs needs = Needs::Nothing;
    // An entry with the action "open source" opens in the source editor instead.
    bool hasSource = false;
};

// Null for a command that no painter answers.
const PainterRow* FindPainter(CommandId command);

// The service names of entry URLs, in the variant's order.
struct ServiceName {
    const wchar_t* name;
    CommandId command;
};
std::span<const ServiceName> ServiceNames(const tagThis* context);
// Whether entry addresses of this service open in the reporting variant: it has the service, and the library of its
// painter is there.
bool ReportingVariantKnows(std::wstring_view name);

} // namespace kz
