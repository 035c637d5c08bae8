/*
 * Turns a painter command into an open sheet. The painter table is expanded into rows that pair a
 * command with a maker function; the creating function finds the row, makes the painter, tells it
 * who called and then opens it with the entry. The product news command branches off before that
 * lookup, because the news page gets no maker.
 */
#include "kz/painters/exports.h"
#include "kz/shell/painter_table.h"
#include "painters/application/application_painter.h"
#include "painters/formpainter/form_painter.h"
#include "painters/framework/news_page.h"
#include "painters/framework/user_object_painter.h"
#include "painters/framework/window_painter.h"
#include "painters/function/function_painter.h"
#include "painters/menupainter/menu_painter.h"
#include "painters/structure/structure_painter.h"
#include "support/window.h"

namespace kz {
namespace {

using Maker = ComPtr<CKZWS_Painter> (*)(tagThis* context);

template <class Painter>
ComPtr<CKZWS_Painter> Make(tagThis* context)
{
    return MakeCom<Painter>(context).Get();
}

// Null for a row that this library does not make a painter of.
template <class Painter>
constexpr Maker MakerOf()
{
    if constexpr (std::is_same_v<Painter, ItsLibrary> || std::is_same_v<Painter, ProductNewsPage>)
        return nullptr;
    else
        return Make<Painter>;
}

struct PainterClass {
    int painterCommand;
    Maker make;
};

#define KZ_CLASS_ROW(command, library, painterCommand, needs, hasSource, painterClass)                                 \
    {Number(painterCommand), MakerOf<painterClass>()},
constexpr PainterClass kPainters[] = {KZ_PAINTER_TABLE(KZ_CLASS_ROW)};
#undef KZ_CLASS_ROW

const PainterClass* FindClass(int painterCommand)
{
    for (const PainterClass& row : kPainters) {
        // Rows without a maker count as absent, so their commands give null just as unknown ones
        // do.
        if (row.make && row.painterCommand == painterCommand)
            return &row;
    }
    return nullptr;
}

} // namespace

HWND KZWS_Create(HWND /*caller*/, int painterCommand, int callerKind, tagLibEntry* entry, tagThis* context)
{
    // Taken over before the first return, so that the entry has an owner on the paths that open no
    // painter too.
    EntryPtr owned = OwnEntry(context, entry);
    const auto command = static_cast<PainterCommand>(painterCommand);
    if (command == PainterCommand::ProductNews)
        return ShowProductNews(context, painterCommand, callerKind, owned.get());
    const PainterClass* row = FindClass(painterCommand);
    if (!row)
        return nullptr;
    const ComPtr<CKZWS_Painter> painter = row->make(context);
    painter->SetCallerKind(callerKind);
    const HWND sheet = painter->Open(painterCommand, std::move(owned));
    // Without a window no final message comes to empty the service table, and the painter and its
    // services would keep each other alive.
    if (!painter->Window())
        painter->RevokeServices();
    return UnlessClosedAtOnce(sheet);
}

} // namespace kz
