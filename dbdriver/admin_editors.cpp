// The editors through which the host's database painter edits a user, a group or a login in its own property grid:
// each describes its object as a page of properties and turns the values into system procedure calls when the host
// applies them.

#include "dbdriver/admin.h"
#include "dbdriver/resource_ids.h"

#include "kz/database/connection_cache.h"
#include "kz/shared/memory.h"
#include "support/com_object.h"
#include "support/handles.h"
#include "support/string_ptr.h"
#include "support/text.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace kz::qvj::admin {

using namespace db;
namespace {

constexpr wchar_t kNameFormat[] = L"DataType=String\tGroup=%s\tOrder=0\tStyle=EditText\tLabel=%s:";
constexpr wchar_t kReadOnlyFormat[] = L"DataType=String\tGroup=%s\tOrder=0\tStyle=EditText\tReadOnly=true\tLabel=%s:";
constexpr wchar_t kSingleChoiceFormat[] =
    L"DataType=String\tGroup=%s\tOrder=0\tStyle=SingleChoice\tSort=true\tLabel=%s:";
constexpr wchar_t kMultiChoiceFormat[] = L"DataType=String\tGroup=%s\tOrder=0\tStyle=MultiChoice\tLabel=%s:";
constexpr wchar_t kPasswordFormat[] = L"DataType=String\tGroup=%s\tOrder=0\tStyle=EditText\tPassword=true\tLabel=%s:";
constexpr wchar_t kServerDatabase[] = L"master";
constexpr size_t kTitleLength = 200;

using Property = ComPtr<IKZ_PropDesc>;

Property MakeProperty(int kind, const wchar_t* name, const wchar_t* format, UINT label)
{
    const std::wstring description =
        Format(format, LoadText(IDS_QVJ_EDITOR_PROPERTIES).c_str(), LoadText(label).c_str());
    Property property;
    shr_PropDescCreate(kind, name, description.c_str(), property.GetAddressOf());
    return property;
}

Property TextProperty(const wchar_t* name, const wchar_t* format, UINT label, const std::wstring* value)
{
    Property property = MakeProperty(prop_kind::Text, name, format, label);
    if (property && value)
        property->SetValue(KZStringPtr(std::wstring_view(*value)));
    return property;
}

Property ChoiceProperty(const wchar_t* name, const wchar_t* format, UINT label,
                        const std::vector<std::wstring>& choices, const std::wstring& selected)
{
    Property property = MakeProperty(prop_kind::Choice, name, format, label);
    if (property)
        property->SetChoices(KZStringPtr(Join(choices, L"|")), static_cast<int>(choices.size()),
                             selected.empty() ? nullptr : KZStringPtr(std::wstring_view(selected)).Get());
    return property;
}

// The value a property holds, or none.
std::optional<std::wstring> ValueOf(const Property& property)
{
    ComPtr<IUnknown> value;
    if (!property || property->GetValue(value.GetAddressOf()) != S_OK)
        return std::nullopt;
    const ComPtr<IKZ_String> text = QueryAs<IKZ_String>(value);
    if (!text)
        return std::nullopt;
    return std::wstring(TextOf(text.Get()));
}

// A name is missing when it is absent or empty.
std::optional<std::wstring> NameOf(const Property& property)
{
    std::optional<std::wstring> value = ValueOf(property);
    if (value && value->empty())
        value.reset();
    return value;
}

HRESULT Warn(UINT text, UINT caption)
{
    MessageBoxW(GetActiveWindow(), LoadText(text).c_str(), LoadText(caption).c_str(), MB_OK | MB_ICONWARNING);
    return E_FAIL;
}

struct Required {
    const Property& property;
    UINT warning;
};

// The values of the properties in turn, or false after a warning of the first one missing.
bool ReadRequired(std::initializer_list<Required> properties, UINT caption, std::vector<std::wstring>* values)
{
    for (const Required& required : properties) {
        std::optional<std::wstring> value = NameOf(required.property);
        if (!value) {
            Warn(required.warning, caption);
            return false;
        }
        values->push_back(std::move(*value));
    }
    return true;
}

// The record of the object edited, or null for a new one.
template <typename Record>
Record* ExistingOf(BOOL existing, const tagDBObjectDescriptor* descriptor)
{
    return existing && descriptor ? static_cast<Record*>(descriptor->object) : nullptr;
}

HRESULT Build(std::initializer_list<Property> properties, IKZ_PropPageSink* sink)
{
    std::vector<IKZ_PropDesc*> pointers;
    for (const Property& property : properties) {
        if (!property)
            return E_OUTOFMEMORY;
        pointers.push_back(property.Get());
    }
    return shr_PropPageBuild(pointers.data(), static_cast<int>(pointers.size()), 0, sink);
}

// Shows the request's failure and leaves the request clean for the next try.
HRESULT Refused(tagDBRequest* request, UINT caption)
{
    MessageBoxW(GetActiveWindow(), request->messageText, LoadText(caption).c_str(), MB_OK | MB_ICONERROR);
    request->errorCode = 0;
    request->messageText[0] = 0;
    return E_FAIL;
}

template <typename Record>
Record* NewRecord()
{
    auto* record = static_cast<Record*>(shr_New(sizeof(Record)));
    std::memset(record, 0, sizeof(Record));
    return record;
}

class BaseEditor : public ComObject<IKZ_DBNoUIObjectEditor> {
public:
    HRESULT KZ_CALL GetTitle(IKZ_String** title) override
    {
        if (!title)
            return E_INVALIDARG;
        std::wstring text = LoadText(m_titleId);
        // The "%s" stays for the host.
        if (const std::optional<std::wstring> name = ValueOf(m_nameProperty))
            text += *name;
        if (text.size() > kTitleLength)
            text.resize(kTitleLength);
        return ReturnText(text, title);
    }

