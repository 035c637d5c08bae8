// The kzvsx_ exports that the product's Ravelin wizards call: query syntax from saved queries and from the host's
// SELECT, styles and colours of the target, the painter option, and new Ravelin objects in the host. Three forward to
// the Ravelin painter library. They share the retrieval-argument text of the last query.

#include "kz/database/signon.h"
#include "kz/ravelin/painter_scripts.h"
#include "plugout/resource_ids.h"
#include "plugout/script_call.h"
#include "support/handles.h"
#include "support/text.h"

#include <cwchar>

namespace kz::plugout {
namespace {

constexpr size_t kMaxQueryText = 1000000;

// The retrieval-argument part of the last query, from " ARG(" on.
std::wstring& SavedArguments()
{
    static std::wstring saved;
    return saved;
}

// Runs the painter's own script function, after handing it the saved arguments when it asks for them. Its script
// functions are called by their undecorated names, as the runtime calls them.
int ForwardToPainter(tagExternalCall* call, int count, const char* name, bool handsArguments)
{
    const auto forward = reinterpret_cast<SystemLibraryFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kzrvp170.dll"), name)));
    if (!forward)
        return 0;
    if (handsArguments && !SavedArguments().empty())
        rvp_SetQueryArguments(SavedArguments().c_str());
    return forward(call, count);
}

ComPtr<IKZVSX_RavelinManager> Ravelin()
{
    return HostService<IKZVSX_RavelinManager>(IID_IKZVSX_RavelinManager);
}

// The wizards need the database; without it they say so and go on without a result.
bool SignOn()
{
    tagThis* context = KZ_GetKzThis();
    if (context && db::dts_Signon(context, LoadText(text::RavelinWizard).c_str(), nullptr, 0))
        return true;
    MessageBoxW(GetActiveWindow(), LoadText(text::CannotConnect).c_str(), LoadText(text::RavelinWizard).c_str(),
                MB_OK | MB_ICONERROR);
    return false;
}

std::wstring From(const std::wstring& text, std::wstring_view marker)
{
    const size_t at = text.find(marker);
    return at == std::wstring::npos ? std::wstring() : text.substr(at, kMaxQueryText);
}

// The saved argument text, made from the painter's list when there is none.
const std::wstring& RetrievalArguments()
{
    std::wstring& saved = SavedArguments();
    if (!saved.empty())
        return saved;
    const RavelinQueryArgumentList* list = rvp_GetQueryArguments();
    for (int i = 0; list && i < list->count; ++i) {
        const RavelinQueryArgument& argument = list->arguments[i];
        const std::wstring name(argument.name, wcsnlen(argument.name, std::size(argument.name)));
        saved += Format(L" ARG(NAME = \"%s\" TYPE = %s)", name, rvp_QueryArgumentTypeWord(argument.type));
    }
    return saved;
}

struct Font {
    Bstr face;
    LONG height = 0;
    LONG weight = 0;
    unsigned char italic = 0;
    unsigned char underline = 0;
    unsigned char charset = 0;
    unsigned char pitch = 0;

    HRESULT Read(IKZVSX_RavelinManager& ravelin, BSTR target, enumRVFont which)
    {
        return ravelin.GetTargetFont(target, which, face.Out(), &height, &weight, &italic, &underline, &charset,
                                     &pitch);
    }
    int Pitch() const
    {
        if (EqualsNoCase(face.Text(), L"system"))
            return 2;
        const int low = pitch & 0x0F;
        return low <= 2 ? low : 0;
    }
    int Family() const
    {
        const int high = pitch & 0xF0;
        return high >= 0x10 && high <= 0x50 ? high : 0;
    }
};

constexpr long kTransparent = 536870912;

std::wstring StyleGroup(const wchar_t* group, const Font& font, std::uint32_t color, std::uint32_t border)
{
    return Format(L"%s(font.height= %d font.weight=%d font.italic=%d font.underline=%d font.strikethrough=%d "
                  L"font.charset=%d font.pitch=%d font.family=%d font.face=\"%s\" color=%ld background.mode=%d "
                  L"background.color=%ld border=%d)",
                  group, static_cast<int>(font.height), static_cast<int>(font.weight), font.italic, font.underline, 0,
                  font.charset, font.Pitch(), font.Family(), font.face.Text(), static_cast<long>(color), 1,
                  kTransparent, static_cast<int>(border));
}

} // namespace

} // namespace kz::plugout

