#include "kz/shared/dialogs.h"
#include "kz/shell/settings.h"
#include "kz/shell/settings_dialogs.h"
#include "kz/shell/util.h"
#include "shell/tools/font_options.h"
#include "shell/tools/option_ids.h"
#include "shell/tools/option_page.h"
#include "support/text.h"
#include "support/window.h"

namespace kz::tools {
namespace {

// Where the page stands in the IDE's sheet, by the value of "SystemOptionsPage".
constexpr UINT kStartPages[] = {0, 1, 2, 4, 6, 0, 5};

PROPSHEETPAGEW Page(tagThis* context, int id, DLGPROC procedure)
{
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    page.dwFlags = PSP_HASHELP;
    page.hInstance = ThisModule();
    page.pszTemplate = MAKEINTRESOURCEW(id);
    page.pfnDlgProc = procedure;
    page.lParam = AsParam(context);
    return page;
}

} // namespace

KZ_API void KZ_SystemOptionsDlg(tagThis* context, HWND owner)
{
    const bool isIde = context->InMode(mode::Ide);
    const std::wstring title = LoadText(text::SystemOptionsTitle), systemFontTitle = LoadText(text::SystemFontTitle),
                       printerFontTitle = LoadText(text::PrinterFontTitle);
    LOGFONTW systemFace{}, printerFace{};
    FontPageRecord systemFont = SystemFontRecord(context, systemFace);
    FontPageRecord printerFont = PrinterFontRecord(context, printerFace);

    std::vector pages{Page(context, isIde ? option_page::General : option_page::VariantGeneral, KZ_SysOptGeneral)};
    if (isIde)
        pages.push_back(Page(context, option_page::Workspaces, KZ_SysOptWorkspaces));
    shr_FontPageCreate(&pages.emplace_back(), systemFontTitle.c_str(), &systemFont, nullptr);
    shr_FontPageCreate(&pages.emplace_back(), printerFontTitle.c_str(), &printerFont, nullptr);
    if (isIde) {
        pages.push_back(Page(context, option_page::Profiling, KZ_SysOptProfiling));
        pages.push_back(Page(context, option_page::Firewall, KZ_SysOptFirewall));
        pages.push_back(Page(context, option_page::Java, KZ_FileListPageProc));
    }

    const size_t wanted = isIde ? SettingInt(L"SystemOptionsPage", 0) : 0;
    PROPSHEETHEADERW header{sizeof header, PSH_PROPSHEETPAGE | PSH_HASHELP | PSH_NOCONTEXTHELP, owner, ThisModule()};
    header.pszCaption = title.c_str();
    header.nPages = static_cast<UINT>(pages.size());
    header.nStartPage = wanted < std::size(kStartPages) ? kStartPages[wanted] : 0;
    header.ppsp = pages.data();
    shr_PropertySheet(&header);
}

} // namespace kz::tools
