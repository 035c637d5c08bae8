// The product's selection and save dialogs for the host. Each runs by name through the shell's automation object and
// leaves its answer, a text, in the context's answer slot.

#include "kz/database/signon.h"
#include "kz/shared/memory.h"
#include "kz/shell/context.h"
#include "kz/shell/frame.h"
#include "kz/shell/service_ids.h"
#include "kz/shell/tools.h"
#include "kz/sqlpainter/exports.h"
#include "plugout/objects.h"
#include "support/path.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <optional>

namespace kz::plugout {
namespace {

constexpr const GUID& kAnswerSlot = service::DialogAnswer;

// A dialog's parameters: key=value pairs joined by tabs. A value with a tab of its own would be read as more
// parameters, so it is refused.
class CommandText {
public:
    explicit CommandText(std::wstring window) : m_text(std::move(window)) {}

    void Add(const wchar_t* key, const std::wstring& value)
    {
        m_text += m_hasParameters ? L"\t" : L"/";
        m_text += key + value;
        m_hasParameters = true;
        m_refused = m_refused || value.find(L'\t') != std::wstring::npos;
    }
    void AddBare(const std::wstring& value)
    {
        m_text += L"/" + value;
        m_hasParameters = true;
        m_refused = m_refused || value.find(L'\t') != std::wstring::npos;
    }
    // The object type and the target of an object chooser.
    void AddTypeAndTarget(BSTR type, BSTR targetPath)
    {
        Add(L"type=", TextOf(type));
        Add(L"targetpath=", TextOf(targetPath));
    }
    // The object a chooser selects first, when both its names are given.
    void AddSelection(BSTR library, BSTR object)
    {
        if (!TextOf(library).empty() && !TextOf(object).empty()) {
            Add(L"selectobject=", TextOf(object));
            Add(L"selectlibrary=", TextOf(library));
        }
    }
    bool Refused() const { return m_refused; }
    const std::wstring& Text() const { return m_text; }

private:
    std::wstring m_text;
    bool m_hasParameters = false;
    bool m_refused = false;
};

// An argument that is read and then written: its old string is the callee's to free.
void Clear(BSTR* inOut)
{
    if (inOut) {
        SysFreeString(*inOut);
        *inOut = nullptr;
    }
}

// An argument that is only written: what it held on entry is no string of ours.
void Reset(BSTR* out)
{
    if (out)
        *out = nullptr;
}

// The answer's first part, and the rest after the tab; without a tab the rest is empty.
std::pair<std::wstring, std::wstring> SplitAtTab(const std::wstring& answer)
{
    const size_t tab = answer.find(L'\t');
    if (tab == std::wstring::npos)
        return {answer, L""};
    return {answer.substr(0, tab), answer.substr(tab + 1)};
}

class Dialogs final : public Automation<IKZVSX_Dialogs> {
public:
    void Bind(tagThis* context) { m_context = context; }

    HRESULT STDMETHODCALLTYPE SelectObject(BSTR type, BSTR targetPath, BSTR excludeLibrary, BSTR excludeObject,
                                           BSTR* library, BSTR* object) override
    {
        if (!library || !object)
            return E_POINTER;
        CommandText command(L"w_selectobject");
        command.AddTypeAndTarget(type, targetPath);
        if (!TextOf(excludeLibrary).empty() && !TextOf(excludeObject).empty()) {
            command.Add(L"excludeobject=", TextOf(excludeObject));
            command.Add(L"excludelibrary=", TextOf(excludeLibrary));
        }
        command.AddSelection(*library, *object);
        return Run(command,
                   [&](const std::wstring& answer) {
                       const auto [name, rest] = SplitAtTab(answer);
                       *object = NewBstr(name);
                       *library = NewBstr(rest);
                   },
                   {library, object}, {});
    }

    HRESULT STDMETHODCALLTYPE SaveAs(BSTR type, BSTR targetPath, BSTR* library, BSTR* object, BSTR* comments) override
    {
        if (!library || !object || !comments)
            return E_POINTER;
        CommandText command(L"w_saveasobject");
        command.AddTypeAndTarget(type, targetPath);
        command.AddSelection(*library, *object);
        return Run(command,
                   [&](const std::wstring& answer) {
                       const auto [name, rest] = SplitAtTab(answer);
                       const auto [comment, path] = SplitAtTab(rest);
                       *object = NewBstr(name);
                       *comments = NewBstr(comment);
                       *library = NewBstr(path);
                   },
                   {library, object}, {comments});
    }

