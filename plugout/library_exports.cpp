// The kzvsx_ exports that the product's wizards call for workspaces, targets and libraries, and for the host's shell:
// each forwards to the host's library manager or shell callback.

#include "plugout/script_call.h"

#include <array>

namespace kz::plugout {
namespace {

ComPtr<IKZVSX_LibraryManager> Libraries()
{
    return HostService<IKZVSX_LibraryManager>(IID_IKZVSX_LibraryManager);
}

ComPtr<IKZVSX_ShellCallBack> Shell()
{
    return HostService<IKZVSX_ShellCallBack>(IID_IKZVSX_ShellCallBack);
}

// A text that the host hands out: null when the call fails or gives none.
ScriptText HostAnswer(HRESULT status, const Bstr& text)
{
    return SUCCEEDED(status) && text.Get() ? ScriptText(text.Text()) : ScriptText();
}

// The host's string arrays, all of them or none.
template <size_t N>
std::array<std::vector<std::wstring>, N> AllOrNone(HRESULT status, std::array<SAFEARRAY*, N>& arrays)
{
    std::array<std::vector<std::wstring>, N> texts;
    const bool all = SUCCEEDED(status) && std::ranges::all_of(arrays, [](SAFEARRAY* a) { return a != nullptr; });
    for (size_t i = 0; i < N; ++i) {
        const auto taken = TakeStrings(arrays[i]);
        if (all && taken)
            texts[i] = *taken;
    }
    return texts;
}

std::vector<std::wstring> OneArray(HRESULT status, SAFEARRAY*& array)
{
    const auto taken = TakeStrings(array);
    return SUCCEEDED(status) && taken ? *taken : std::vector<std::wstring>{};
}

bool YesNo(HRESULT status, LONG answer)
{
    return SUCCEEDED(status) && answer != 0;
}

// A fixed list of the object kinds that the wizards ask for by number.
const wchar_t* KindName(std::int32_t kind)
{
    constexpr const wchar_t* kKinds[] = {L"application", L"ravelin", L"function",  L"menu",       L"pipeline",
                                         L"project",     L"query",   L"structure", L"userobject", L"window"};
    return kind >= 1 && kind <= std::ssize(kKinds) ? kKinds[kind - 1] : L"alltypes";
}

// Keywords and values put side by side: only the places where both are given are filled. A values array shorter
// than the keywords leaves the places beyond it empty.
std::pair<std::vector<std::wstring>, std::vector<std::wstring>> Pairs(const std::vector<ScriptText>& keywords,
                                                                      const std::vector<ScriptText>& values)
{
    std::vector<std::wstring> names(keywords.size());
    std::vector<std::wstring> texts(keywords.size());
    for (size_t i = 0; i < keywords.size() && i < values.size(); ++i) {
        if (keywords[i] && values[i]) {
            names[i] = *keywords[i];
            texts[i] = *values[i];
        }
    }
    return {std::move(names), std::move(texts)};
}

struct HostArray {
    explicit HostArray(const std::vector<std::wstring>& texts) : array(NewStringArray(texts)) {}
    ~HostArray() { SafeArrayDestroy(array); }
    HostArray(const HostArray&) = delete;
    HostArray& operator=(const HostArray&) = delete;
    SAFEARRAY* array;
};

// An export that hands its texts to one member of the library manager, only when none of them is null: 0 when the
// host did it, else `failure`.
template <typename... Texts>
int WhenAllGiven(tagExternalCall* record, int count, int failure, bool marksNull,
                 HRESULT (STDMETHODCALLTYPE IKZVSX_LibraryManager::*member)(Texts...))
{
    ScriptCall call(record, count);
    std::array<ScriptText, sizeof...(Texts)> texts;
    for (ScriptText& text : texts)
        text = call.Text();
    const auto libraries = Libraries();
    bool done = libraries && std::ranges::all_of(texts, [](const ScriptText& text) { return text.has_value(); });
    if (done) {
        done = [&]<size_t... I>(std::index_sequence<I...>)
        {
            const std::array<Bstr, sizeof...(Texts)> strings{Bstr(*texts[I])...};
            return SUCCEEDED((libraries.Get()->*member)(strings[I].Get()...));
        }
        (std::index_sequence_for<Texts...>{});
    }
    call.ReturnStatus(done ? 0 : failure, marksNull && call.AnyNull());
    return 1;
}

} // namespace
} // namespace kz::plugout