    HRESULT KZ_CALL ApplyChanges(void** record) override
    {
        if (record)
            *record = nullptr;
        return S_OK;
    }

    HRESULT KZ_CALL MarkModified(int) override
    {
        m_modified = true;
        return S_OK;
    }

    HRESULT KZ_CALL GetModified(int32_t* modified) override
    {
        if (!modified)
            return E_INVALIDARG;
        *modified = m_modified ? 1 : 0;
        return S_OK;
    }

protected:
    BaseEditor(tagDBRequest* request, UINT titleId) : m_request(request), m_titleId(titleId) {}

    // Starts a description: the editor is unchanged, and the record is the object that the descriptor names when an
    // existing one is edited; false when an existing object is asked for and none is named.
    template <typename Record>
    bool BeginDescribe(BOOL existing, const tagDBObjectDescriptor* descriptor, Record*& record)
    {
        m_modified = false;
        record = ExistingOf<Record>(existing, descriptor);
        return !existing || record;
    }

    tagDBRequest* const m_request;
    const UINT m_titleId;
    bool m_modified = false;
    Property m_nameProperty;
};

std::wstring DatabaseOf(const tagDBObjectDescriptor* descriptor)
{
    const auto* database = descriptor ? static_cast<const wchar_t*>(descriptor->object) : nullptr;
    return database && *database ? std::wstring(database) : std::wstring(kServerDatabase);
}

class UserEditor final : public BaseEditor {
public:
    explicit UserEditor(tagDBRequest* request) : BaseEditor(request, IDS_QVJ_EDITOR_USER_TITLE) {}

