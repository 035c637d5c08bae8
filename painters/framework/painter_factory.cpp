#include "kz/painters/exports.h"
#include "painters/application/application_painter.h"
#include "painters/formpainter/form_painter.h"
#include "painters/framework/news_page.h"
#include "painters/framework/user_object_painter.h"
#include "painters/framework/window_painter.h"
#include "painters/function/function_painter.h"
#include "painters/menupainter/menu_painter.h"
#include "painters/structure/structure_painter.h"

namespace kz {
namespace {

template <class Painter>
ComPtr<CKZWS_Painter> Make(tagThis* context)
{
    return MakeCom<Painter>(context).Get();
}

struct PainterClass {
    PainterCommand painterCommand;
    ComPtr<CKZWS_Painter> (*make)(tagThis* context);
};

constexpr PainterClass kPainters[] = {
    {PainterCommand::Application, Make<CKZWS_ApplicationPainter>},
    {PainterCommand::Function, Make<CKZWS_FunctionPainter>},
    {PainterCommand::ObjectFunction, Make<CKZWS_FunctionPainter>},
    {PainterCommand::Window, Make<CKZWS_WindowPainter>},
    {PainterCommand::Form, Make<CKZWS_FormPainter>},
    {PainterCommand::UserObject, Make<CKZWS_UserObjectPainter>},
    {PainterCommand::Menu, Make<CKZWS_MnuPainter>},
    {PainterCommand::Structure, Make<CKZWS_StructPainter>},
    {PainterCommand::NestedStructure, Make<CKZWS_StructPainter>},
};

} // namespace

HWND KZWS_Create(HWND /*caller*/, int painterCommand, int callerKind, tagLibEntry* entry, tagThis* context)
{
    EntryPtr owned = OwnEntry(context, entry);
    const auto command = static_cast<PainterCommand>(painterCommand);
    if (command == PainterCommand::ProductNews)
        return ShowProductNews(context);
    const auto* row = std::ranges::find(kPainters, command, &PainterClass::painterCommand);
    if (row == std::end(kPainters))
        return nullptr;
    const ComPtr<CKZWS_Painter> painter = row->make(context);
    painter->SetCallerKind(callerKind);
    const HWND sheet = painter->Open(painterCommand, std::move(owned));
    if (!painter->Window())
        painter->RevokeServices();
    return sheet;
}

} // namespace kz