using namespace kz;
using namespace kz::plugout;

KZVSX_EXPORT kzvsx_getworkspacepath(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const auto libraries = Libraries();
    Bstr path;
    call.ReturnText(libraries ? HostAnswer(libraries->GetWorkspacePath(path.Out()), path) : ScriptText());
    return 1;
}

KZVSX_EXPORT kzvsx_get_targets_for_workspace(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const std::array references{call.Reference(), call.Reference(), call.Reference(), call.Reference()};
    std::array<SAFEARRAY*, 4> arrays{};
    HRESULT status = E_NOINTERFACE;
    if (const auto libraries = Libraries())
        status = libraries->GetTargets(&arrays[0], &arrays[1], &arrays[2], &arrays[3]);
    const auto texts = AllOrNone(status, arrays);
    for (size_t i = 0; i < references.size(); ++i)
        call.SetStrings(references[i], texts[i]);
    call.ReturnStatus(0);
    return 1;
}

KZVSX_EXPORT kzvsx_gettargetinfo(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText target = call.Text();
    const tagValueRef appName = call.Reference();
    const tagValueRef appLibrary = call.Reference();
    const tagValueRef libraryList = call.Reference();
    Bstr name;
    Bstr library;
    SAFEARRAY* list = nullptr;
    HRESULT status = E_NOINTERFACE;
    if (const auto libraries = Libraries())
        status = libraries->GetTargetInfo(HostText(target).Get(), name.Out(), library.Out(), &list);
    call.SetText(appName, HostAnswer(status, name).value_or(L""));
    call.SetText(appLibrary, HostAnswer(status, library).value_or(L""));
    call.SetStrings(libraryList, OneArray(status, list));
    call.ReturnStatus(0, call.AnyNull());
    return 1;
}

KZVSX_EXPORT kzvsx_get3rdpartycontrols(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText assembly = call.Text();
    const tagValueRef controls = call.Reference();
    SAFEARRAY* list = nullptr;
    HRESULT status = E_NOINTERFACE;
    if (const auto libraries = Libraries())
        status = libraries->Get3rdpartyControls(HostText(assembly).Get(), &list);
    call.SetStrings(controls, OneArray(status, list));
    call.ReturnStatus(0);
    return 1;
}

KZVSX_EXPORT kzvsx_get_default_target_fullpathname(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const auto libraries = Libraries();
    Bstr target;
    call.ReturnText(libraries ? HostAnswer(libraries->GetCurrentTarget(target.Out()), target) : ScriptText());
    return 1;
}

KZVSX_EXPORT kzvsx_set_current_target(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText target = call.Text();
    call.Int();
    const auto libraries = Libraries();
    const bool done = target && libraries && SUCCEEDED(libraries->SetCurrentTarget(HostText(target).Get()));
    call.ReturnStatus(done ? 0 : -1);
    return 1;
}

KZVSX_EXPORT kzvsx_getlibraryobjects(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText library = call.Text();
    const std::int32_t kind = call.Long();
    const auto libraries = Libraries();
    Bstr objects;
    const Bstr kindName(std::wstring_view(KindName(kind)));
    call.ReturnText(
        libraries ? HostAnswer(
            libraries->GetLibraryObjects(HostText(library).Get(), kindName.Get(), 0, 0, 0, objects.Out()), objects)
                  : ScriptText());
    return 1;
}

KZVSX_EXPORT kzvsx_getlibraryobjects2(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText library = call.Text();
    const ScriptText type = call.Text();
    const std::int32_t comments = call.Long();
    const std::int32_t spaces = call.Long();
    const auto libraries = Libraries();
    Bstr objects;
    call.ReturnText(libraries ? HostAnswer(libraries->GetLibraryObjects(HostText(library).Get(), HostText(type).Get(),
                                                                        comments, spaces, 1, objects.Out()),
                                           objects)
                              : ScriptText());
    return 1;
}