    HRESULT KZ_CALL DescribeProperties(BOOL existing, const tagDBObjectDescriptor* descriptor,
                                       IKZ_PropPageSink* sink) override
    {
        if (!BeginDescribe(existing, descriptor, m_user))
            return E_INVALIDARG;
        m_database = m_user ? std::wstring(m_user->database) : DatabaseOf(descriptor);
        if (!sink)
            return E_INVALIDARG;
        const std::wstring name = m_user ? m_user->user : L"";
        m_nameProperty = TextProperty(L"User", m_user ? kReadOnlyFormat : kNameFormat, IDS_QVJ_EDITOR_USER,
                                      m_user ? &name : nullptr);
        m_databaseProperty = TextProperty(L"Database", kReadOnlyFormat, IDS_QVJ_EDITOR_DATABASE, &m_database);
        std::vector<std::wstring> groups;
        GroupsOf(m_request, m_database, &groups);
        const std::wstring group = m_user && *m_user->group ? m_user->group : L"public";
        m_groupProperty = ChoiceProperty(L"Group", kSingleChoiceFormat, IDS_QVJ_EDITOR_GROUP, groups, group);
        if (m_user) {
            const std::wstring login = m_user->login;
            m_loginProperty = TextProperty(L"Logins", kReadOnlyFormat, IDS_QVJ_EDITOR_ALIASED_LOGIN, &login);
        } else {
            std::vector<std::wstring> logins;
            LoginNames(m_request, &logins);
            m_loginProperty = ChoiceProperty(L"Logins", kSingleChoiceFormat, IDS_QVJ_EDITOR_ALIASED_LOGIN, logins, L"");
        }
        return Build({m_nameProperty, m_databaseProperty, m_groupProperty, m_loginProperty}, sink);
    }

    HRESULT KZ_CALL ApplyChanges(void** record) override
    {
        if (record)
            *record = nullptr;
        std::vector<std::wstring> values;
        if (!ReadRequired({{m_nameProperty, IDS_QVJ_EDITOR_USER_REQUIRED},
                           {m_groupProperty, IDS_QVJ_EDITOR_GROUP_REQUIRED},
                           {m_databaseProperty, IDS_QVJ_EDITOR_DATABASE_REQUIRED},
                           {m_loginProperty, IDS_QVJ_EDITOR_LOGIN_REQUIRED}},
                          IDS_QVJ_EDITOR_USER, &values))
            return E_FAIL;
        const std::wstring &user = values[0], &group = values[1], &database = values[2], &login = values[3];
        if (!UseDatabase(m_request, database))
            return E_FAIL;
        std::wstring statement;
        if (m_user)
            statement = L"sp_changegroup " + DoubleQuoted(group) + L", " + QuoteName(user);
        else if (!IsPublic(group))
            statement = L"sp_adduser " + QuoteName(login) + L", " + QuoteName(user) + L", " + QuoteName(group);
        else
            statement = L"sp_adduser " + QuoteName(login) + L", " + QuoteName(user);
        if (!Execute(m_request, statement)) {
            const HRESULT refused = Refused(m_request, IDS_QVJ_EDITOR_USER);
            UseOwnDatabase(m_request);
            return refused;
        }
        UseOwnDatabase(m_request);
        m_modified = false;
        tagUserRec* applied = m_user ? m_user : NewRecord<tagUserRec>();
        CopyName(applied->group, group);
        CopyName(applied->user, user);
        CopyName(applied->login, login);
        CopyName(applied->database, database);
        if (record)
            *record = applied;
        return S_OK;
    }

private:
    tagUserRec* m_user = nullptr;
    std::wstring m_database;
    Property m_groupProperty, m_databaseProperty, m_loginProperty;
};

class GroupEditor final : public BaseEditor {
public:
    explicit GroupEditor(tagDBRequest* request) : BaseEditor(request, IDS_QVJ_EDITOR_GROUP_TITLE) {}