    HRESULT STDMETHODCALLTYPE SelectNamespace(BSTR targetPath, BSTR* assembly, BSTR* space) override
    {
        if (!assembly || !space)
            return E_POINTER;
        CommandText command(L"w_selectnamespace");
        command.AddBare(TextOf(targetPath));
        return Run(command,
                   [&](const std::wstring& answer) {
                       const auto [name, rest] = SplitAtTab(answer);
                       *space = NewBstr(name);
                       *assembly = NewBstr(rest);
                   },
                   {}, {assembly, space});
    }

    HRESULT STDMETHODCALLTYPE Inherit(BSTR* objects) override { return RunWhole(L"w_inheritfromobject", objects); }
    HRESULT STDMETHODCALLTYPE Open(BSTR* objects) override { return RunWhole(L"w_openobject", objects); }

    HRESULT STDMETHODCALLTYPE RemoteStoredProcedures(BSTR* text) override;

    HRESULT STDMETHODCALLTYPE MigrateTarget(BSTR type, BSTR targetPath) override
    {
        constexpr std::pair<const wchar_t*, const wchar_t*> kWizards[] = {
            {L"wpf", L"wpf_migrate_wizard"}, {L"dna", L"w_migrate_assemblytarget"}, {L"dnws", L"wcf_migrate_wizard"}};
        const auto wizard =
            std::ranges::find_if(kWizards, [&](const auto& row) { return EqualsNoCase(row.first, TextOf(type)); });
        if (wizard == std::end(kWizards))
            return E_FAIL;
        CommandText command(wizard->second);
        command.Add(L"targetpath=", TextOf(targetPath));
        return Run(command, nullptr, {}, {});
    }

    HRESULT STDMETHODCALLTYPE SelectLibrary(BSTR startingDirectory, LONG allowCreate, BSTR* library) override
    {
        CommandText command(allowCreate ? L"w_newkzls" : L"w_browsekzls");
        if (!TextOf(startingDirectory).empty())
            command.AddBare(TextOf(startingDirectory));
        return RunWhole(command, library);
    }

    HRESULT STDMETHODCALLTYPE SelectFolder(BSTR startingDirectory, BSTR* folder) override
    {
        CommandText command(L"w_browsefolders");
        if (!TextOf(startingDirectory).empty())
            command.AddBare(TextOf(startingDirectory));
        return RunWhole(command, folder);
    }

private:
    HRESULT RunWhole(CommandText command, BSTR* out)
    {
        if (!out)
            return E_POINTER;
        return Run(command, [out](const std::wstring& answer) { *out = NewBstr(answer); }, {}, {out});
    }
    HRESULT RunWhole(const wchar_t* window, BSTR* out) { return RunWhole(CommandText(window), out); }

    template <typename Reader>
    HRESULT Run(const CommandText& command, Reader read, std::initializer_list<BSTR*> inOuts,
                std::initializer_list<BSTR*> outs)
    {
        if (!m_context)
            return E_UNEXPECTED;
        m_context->services->Revoke(kAnswerSlot);
        const auto automation = FindService<IKZ_DevApp>(m_context->services);
        if (!automation)
            return E_FAIL;
        if (command.Refused())
            return E_INVALIDARG;
        for (BSTR* inOut : inOuts)
            Clear(inOut);
        for (BSTR* out : outs)
            Reset(out);
        int result = 0;
        const HRESULT status = automation->DoDialog(KZStringPtr(command.Text().c_str()), &result);
        if constexpr (!std::is_same_v<Reader, std::nullptr_t>) {
            const auto answer = FindService<IKZ_String>(m_context->services, kAnswerSlot);
            if (status == S_OK && answer && !TextOf(answer.Get()).empty())
                read(std::wstring(TextOf(answer.Get())));
        }
        return status;
    }

    tagThis* m_context = nullptr;
};

HRESULT Dialogs::RemoteStoredProcedures(BSTR* text)
{
    if (!text)
        return E_POINTER;
    if (!m_context)
        return E_UNEXPECTED;
    if (!m_context->transaction) {
        m_context->transaction = db::dts_Signon(m_context, m_context->sheetBlock->title, m_context->hwndFrame, 0);
        if (!m_context->transaction)
            return S_FALSE;
    }
    if (wchar_t* chosen = PDV_DBRPC_GetText(m_context, m_context->hwndFrame)) {
        *text = SysAllocString(chosen);
        shr_MemFree(m_context->heap, chosen);
    }
    return S_OK;
}

} // namespace

HRESULT CreateDialogs(REFIID id, void** object, IUnknown* outer)
{
    return MakeObject<Dialogs>(outer, id, object);
}

void BindDialogs(IKZVSX_Dialogs* dialogs, tagThis* context)
{
    static_cast<Dialogs*>(dialogs)->Bind(context);
}

} // namespace kz::plugout