KZVSX_EXPORT kzvsx_template_kzl_process(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText appLibrary = call.Text();
    const ScriptText second = call.Text();
    call.Text(); // the application's name: "__kz_default_application" when it is none; the host names its own
    const ScriptText type = call.Text();
    const ScriptStrings keywords = call.Strings();
    const ScriptStrings values = call.Strings();
    const std::int32_t add = call.Long();
    const ScriptStrings libraryList = call.Strings();

    const auto libraries = Libraries();
    int status = -3;
    if (appLibrary && second && type && keywords && values && !keywords->empty() && libraries) {
        const auto [names, texts] = Pairs(*keywords, *values);
        const HostArray keywordArray(names);
        const HostArray valueArray(texts);
        const HostArray libraryArray(libraryList ? Present(*libraryList) : std::vector<std::wstring>{});
        if (SUCCEEDED(libraries->CreateTarget(HostText(type).Get(), HostText(appLibrary).Get(), add, keywordArray.array,
                                              valueArray.array, libraryArray.array)))
            status = 0;
    }
    call.ReturnStatus(status, call.AnyNull());
    return 1;
}

KZVSX_EXPORT kzvsx_template_object_copy(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText libraryName = call.Text();
    const ScriptText objectType = call.Text();
    const ScriptText third = call.Text();
    const ScriptText objectName = call.Text();
    const ScriptStrings keywords = call.Strings();
    const ScriptStrings values = call.Strings();
    call.Strings();

    const auto libraries = Libraries();
    int status = 1;
    if (libraryName && objectType && third && objectName && keywords && values && !keywords->empty() && !values->empty()
        && libraries) {
        const auto [names, texts] = Pairs(*keywords, *values);
        const HostArray keywordArray(names);
        const HostArray valueArray(texts);
        if (SUCCEEDED(libraries->CreateObject(HostText(libraryName).Get(), HostText(objectName).Get(),
                                              HostText(objectType).Get(), keywordArray.array, valueArray.array)))
            status = 0;
    }
    call.ReturnStatus(status, call.AnyNull());
    return 1;
}

KZVSX_EXPORT kzvsx_create3rdpartycontrolproxy(tagExternalCall* record, int count)
{
    return WhenAllGiven(record, count, 1, true, &IKZVSX_LibraryManager::Create3rdpartyProxy);
}

KZVSX_EXPORT kzvsx_createworkspace(tagExternalCall* record, int count)
{
    return WhenAllGiven(record, count, -1, false, &IKZVSX_LibraryManager::CreateWorkspace);
}

KZVSX_EXPORT kzvsx_createlibrary(tagExternalCall* record, int count)
{
    return WhenAllGiven(record, count, -1, false, &IKZVSX_LibraryManager::CreateLibrary);
}

KZVSX_EXPORT kzvsx_openeditor(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText name = call.Text();
    const ScriptText library = call.Text();
    const ScriptText type = call.Text();
    if (const auto libraries = Libraries())
        libraries->OpenEditor(HostText(name).Get(), HostText(library).Get(), HostText(type).Get());
    call.ReturnStatus(0, call.AnyNull());
    return 1;
}

KZVSX_EXPORT kzvsx_openuntitlededitor(tagExternalCall* record, int count)
{
    return WhenAllGiven(record, count, -1, false, &IKZVSX_LibraryManager::OpenUntitledEditor);
}

