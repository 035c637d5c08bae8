/*
 * Makes a database on the server through the client library, connecting to the postgres database
 * to issue the statements, and remembers the name so that later calls in the same process return
 * at once. The name is kept once a connection has succeeded, so a failed connect is tried again by
 * the next call.
 */
#include "tests/dbdriver/test_database.h"

#include "kz/clientlib/client_functions.h"

#include <set>

namespace kz::test {
namespace {

void Run(const cl::ClientFunctions& client, cl::Connection* connection, const std::wstring& text)
{
    cl::Command* command = nullptr;
    client.ct_cmd_alloc(connection, &command);
    client.ct_command(command, cl::command_type::Language, text.c_str(), cl::kNullTerminated, cl::kUnused);
    client.ct_send(command);
    int32_t type = 0;
    // The results are read to their end and no statement's failure is reported, so create database
    // on a name that exists passes quietly.
    while (client.ct_results(command, &type) == cl::rc::Succeed) {}
    client.ct_cmd_drop(command);
}

} // namespace

void MakeDatabase(const std::wstring& name, const std::wstring& afterwards)
{
    static std::set<std::wstring> made;
    if (made.count(name))
        return;
    cl::ClientFunctions client;
    if (!client.Load())
        return;
    cl::Context* context = nullptr;
    cl::Connection* connection = nullptr;
    client.cs_ctx_alloc(cl::kVersion, &context);
    client.ct_init(context, cl::kVersion);
    client.ct_con_alloc(context, &connection);
    if (client.ct_connect(connection, L"DSN=KZ PostgreSQL;Database=postgres", cl::kNullTerminated) == cl::rc::Succeed) {
        Run(client, connection, L"select 1");
        Run(client, connection, L"create database " + name);
        if (!afterwards.empty())
            Run(client, connection, afterwards);
        client.ct_close(connection, cl::close_option::Force);
        made.insert(name);
    }
    // Reached with or without a connection; things are released in the reverse order of their
    // making.
    client.ct_con_drop(connection);
    client.ct_exit(context, cl::close_option::Force);
    client.cs_ctx_drop(context);
    client.Free();
}

} // namespace kz::test