using namespace kz;
using namespace kz::plugout;

KZVSX_EXPORT kzvsx_rv_getspcolnames(tagExternalCall* record, int count)
{
    return ForwardToPainter(record, count, "rvp_ScriptGetSPColNames", true);
}

KZVSX_EXPORT kzvsx_getrvsyntax(tagExternalCall* record, int count)
{
    return ForwardToPainter(record, count, "rvp_ScriptGetRVSyntax", true);
}

KZVSX_EXPORT kzvsx_init_opendatasource(tagExternalCall* record, int count)
{
    ForwardToPainter(record, count, "rvp_ScriptInitOpenDataSource", false);
    SavedArguments().clear();
    return 1;
}

KZVSX_EXPORT kzvsx_rv_query2kzselect(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText name = call.Text();
    const ScriptText library = call.Text();
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    ShowCursor(TRUE);
    if (!SignOn())
        return 1;
    const auto libraries = HostService<IKZVSX_LibraryManager>(IID_IKZVSX_LibraryManager);
    Bstr source;
    const Bstr kind(std::wstring_view(L"query"));
    if (!libraries
        || FAILED(libraries->GetObjectSource(HostText(name).Get(), HostText(library).Get(), kind.Get(), source.Out()))
        || !source.Get())
        return 1;
    const std::wstring select = From(source.Text(), L"KZSELECT");
    call.ReturnText(select);
    if (std::wstring arguments = From(select, L" ARG("); !arguments.empty())
        SavedArguments() = std::move(arguments);
    return 1;
}

KZVSX_EXPORT kzvsx_sql_select(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText select = call.Text();
    if (!SignOn())
        return 1;
    const auto ravelin = Ravelin();
    Bstr text = HostText(select);
    Bstr arguments(SavedArguments());
    if (ravelin && SUCCEEDED(ravelin->CreateSelect(text.InOut(), arguments.InOut())) && text.Get()) {
        call.ReturnText(text.Text());
        SavedArguments() = arguments.Text();
    }
    return 1;
}

KZVSX_EXPORT kzvsx_modifyexpression(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText syntax = call.Text();
    const ScriptText expression = call.Text();
    const ScriptText target = call.Text();
    const std::int16_t level = call.Int();
    const auto ravelin = Ravelin();
    Bstr modified;
    const bool done = ravelin
                      && SUCCEEDED(ravelin->ModifyExpression(HostText(target).Get(), HostText(syntax).Get(),
                                                             HostText(expression).Get(), level, modified.Out()));
    call.ReturnText(done ? modified.Text() : std::wstring());
    return 1;
}

KZVSX_EXPORT kzvsx_validatenestrv(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText name = call.Text();
    call.Long();
    LONG valid = 1;
    if (const auto ravelin = Ravelin(); ravelin && FAILED(ravelin->ValidateNestedRV(HostText(name).Get(), &valid)))
        return 0;
    call.ReturnNumber(valid != 0 ? 1 : 0);
    return 1;
}

KZVSX_EXPORT kzvsx_rv_saveoptions(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText key = call.Text();
    const ScriptText value = call.Text();
    if (const auto ravelin = Ravelin(); ravelin && key && EqualsNoCase(*key, L"PreviewRetrieve"))
        ravelin->put_RetrieveOnPreview(value && value->starts_with(L'1') ? 1 : 0);
    return 1;
}

KZVSX_EXPORT kzvsx_rv_getoptions(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText key = call.Text();
    LONG retrieve = 0;
    const auto ravelin = Ravelin();
    const bool known = ravelin && key && EqualsNoCase(*key, L"PreviewRetrieve")
                       && SUCCEEDED(ravelin->get_RetrieveOnPreview(&retrieve));
    call.ReturnText(known ? ScriptText(retrieve ? L"1" : L"0") : ScriptText());
    return 1;
}