KZVSX_EXPORT kzvsx_getassembliesfortarget(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText target = call.Text();
    const std::int32_t excludeSystem = call.Long();
    const std::array references{call.Reference(), call.Reference(), call.Reference()};
    const tagValueRef isProductAssembly = call.Reference();
    std::array<SAFEARRAY*, 3> arrays{};
    SAFEARRAY* flags = nullptr;
    HRESULT status = E_NOINTERFACE;
    if (const auto libraries = Libraries())
        status = libraries->GetTargetAssemblies(HostText(target).Get(), excludeSystem, &arrays[0], &arrays[1],
                                                &arrays[2], &flags);
    for (size_t i = 0; i < references.size(); ++i)
        call.SetStrings(references[i], OneArray(status, arrays[i]));
    const auto answers = TakeLongs(flags);
    call.SetYesNos(isProductAssembly, SUCCEEDED(status) && answers ? *answers : std::vector<LONG>{});
    call.ReturnStatus(0);
    return 1;
}

namespace {

// An export of the shape (text; ref list[]) over one member of the library manager.
int TextToList(tagExternalCall* record, int count,
               HRESULT (STDMETHODCALLTYPE IKZVSX_LibraryManager::*member)(BSTR, SAFEARRAY**))
{
    ScriptCall call(record, count);
    const ScriptText text = call.Text();
    const tagValueRef list = call.Reference();
    SAFEARRAY* array = nullptr;
    HRESULT status = E_NOINTERFACE;
    if (const auto libraries = Libraries())
        status = (libraries.Get()->*member)(HostText(text).Get(), &array);
    call.SetStrings(list, OneArray(status, array));
    call.ReturnStatus(0);
    return 1;
}

// An export of the shape (three texts) answering yes or no through one member of the library manager.
int ThreeTextsToYesNo(tagExternalCall* record, int count,
                      HRESULT (STDMETHODCALLTYPE IKZVSX_LibraryManager::*member)(BSTR, BSTR, BSTR, LONG*))
{
    ScriptCall call(record, count);
    const ScriptText first = call.Text();
    const ScriptText second = call.Text();
    const ScriptText third = call.Text();
    LONG answer = 0;
    HRESULT status = E_NOINTERFACE;
    if (const auto libraries = Libraries())
        status =
            (libraries.Get()->*member)(HostText(first).Get(), HostText(second).Get(), HostText(third).Get(), &answer);
    call.ReturnYesNo(YesNo(status, answer));
    return 1;
}

} // namespace

KZVSX_EXPORT kzvsx_getnamespacesforassembly(tagExternalCall* record, int count)
{
    return TextToList(record, count, &IKZVSX_LibraryManager::GetAssemblyNamespaces);
}

KZVSX_EXPORT kzvsx_getnamespacesfortarget(tagExternalCall* record, int count)
{
    return TextToList(record, count, &IKZVSX_LibraryManager::GetTargetNamespaces);
}

KZVSX_EXPORT kzvsx_getinterfacesforassembly(tagExternalCall* record, int count)
{
    return TextToList(record, count, &IKZVSX_LibraryManager::GetAssemblyInterfaces);
}

KZVSX_EXPORT kzvsx_getcommentsforobject(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText name = call.Text();
    const ScriptText type = call.Text();
    const ScriptText library = call.Text();
    const auto libraries = Libraries();
    Bstr comments;
    call.ReturnText(libraries ? HostAnswer(libraries->GetObjectComments(HostText(name).Get(), HostText(type).Get(),
                                                                        HostText(library).Get(), comments.Out()),
                                           comments)
                              : ScriptText());
    return 1;
}

KZVSX_EXPORT kzvsx_isancestor(tagExternalCall* record, int count)
{
    return ThreeTextsToYesNo(record, count, &IKZVSX_LibraryManager::IsAncestor);
}

KZVSX_EXPORT kzvsx_isnested(tagExternalCall* record, int count)
{
    return ThreeTextsToYesNo(record, count, &IKZVSX_LibraryManager::IsNested);
}

KZVSX_EXPORT kzvsx_isvalidobjectname(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText name = call.Text();
    LONG answer = 0;
    HRESULT status = E_NOINTERFACE;
    if (const auto libraries = Libraries())
        status = libraries->IsValidObjectName(HostText(name).Get(), &answer);
    call.ReturnYesNo(YesNo(status, answer));
    return 1;
}

