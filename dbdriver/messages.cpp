// The server's and the client library's messages: the handlers queue them, and the request that caused them takes
// them up, the worst one becoming its error.

#include "dbdriver/driver.h"
#include "dbdriver/resource_ids.h"

#include "kz/database/layer.h"
#include "support/text.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <new>
#include <set>

namespace kz::qvj {
namespace {

enum class Kind { Client = 1, Server = 2 };

struct Node {
    Node* next = nullptr;
    Kind kind = Kind::Client;
    bool taken = false;
    int32_t number = 0;
    int32_t severity = 0;
    std::wstring text;
    cl::Context* context = nullptr;
    cl::Connection* connection = nullptr;
    std::wstring procedure;
    int32_t line = 0;
    DWORD threadId = 0;
};

CRITICAL_SECTION g_queueLock;
Node* g_head = nullptr;
Node* g_tail = nullptr;

// Messages that only inform: never a request's error.
constexpr int32_t kInformational[] = {880, 1918, 2401, 2408, 2409, 2411, 3604, 5704, 5701, 5703, 11217, 1708, 1771};
constexpr int32_t kClientWithoutConnection = 143;

std::mutex g_lostLock;
std::set<const cl::Connection*> g_lost;

void MarkLost(const cl::Connection* connection)
{
    if (!connection)
        return;
    const std::lock_guard guard(g_lostLock);
    g_lost.insert(connection);
}

bool IsLostState(const wchar_t* state)
{
    return std::wcsncmp(state, L"08", 2) == 0 || std::wcsncmp(state, L"57P0", 4) == 0;
}

void Append(Node* node)
{
    EnterCriticalSection(&g_queueLock);
    if (g_tail)
        g_tail->next = node;
    else
        g_head = node;
    g_tail = node;
    LeaveCriticalSection(&g_queueLock);
}

bool Qualifies(const Node& node, cl::Connection* connection)
{
    if (node.connection == connection && (connection || node.threadId == GetCurrentThreadId()))
        return true;
    return node.kind == Kind::Client && node.number == kClientWithoutConnection && !node.connection;
}

// Takes the nodes that the test picks out of the queue, in order.
template <typename Picked>
std::vector<Node*> Take(Picked picked)
{
    std::vector<Node*> taken;
    EnterCriticalSection(&g_queueLock);
    Node** link = &g_head;
    Node* previous = nullptr;
    while (*link) {
        Node* node = *link;
        if (picked(*node)) {
            *link = node->next;
            if (g_tail == node)
                g_tail = previous;
            node->next = nullptr;
            node->taken = true;
            taken.push_back(node);
        } else {
            previous = node;
            link = &node->next;
        }
    }
    LeaveCriticalSection(&g_queueLock);
    return taken;
}

// Takes the qualifying nodes out of the queue, in order; the caller puts back what stays.
std::vector<Node*> TakeQualifying(cl::Connection* connection)
{
    return Take([connection](const Node& node) { return Qualifies(node, connection); });
}

// Puts nodes back at the head, in their order, so that a later report sees them first.
void PutBack(const std::vector<Node*>& nodes)
{
    if (nodes.empty())
        return;
    EnterCriticalSection(&g_queueLock);
    for (size_t i = 0; i + 1 < nodes.size(); ++i)
        nodes[i]->next = nodes[i + 1];
    nodes.back()->next = g_head;
    if (!g_head)
        g_tail = nodes.back();
    g_head = nodes.front();
    for (Node* node : nodes)
        node->taken = false;
    LeaveCriticalSection(&g_queueLock);
}

bool IsInformational(const Node& node)
{
    return node.kind == Kind::Server
           && std::find(std::begin(kInformational), std::end(kInformational), node.number) != std::end(kInformational);
}

bool IsPlanMessage(const Node& node)
{
    return node.kind == Kind::Server && node.number >= 6201 && node.number <= 6299;
}

thread_local std::wstring* t_planText = nullptr;

} // namespace

void InitialiseMessageLock()
{
    InitializeCriticalSection(&g_queueLock);
}

void DeleteMessageLock()
{
    while (g_head) {
        Node* next = g_head->next;
        delete g_head;
        g_head = next;
    }
    g_tail = nullptr;
    DeleteCriticalSection(&g_queueLock);
}

void CollectPlan(std::wstring* text)
{
    t_planText = text;
}

void SetMessage(tagDBRequest* request, std::wstring_view text)
{
    CopyText(request->messageText, text);
}

void Fail(tagDBRequest* request, const std::wstring& text)
{
    request->errorCode = db::error::Failed;
    SetMessage(request, text);
}

void FailWith(tagDBRequest* request, UINT textId)
{
    Fail(request, LoadText(textId, Module()));
}

void Trace(tagDBRequest* request, const std::wstring& text, bool statementLine)
{
    const bool tracing = StartsWithNoCase(request->dbmsName, L"tra");
    const bool errTrace = statementLine && request->connection && request->connection->errTrace;
    if (!tracing && !errTrace)
        return;
    const int32_t code = request->requestCode;
    const intptr_t data = request->data;
    const int32_t errorCode = request->errorCode;
    const intptr_t result = request->result;
    request->requestCode = db::req::Trace;
    request->data = reinterpret_cast<intptr_t>(text.c_str());
    db::shr_DbRequest(request);
    request->requestCode = code;
    request->data = data;
    request->errorCode = errorCode;
    request->result = result;
}

void ReportPending(tagDBRequest* request)
{
    std::vector<Node*> nodes = TakeQualifying(ClientConnection(request));
    Node* candidate = nullptr;
    std::vector<Node*> done;
    for (Node* node : nodes) {
        if (!node->text.empty() && node->text.back() == L'\n')
            node->text.pop_back();
        if (IsPlanMessage(*node)) {
            if (request->requestCode == db::req::ShowPlan && t_planText)
                *t_planText += node->text + L"\r\n";
            done.push_back(node);
            continue;
        }
        if (node->kind == Kind::Server && node->number == 0 && !node->procedure.empty()) {
            // A procedure's print: the request's message, not its error.
            const std::wstring text = Format(L"%s  Line %ld.  %s", node->procedure.c_str(),
                                             static_cast<long>(node->line), node->text.c_str());
            Trace(request, text);
            SetMessage(request, text.substr(0, 1023));
            done.push_back(node);
            continue;
        }
        Trace(request, Format(L"%s %ld  #%ld  %s", node->kind == Kind::Client ? L"CLI" : L"SRV",
                              static_cast<long>(node->severity), static_cast<long>(node->number), node->text.c_str()));
        if (node->severity == 0 || IsInformational(*node)) {
            done.push_back(node);
            continue;
        }
        if (!candidate || node->severity > candidate->severity) {
            if (candidate)
                done.push_back(candidate);
            candidate = node;
        } else {
            done.push_back(node);
        }
    }
    std::vector<Node*> kept;
    if (candidate) {
        if (request->errorCode == 998 || candidate->number >= request->errorCode) {
            // Once the connection is gone, its failures say so first.
            const std::wstring gone =
                IsLost(ClientConnection(request)) ? LoadText(IDS_QVJ_CONNECTION_GONE, Module()) + L"\n" : L"";
            SetMessage(request, (gone + candidate->text).substr(0, 1023));
            // A client message numbered like the driver's "no more rows" or "no more results" is a failure all
            // the same.
            const bool clientLikeEnd =
                candidate->kind == Kind::Client
                && (candidate->number == db::error::NoMoreRows || candidate->number == db::error::NoMoreResults);
            request->errorCode = clientLikeEnd ? db::error::Failed : candidate->number;
            if (request->errorCode == 0)
                request->errorCode = db::error::Failed;
            done.push_back(candidate);
        } else {
            kept.push_back(candidate);
        }
    }
    for (Node* node : done)
        delete node;
    PutBack(kept);
}

bool IsLost(const cl::Connection* connection)
{
    const std::lock_guard guard(g_lostLock);
    return connection && g_lost.contains(connection);
}

void ForgetConnection(const cl::Connection* connection)
{
    {
        const std::lock_guard guard(g_lostLock);
        g_lost.erase(connection);
    }
    if (!connection)
        return;
    const std::vector<Node*> gone = Take([connection](const Node& node) { return node.connection == connection; });
    for (Node* node : gone)
        delete node;
}

void DropPending(tagDBRequest* request)
{
    for (Node* node : TakeQualifying(ClientConnection(request)))
        delete node;
}

bool HasPending(tagDBRequest* request)
{
    cl::Connection* connection = ClientConnection(request);
    bool found = false;
    EnterCriticalSection(&g_queueLock);
    for (Node* node = g_head; node && !found; node = node->next)
        found = Qualifies(*node, connection) && node->severity > 0 && !IsInformational(*node) && !IsPlanMessage(*node);
    LeaveCriticalSection(&g_queueLock);
    return found;
}

} // namespace kz::qvj