KZVSX_EXPORT kzvsx_rv_getstyle(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText target = call.Text();
    const std::uint32_t textColor = call.ULong();
    const std::uint32_t textBorder = call.ULong();
    const std::uint32_t columnColor = call.ULong();
    const std::uint32_t columnBorder = call.ULong();
    const std::int32_t label = call.Long();
    const auto ravelin = Ravelin();
    Font text;
    Font column;
    const Bstr path = HostText(target);
    const bool read = ravelin && SUCCEEDED(text.Read(*ravelin.Get(), path.Get(), label ? eLabel : eHeader))
                      && SUCCEEDED(column.Read(*ravelin.Get(), path.Get(), eColumn));
    call.ReturnText(read ? StyleGroup(L"text", text, textColor, textBorder) + L" "
                               + StyleGroup(L"column", column, columnColor, columnBorder)
                         : Format(L"text(color=%ld background.mode=%d background.color=%ld border=%d) column(color=%ld "
                                  L"background.mode=%d background.color=%ld border=%d)",
                                  static_cast<long>(textColor), 1, kTransparent, static_cast<int>(textBorder),
                                  static_cast<long>(columnColor), 1, kTransparent, static_cast<int>(columnBorder)));
    return 1;
}

KZVSX_EXPORT kzvsx_rv_getcolors(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const tagValueRef names = call.Reference();
    const tagValueRef colors = call.Reference();
    SAFEARRAY* nameArray = nullptr;
    SAFEARRAY* colorArray = nullptr;
    HRESULT status = E_NOINTERFACE;
    if (const auto ravelin = Ravelin())
        status = ravelin->GetColors(&nameArray, &colorArray);
    const auto nameList = TakeStrings(nameArray);
    const auto colorList = TakeLongs(colorArray);
    const bool both = SUCCEEDED(status) && nameList && colorList;
    call.SetStrings(names, both ? *nameList : std::vector<std::wstring>{});
    call.SetNumbers(colors, both ? *colorList : std::vector<LONG>{});
    call.ReturnStatus(0);
    return 1;
}

KZVSX_EXPORT kzvsx_create_rv(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptStrings names = call.Strings();
    const ScriptStrings values = call.Strings();
    const std::int32_t openInPainter = call.Long();
    const auto ravelin = Ravelin();
    if (!names || !values || names->empty() || values->empty() || !ravelin) {
        call.ReturnStatus(-3);
        return 1;
    }
    std::vector<std::wstring> keys(names->size() + 1);
    std::vector<std::wstring> texts(names->size() + 1);
    bool namesArguments = false;
    for (size_t i = 0; i < names->size() && i < values->size(); ++i) {
        if ((*names)[i] && (*values)[i]) {
            keys[i] = *(*names)[i];
            texts[i] = *(*values)[i];
            namesArguments |= EqualsNoCase(keys[i], L"RVArgs");
        }
    }
    if (!namesArguments) {
        keys.back() = L"RVArgs";
        texts.back() = RetrievalArguments();
    }
    SAFEARRAY* keyArray = NewStringArray(keys);
    SAFEARRAY* valueArray = NewStringArray(texts);
    const bool done = keyArray && valueArray && SUCCEEDED(ravelin->CreateRV(keyArray, valueArray, openInPainter));
    SafeArrayDestroy(keyArray);
    SafeArrayDestroy(valueArray);
    call.ReturnStatus(done ? 0 : -3);
    return 1;
}

KZVSX_EXPORT kzvsx_syntaxfromsql(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText select = call.Text();
    const ScriptText style = call.Text();
    const tagValueRef errorReference = call.Reference();
    Bstr error;
    Bstr syntax;
    if (const auto ravelin = Ravelin())
        ravelin->GetRVSyntax(HostText(select).Get(), HostText(style).Get(), error.Out(), syntax.Out());
    call.ReturnText(syntax.Text(), !select);
    call.SetText(errorReference, error.Text());
    return 1;
}