    HRESULT KZ_CALL DescribeProperties(BOOL existing, const tagDBObjectDescriptor* descriptor,
                                       IKZ_PropPageSink* sink) override
    {
        if (!BeginDescribe(existing, descriptor, m_group))
            return E_INVALIDARG;
        m_created = m_group != nullptr;
        m_database = m_group ? std::wstring(m_group->database) : DatabaseOf(descriptor);
        if (!sink)
            return E_INVALIDARG;
        const std::wstring name = m_group ? m_group->group : L"";
        m_nameProperty = TextProperty(L"Group", m_group ? kReadOnlyFormat : kNameFormat, IDS_QVJ_EDITOR_GROUP,
                                      m_group ? &name : nullptr);
        m_databaseProperty = TextProperty(L"Database", kReadOnlyFormat, IDS_QVJ_EDITOR_DATABASE, &m_database);
        std::vector<UserEntry> users;
        UsersOf(m_request, m_database, &users);
        std::vector<std::wstring> choices;
        m_members.clear();
        for (const UserEntry& user : users) {
            choices.push_back(user.user);
            if (m_group && user.group == name)
                m_members.push_back(user.user);
        }
        m_membersProperty =
            ChoiceProperty(L"Members", kMultiChoiceFormat, IDS_QVJ_EDITOR_MEMBERS, choices, Join(m_members, L"|"));
        return Build({m_nameProperty, m_databaseProperty, m_membersProperty}, sink);
    }

    HRESULT KZ_CALL ApplyChanges(void** record) override
    {
        if (record)
            *record = nullptr;
        std::vector<std::wstring> values;
        if (!ReadRequired({{m_nameProperty, IDS_QVJ_EDITOR_GROUP_REQUIRED},
                           {m_databaseProperty, IDS_QVJ_EDITOR_DATABASE_REQUIRED}},
                          IDS_QVJ_EDITOR_GROUP, &values))
            return E_FAIL;
        const std::wstring &group = values[0], &database = values[1];
        const std::wstring members = ValueOf(m_membersProperty).value_or(L"");
        if (!UseDatabase(m_request, database))
            return E_FAIL;
        if (!m_created) {
            if (!Execute(m_request, L"sp_addgroup " + QuoteName(group))) {
                const HRESULT refused = Refused(m_request, IDS_QVJ_EDITOR_GROUP);
                UseOwnDatabase(m_request);
                return refused;
            }
            // Applied again after a failed move, the group is not made twice.
            m_created = true;
        }
        m_modified = false;
        const bool moved = MoveMembers(group, members);
        UseOwnDatabase(m_request);
        if (!moved) {
            m_modified = true;
            return Refused(m_request, IDS_QVJ_EDITOR_GROUP);
        }
        auto* applied = NewRecord<tagGroupRec>();
        CopyName(applied->group, group);
        CopyName(applied->database, database);
        if (record)
            *record = applied;
        return S_OK;
    }

private:
    // Moves the chosen users into the group and those no longer chosen to public. Every move is tried; false when
    // one failed, with the first failure in the request. The kept list then holds who is in the group.
    bool MoveMembers(const std::wstring& group, const std::wstring& members)
    {
        std::vector<std::wstring> former = std::move(m_members);
        m_members.clear();
        int code = 0;
        std::wstring message;
        const auto move = [&](const std::wstring& statement) {
            const bool done = Execute(m_request, statement);
            if (!done && !code) {
                code = m_request->errorCode;
                message = m_request->messageText;
            }
            return done;
        };
        for (const std::wstring& member : Split(members, L'|')) {
            if (member.empty())
                continue;
            const auto kept = std::find(former.begin(), former.end(), member);
            if (kept != former.end()) {
                former.erase(kept);
                m_members.push_back(member);
            } else if (move(L"sp_changegroup " + QuoteName(group) + L", " + QuoteName(member))) {
                m_members.push_back(member);
            }
        }
        for (const std::wstring& member : former)
            if (!move(L"sp_changegroup 'public', " + QuoteName(member)))
                m_members.push_back(member);
        m_request->errorCode = code;
        CopyText(m_request->messageText, message);
        return code == 0;
    }

    tagGroupRec* m_group = nullptr;
    bool m_created = false;
    std::wstring m_database;
    std::vector<std::wstring> m_members; // who is in the group, as last described or applied
    Property m_databaseProperty, m_membersProperty;
};

class LoginEditor final : public BaseEditor {
public:
    explicit LoginEditor(tagDBRequest* request) : BaseEditor(request, IDS_QVJ_EDITOR_LOGIN_TITLE) {}