using namespace kz;
using namespace kz::qvj;

extern "C" cl::RetCode WINAPI Qvc0_ClientHandler(cl::Context* context, cl::Connection* connection,
                                                 cl::ClientMessage* message)
{
    if (!message)
        return cl::rc::Succeed;
    auto* node = new (std::nothrow) Node;
    if (!node)
        return cl::rc::Succeed;
    if ((message->number & 0xff) == cl::client_msg::ConnectionLost || IsLostState(message->sqlState))
        MarkLost(connection);
    node->kind = Kind::Client;
    node->number = message->number & 0xff;
    node->severity = message->severity;
    node->text.assign(message->text, static_cast<size_t>(std::clamp(message->textLength, 0, cl::kMessageTextLength)));
    node->context = context;
    node->connection = connection;
    node->threadId = GetCurrentThreadId();
    Append(node);
    return cl::rc::Succeed;
}

extern "C" cl::RetCode WINAPI Qvc0_ServerHandler(cl::Context* context, cl::Connection* connection,
                                                 cl::ServerMessage* message)
{
    if (!message)
        return cl::rc::Succeed;
    auto* node = new (std::nothrow) Node;
    if (!node)
        return cl::rc::Succeed;
    if (IsLostState(message->sqlState))
        MarkLost(connection);
    node->kind = Kind::Server;
    node->number = message->number;
    node->severity = message->severity;
    node->text.assign(message->text, static_cast<size_t>(std::clamp(message->textLength, 0, cl::kMessageTextLength)));
    if (message->procedureLength > 0)
        node->procedure.assign(message->procedure,
                               static_cast<size_t>(std::min(message->procedureLength, cl::kNameLength)));
    node->line = message->line;
    node->context = context;
    node->connection = connection;
    node->threadId = GetCurrentThreadId();
    Append(node);
    return cl::rc::Succeed;
}

// Stores a completed call on the request that the connection's user data leads to. Every call of this driver
// completes before it returns, so the library never calls it; it stays for callers that install it.
extern "C" cl::RetCode WINAPI Qvc0_AsyncHandler(cl::Connection* connection, cl::Command*, int32_t function,
                                                cl::RetCode status)
{
    const cl::ClientFunctions* client = Client();
    if (!client || !connection)
        return cl::rc::Succeed;
    tagDBRequest* request = nullptr;
    if (client->ct_con_props(connection, cl::action::Get, cl::prop::UserData, &request, sizeof request, nullptr)
            != cl::rc::Succeed
        || !request || !request->connection)
        return cl::rc::Succeed;
    request->connection->asyncFunction = function;
    request->connection->asyncStatus = status;
    return cl::rc::Succeed;
}