KZVSX_EXPORT kzvsx_getassemblyobjects(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText assembly = call.Text();
    const ScriptText type = call.Text();
    const auto libraries = Libraries();
    Bstr objects;
    call.ReturnText(
        libraries ? HostAnswer(
            libraries->GetAssemblyObjects(HostText(assembly).Get(), HostText(type).Get(), objects.Out()), objects)
                  : ScriptText());
    return 1;
}

KZVSX_EXPORT kzvsx_getwsassemblies(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText target = call.Text();
    const tagValueRef names = call.Reference();
    const tagValueRef paths = call.Reference();
    std::array<SAFEARRAY*, 2> arrays{};
    HRESULT status = E_NOINTERFACE;
    if (const auto libraries = Libraries())
        status = libraries->GetTargetWSAssemblies(HostText(target).Get(), &arrays[0], &arrays[1]);
    call.SetStrings(names, OneArray(status, arrays[0]));
    call.SetStrings(paths, OneArray(status, arrays[1]));
    call.ReturnStatus(0);
    return 1;
}

KZVSX_EXPORT kzvsx_getforms(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText target = call.Text();
    const std::array references{call.Reference(), call.Reference(), call.Reference(), call.Reference()};
    std::array<SAFEARRAY*, 4> arrays{};
    HRESULT status = E_NOINTERFACE;
    if (const auto libraries = Libraries())
        status = libraries->GetForms(HostText(target).Get(), &arrays[0], &arrays[1], &arrays[2], &arrays[3]);
    const auto texts = AllOrNone(status, arrays);
    for (size_t i = 0; i < references.size(); ++i)
        call.SetStrings(references[i], texts[i]);
    call.ReturnStatus(0);
    return 1;
}

KZVSX_EXPORT kzvsx_isstylelib(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText target = call.Text();
    const ScriptText library = call.Text();
    LONG answer = 0;
    HRESULT status = E_NOINTERFACE;
    if (const auto libraries = Libraries())
        status = libraries->IsStyleLibrary(HostText(target).Get(), HostText(library).Get(), &answer);
    call.ReturnYesNo(YesNo(status, answer));
    return 1;
}

KZVSX_EXPORT kzvsx_is_nx(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    LONG answer = 0;
    HRESULT status = E_NOINTERFACE;
    if (const auto shell = Shell())
        status = shell->get_IsNexmire(&answer);
    call.ReturnYesNo(YesNo(status, answer));
    return 1;
}

KZVSX_EXPORT kzvsx_getspecialpath(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText kind = call.Text();
    const tagValueRef pathReference = call.Reference();
    const tagValueRef productReference = call.Reference();
    Bstr path;
    Bstr product;
    HRESULT status = E_NOINTERFACE;
    if (const auto shell = Shell())
        status = shell->GetSpecialPath(HostText(kind).Get(), path.Out(), product.Out());
    if (const ScriptText text = HostAnswer(status, path))
        call.SetText(pathReference, *text);
    if (const ScriptText text = HostAnswer(status, product))
        call.SetText(productReference, *text);
    call.ReturnStatus(0);
    return 1;
}

KZVSX_EXPORT kzvsx_debugoutput(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText text = call.Text();
    const auto shell = Shell();
    const bool done = text && shell && SUCCEEDED(shell->DebugOutput(HostText(text).Get()));
    call.ReturnStatus(done ? 0 : -1);
    return 1;
}

KZVSX_EXPORT kzvsx_monitor(tagExternalCall* record, int count)
{
    ScriptCall call(record, count);
    const ScriptText label = call.Text();
    const ScriptText stopLabel = call.Text();
    const std::int32_t start = call.Long();
    const std::int32_t dump = call.Long();
    const std::int32_t reset = call.Long();
    const auto shell = Shell();
    const bool done =
        shell && SUCCEEDED(shell->Monitor(HostText(label).Get(), HostText(stopLabel).Get(), start, dump, reset));
    call.ReturnStatus(done ? 0 : -1);
    return 1;
}

KZVSX_EXPORT kzvsx_openwithparm(tagExternalCall* record, int count)
{
    return record ? vm_OpenWithParm(record->session, count) : 0;
}
