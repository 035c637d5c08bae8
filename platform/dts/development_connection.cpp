#include "platform/dts/development_connection.h"

#include "kz/database/layer.h"
#include "kz/devservices/data_sources.h"
#include "kz/shell/context.h"
#include "kz/shell/frame.h"
#include "kz/shell/message_boxes.h"
#include "kz/shell/settings.h"
#include "kz/shell/workspace.h"
#include "platform/dts/connections.h"
#include "platform/dts/login_dialog.h"
#include "platform/dts/resource_ids.h"
#include "support/handles.h"
#include "support/services.h"
#include "support/string_ptr.h"

namespace kz::dts {
namespace {

ComPtr<IKZ_DataSourceService> DataSources(const tagThis* context)
{
    return context && context->services ? FindService<IKZ_DataSourceService>(context->services) : nullptr;
}

// The frame names the development connection in its caption.
void RefreshCaption(tagThis* context)
{
    if (context && context->sheetBlock && context->hwndFrame)
        KZ_SysSetCaption(nullptr, RootContext(context), nullptr);
}

// Every target works on the development connection: the blocks of the targets hold it beside the root's.
void ShareWithTargets(tagThis* context, void* connection)
{
    if (context && context->sheetBlock && context->services)
        KZ_SysSetCommandBlock(context, connection);
}

void Forget(tagThis* context, void* connection)
{
    if (!context || context->transaction != connection)
        return;
    context->transaction = nullptr;
    if (context->sheetBlock && RootContext(context) == context)
        ShareWithTargets(context, nullptr);
    if (const auto sources = DataSources(context))
        sources->RemoveConnection(connection);
}

// Whether the server's end of the connection is gone, as a request on it found.
bool IsConnectionLost(void* connection)
{
    auto* request = static_cast<db::tagDBRequest*>(connection);
    request->requestCode = db::req::IsConnectionLost;
    request->data3 = 0;
    db::shr_DbRequest(request);
    return request->result == 1;
}

} // namespace

void* SignOn(tagThis* context, const std::wstring& caption, HWND owner)
{
    // A connection that is gone is given up, and the user asked whether to sign on again, once the server is back.
    if (context && context->transaction && IsConnectionLost(context->transaction)) {
        SignOff(context->transaction);
        if (ShowMessage(context, owner, MB_YESNO | MB_ICONQUESTION, IDS_CONNECTION_LOST) != IDYES)
            return nullptr;
    }
    if (context && context->transaction)
        return context->transaction;
    const std::wstring name = CurrentProfileName();
    if (name.empty()) {
        ShowMessage(context, owner, MB_ICONINFORMATION, IDS_NO_PROFILE);
        return nullptr;
    }
    const auto profile = ReadProfile(name);
    if (!profile) {
        ReportMissingProfile(context, owner, name);
        return nullptr;
    }
    return ConnectDevelopment(context, owner, caption, *profile);
}

// Asks for a missing log-in, connects, and says why when that fails.
void* ConnectWithLogin(tagThis* context, HWND owner, const std::wstring& caption, const Profile& profile)
{
    Profile withLogin = profile;
    if (NeedsLogin(withLogin) && !AskLogin(context, owner, caption, withLogin))
        return nullptr;
    const Attempt attempt = [&] {
        const WaitCursor wait;
        return Connect(context, withLogin);
    }();
    if (!attempt.connection)
        ShowMessage(context, owner, MB_ICONERROR, IDS_CONNECT_FAILED, profile.name, attempt.message);
    return attempt.connection;
}

void* ConnectDevelopment(tagThis* context, HWND owner, const std::wstring& caption, const Profile& profile)
{
    void* connection = ConnectWithLogin(context, owner, caption, profile);
    if (!connection)
        return nullptr;
    SetCurrentProfileName(profile.name);
    if (!context)
        return connection;
    if (context->transaction)
        SignOff(context->transaction);
    context->transaction = connection;
    ShareWithTargets(context, connection);
    if (const auto sources = DataSources(context)) {
        sources->AddConnection(connection, profile.name.c_str(), profile.dbms.c_str(), profile.database.c_str(),
                               nullptr);
        sources->SetDefault(connection);
    }
    if (context->sheetBlock)
        KZ_AddConnectionToRecentList(context, profile.name.c_str());
    RefreshCaption(context);
    return connection;
}

void* ConnectOther(tagThis* context, HWND owner, const std::wstring& caption, const Profile& profile)
{
    const auto sources = DataSources(context);
    ComPtr<IKZ_DataSource> known;
    if (sources && sources->FindByKey((profile.name + L":" + profile.database).c_str(), &known) == S_OK)
        return known->GetConnection();
    void* connection = ConnectWithLogin(context, owner, caption, profile);
    if (connection && sources)
        sources->AddConnection(connection, profile.name.c_str(), profile.dbms.c_str(), profile.database.c_str(),
                               nullptr);
    return connection;
}

void ReportMissingProfile(tagThis* context, HWND owner, const std::wstring& name)
{
    ShowMessage(context, owner, MB_ICONERROR, IDS_PROFILE_MISSING, name);
}

void DisconnectDevelopment(tagThis* context)
{
    if (context && context->transaction)
        SignOff(context->transaction);
}

void SignOff(void* connection)
{
    if (!connection)
        return;
    tagThis* current = KZ_GetKzThis();
    Forget(current, connection);
    if (current && current->sheetBlock)
        Forget(RootContext(current), connection);
    Disconnect(connection);
    RefreshCaption(current);
}

std::optional<std::wstring> DevelopmentProfileName(tagThis* context)
{
    if (!context || !context->transaction)
        return std::nullopt;
    ComPtr<IKZ_DataSource> source;
    if (const auto sources = DataSources(context);
        !sources || sources->GetDataSource(context->transaction, &source) != S_OK)
        return std::nullopt;
    KZStringPtr name;
    source->GetProfileName(name.Out());
    return name.ToString();
}

} // namespace kz::dts