    HRESULT KZ_CALL DescribeProperties(BOOL existing, const tagDBObjectDescriptor* descriptor,
                                       IKZ_PropPageSink* sink) override
    {
        const wchar_t* login = nullptr;
        if (!BeginDescribe(existing, descriptor, login))
            return E_INVALIDARG;
        m_login = login ? std::optional<std::wstring>(login) : std::nullopt;
        if (!sink)
            return E_INVALIDARG;
        m_nameProperty = TextProperty(L"Login", m_login ? kReadOnlyFormat : kNameFormat, IDS_QVJ_EDITOR_LOGIN,
                                      m_login ? &*m_login : nullptr);
        m_oldPassword =
            m_login ? TextProperty(L"OldPassword", kPasswordFormat, IDS_QVJ_EDITOR_OFFICER_PASSWORD, nullptr) : nullptr;
        m_password = TextProperty(L"Password", kPasswordFormat, IDS_QVJ_EDITOR_NEW_PASSWORD, nullptr);
        m_confirm = TextProperty(L"Confirm", kPasswordFormat, IDS_QVJ_EDITOR_CONFIRM_PASSWORD, nullptr);
        if (m_login)
            return Build({m_nameProperty, m_oldPassword, m_password, m_confirm}, sink);
        return Build({m_nameProperty, m_password, m_confirm}, sink);
    }

    HRESULT KZ_CALL ApplyChanges(void** record) override
    {
        if (record)
            *record = nullptr;
        const std::optional<std::wstring> login = NameOf(m_nameProperty);
        if (!login)
            return Warn(IDS_QVJ_EDITOR_LOGIN_REQUIRED, IDS_QVJ_EDITOR_LOGIN);
        const std::optional<std::wstring> old = m_login ? ValueOf(m_oldPassword) : std::nullopt;
        if (m_login && !old)
            return Warn(IDS_QVJ_EDITOR_INVALID_PASSWORD, IDS_QVJ_EDITOR_LOGIN);
        const std::optional<std::wstring> password = ValueOf(m_password);
        const std::optional<std::wstring> confirm = ValueOf(m_confirm);
        if (!password || !confirm)
            return Warn(IDS_QVJ_EDITOR_INVALID_PASSWORD, IDS_QVJ_EDITOR_LOGIN);
        if (*password != *confirm)
            return Warn(IDS_QVJ_EDITOR_PASSWORDS_DIFFER, IDS_QVJ_EDITOR_LOGIN);
        std::wstring statement;
        if (m_login)
            statement = L"sp_password " + (old->empty() ? std::wstring(L"NULL") : DoubleQuoted(*old)) + L", "
                        + DoubleQuoted(*password) + L", " + QuoteName(*login);
        else
            statement = L"sp_addlogin " + QuoteName(*login) + L", " + DoubleQuoted(*password);
        // The text carries passwords: it is never traced.
        const bool done = Execute(m_request, statement, false);
        std::fill(statement.begin(), statement.end(), L'\0');
        if (!done)
            return Refused(m_request, IDS_QVJ_EDITOR_LOGIN);
        // A connection kept for the old password must not serve a caller who still gives it.
        if (m_login)
            db::shr_CmDropLogin(login->c_str(), nullptr, kConnectionKind);
        m_modified = false;
        if (record)
            *record = NewSharedText(*login);
        return S_OK;
    }

private:
    std::optional<std::wstring> m_login;
    Property m_oldPassword, m_password, m_confirm;
};

} // namespace

void CreateObjectEditor(tagDBRequest* request)
{
    IKZ_DBNoUIObjectEditor* editor = nullptr;
    switch (request->data) {
    case object_type::User: editor = new UserEditor(request); break;
    case object_type::Group: editor = new GroupEditor(request); break;
    case object_type::Login: editor = new LoginEditor(request); break;
    default: break;
    }
    request->result = reinterpret_cast<intptr_t>(editor);
}

} // namespace kz::qvj::admin
