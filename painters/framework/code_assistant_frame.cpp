/*
 * Keeps the set of code assistants that an object uses in step across three places: the id list
 * stored with the object's class, the loaded instances, and the commands ticked in the menu.
 * LoadAssistants fills the latter two from the stored list, and Toggle changes all three together.
 * CheckObject then runs the loaded instances over the object and reports to the compiler's
 * messages. What is on offer comes from the component registry, which is asked anew each time
 * because the category depends on the current selection.
 */
#include "painters/framework/code_assistant_frame.h"

#include "kz/compiler/compiler.h"
#include "kz/devservices/editable_session.h"
#include "kz/shared/collections.h"
#include "kz/shell/compiler_output.h"
#include "kz/shell/tools.h"
#include "painters/framework/menu_items.h"
#include "painters/surface/object_facts.h"
#include "support/services.h"
#include "support/string_ptr.h"
#include "support/text.h"

namespace kz {
namespace {

constexpr wchar_t kListDescriptor[] = L"KZ_ObjectCodeAssistants";
// Both the size of the message array and the limit handed to Check, so the two cannot drift apart.
constexpr uint32_t kMostMessages = 32;

// The link between a menu command and a registered assistant is this name, compared without regard
// to case. An assistant registered under another name can be loaded from the list but has no menu
// item.
constexpr std::pair<CommandId, std::wstring_view> kBuiltInKinds[] = {{cmd::OcelleAssistant, L"Ocelle"},
                                                                     {cmd::ComAssistant, L"COM/MTS"},
                                                                     {cmd::WebServiceAssistant, L".NET Web Service"}};

// The selection decides first: when its first object is not the main one, the control category
// applies whatever the class is.
const wchar_t* CategoryOf(const SurfaceContext& surface)
{
    if (!surface.selection.Empty() && surface.selection.First() != surface.document.Main())
        return L"CodeAssistControl";
    if (PaintedObjectIs(surface, kind_bit::CustomClass))
        return L"CodeAssistMainNonVisualCustom";
    return PaintedObjectIs(surface, kind_bit::StandardClass) ? L"CodeAssistMainNonVisualStandard"
                                                             : L"CodeAssistMainVisual";
}

} // namespace

HRESULT CKZ_CodeAssistFr::SetModified()
{
    m_surface.document.MarkModified();
    return S_OK;
}

void CKZ_CodeAssistFr::LoadAssistants()
{
    // Both lists are rebuilt from nothing, so calling this again does not double the entries.
    m_loaded.clear();
    m_inUse.clear();
    const std::vector<Assistant> registered = Registered();
    const std::vector<GUID> ids = ListedIds();
    for (const GUID& id : ids) {
        const auto known = std::ranges::find(registered, id, &Assistant::id);
        // A listed id that the registry does not offer for this category is still tried, with an
        // empty name. One that fails to load is left out of m_loaded but stays in the stored list.
        Load(known == registered.end() ? Assistant{id, {}, {}} : *known);
    }
    // In use means listed and registered, not loaded, so an assistant that failed to load is
    // ticked all the same and can be switched off.
    for (const Assistant& assistant : registered) {
        for (const auto& [command, name] : kBuiltInKinds) {
            if (EqualsNoCase(assistant.name, name) && Contains(ids, assistant.id))
                m_inUse.push_back(command);
        }
    }
}

// Findings are written only for a check that failed; an assistant that no longer takes the object is not asked.
// A failed check is not forgotten when a later one passes, so that the build never follows a failed check.
bool CKZ_CodeAssistFr::CheckObject()
{
    CompilerSession* compiler = m_surface.context->compiler;
    bool passed = true, returnedMessages = false, headed = false;
    for (const Assistant& assistant : m_loaded) {
        IKZ_String* messages[kMostMessages] = {};
        uint32_t count = 0;
        // Attached again before each check; a failure here fails the object although no finding is
        // written.
        HRESULT status = Attach(*assistant.check.Get());
        if (SUCCEEDED(status)) {
            status = assistant.check->Check(kMostMessages, messages, &count);
            returnedMessages = returnedMessages || count > 0;
            // The exchange lets the heading through once. If the first assistant passes and the
            // second fails with two messages, the output is one heading and two findings, and the
            // result is false.
            if (FAILED(status) && !std::exchange(headed, true))
                cmp_AddMessage(compiler, AddedMessage::AssistantHeading, nullptr, nullptr);
        }
        passed = passed && SUCCEEDED(status);
        // Walks the whole array and not just count entries, so each string that was handed over is
        // released, also after a check that passed.
        for (IKZ_String* message : messages) {
            if (!message)
                continue;
            if (FAILED(status))
                cmp_AddMessage(compiler, AddedMessage::AssistantFinding, assistant.name.c_str(),
                               TextOf(message).data());
            message->Release();
        }
    }
    if (returnedMessages) {
        KZ_UtilCompMessages(m_surface.context, m_surface.windows.sheet);
        cmp_CompileEnd(compiler);
    }
    return passed;
}

void CKZ_CodeAssistFr::Toggle(CommandId command)
{
    const std::optional<Assistant> assistant = RegisteredFor(command);
    if (!assistant)
        return;
    std::vector<GUID> ids = ListedIds();
    // A non-zero count means that the assistant was listed, so this call switches it off;
    // duplicates of the id go with it.
    if (std::erase(ids, assistant->id)) {
        std::erase_if(m_loaded, [&](const Assistant& loaded) { return loaded.id == assistant->id; });
        std::erase(m_inUse, command);
    } else if (Load(*assistant)) {
        ids.push_back(assistant->id);
        m_inUse.push_back(command);
    } else {
        // Loading failed: nothing has changed yet, and returning here keeps the object from being
        // marked as modified.
        return;
    }
    SetListedIds(ids);
}

void CKZ_CodeAssistFr::UpdateMenu(HMENU menu) const
{
    for (const auto& [command, name] : kBuiltInKinds) {
        CheckCommand(menu, command, Contains(m_inUse, command));
        // Grayed while no assistant of the kind can be made: choosing it could then add nothing and say nothing.
        const std::optional<Assistant> assistant = RegisteredFor(command);
        // One in use stays enabled even without a create function, since switching it off does not
        // need one.
        EnableCommand(menu, command,
                      Contains(m_inUse, command) || (assistant && CreateFunctionOf(assistant->id) != nullptr));
    }
}

std::vector<CKZ_CodeAssistFr::Assistant> CKZ_CodeAssistFr::Registered() const
{
    std::vector<Assistant> assistants;
    const auto registry = FindService<IKZ_ComponentRegistry>(m_surface.services);
    const KZStringPtr category(CategoryOf(m_surface));
    GUID id{};
    // The enumeration ends at the first index that fails. Without a registry the result is empty,
    // and check stays null in each entry until Load fills it.
    for (int index = 0; registry && SUCCEEDED(registry->EnumTools(category, index, &id)); ++index) {
        KZStringPtr name;
        int image = 0;
        registry->GetToolInfo(id, name.Out(), &image);
        assistants.push_back({id, name.ToString(), {}});
    }
    return assistants;
}

// The first match in registry order wins. The answer can change with the selection, as Registered
// looks in one category only.
std::optional<CKZ_CodeAssistFr::Assistant> CKZ_CodeAssistFr::RegisteredFor(CommandId command) const
{
    for (const Assistant& assistant : Registered()) {
        for (const auto& [kindCommand, name] : kBuiltInKinds) {
            if (kindCommand == command && EqualsNoCase(assistant.name, name))
                return assistant;
        }
    }
    return std::nullopt;
}

CreateCodeAssistantProc CKZ_CodeAssistFr::CreateFunctionOf(REFGUID id) const
{
    FARPROC function = nullptr;
    if (const auto registry = FindService<IKZ_ComponentRegistry>(m_surface.services))
        registry->GetEntryPoint(id, L"CreateFunc", &function);
    return reinterpret_cast<CreateCodeAssistantProc>(function);
}

// Adds to m_loaded only after the instance was made, offers ICodeCheck and accepted the object.
// CheckObject relies on this when it uses check without testing it. The stored list and m_inUse
// are left to the caller.
bool CKZ_CodeAssistFr::Load(Assistant assistant)
{
    ComPtr<ICodeAssistant> made;
    if (const CreateCodeAssistantProc create = CreateFunctionOf(assistant.id))
        create(m_surface.services, IID_PPV_ARGS(&made));
    assistant.check = QueryAs<ICodeCheck>(made);
    if (!assistant.check || FAILED(Attach(*assistant.check.Get())))
        return false;
    m_loaded.push_back(std::move(assistant));
    return true;
}

HRESULT CKZ_CodeAssistFr::Attach(ICodeCheck& check) const
{
    return check.Attach(FindService<IDS_EditableSession>(m_surface.services).Get(),
                        m_surface.document.Main()->m_pType.Get());
}

// What is no class id (in braces or by its programmatic name) is passed over.
std::vector<GUID> CKZ_CodeAssistFr::ListedIds() const
{
    // Stays empty when the class has no property set, which then reads as an empty list.
    KZStringPtr text;
    if (const auto descriptors = QueryAs<IKZ_PropertySet>(m_surface.document.Main()->m_pType))
        descriptors->Get(KZStringPtr(kListDescriptor), text.Out());
    std::vector<GUID> ids;
    for (const std::wstring& token : Split(text.View(), L',')) {
        if (GUID id{}; SUCCEEDED(CLSIDFromString(token.substr(0, 259).c_str(), &id)))
            ids.push_back(id);
    }
    return ids;
}

// Replaces the whole descriptor. Ids are written in braces, so an entry that was read by its
// programmatic name comes back as a class id.
void CKZ_CodeAssistFr::SetListedIds(const std::vector<GUID>& ids)
{
    std::vector<std::wstring> tokens;
    for (const GUID& id : ids) {
        // A class id in braces takes 38 characters and the terminator, 39 in all.
        wchar_t token[40];
        StringFromGUID2(id, token, ARRAYSIZE(token));
        tokens.emplace_back(token);
    }
    const auto descriptors = QueryAs<IKZ_PropertySet>(m_surface.document.Main()->m_pType);
    // An empty list removes the descriptor instead of leaving an empty one behind.
    if (ids.empty())
        descriptors->Remove(KZStringPtr(kListDescriptor));
    else
        descriptors->Put(KZStringPtr(kListDescriptor), KZStringPtr(Join(tokens, L",")));
    SetModified();
}

} // namespace kz
