// The root of all classes, the application, the service classes and the exceptions.
#include "kz/runtime/system_types.h"
#include "platform/runtime/model/object.h"
#include "platform/runtime/system/property_rows.h"

namespace kz::vm {
namespace {

using namespace systype;

constexpr SystemProperty kNonVisualObject[] = {{L"string __ProxyName"}};
constexpr SystemProperty kCppObject[] = {{L"long __Handle"}, {L"string LibraryName", GENERAL(2)}};
constexpr SystemProperty kDataStore[] = {{L"string DataObject", GENERAL(2)}};

constexpr SystemProperty kApplication[] = {
    {L"string AppName", GENERAL(1)},
    {L"string DisplayName", GENERAL(2)},
    {L"string MicroHelpDefault = \"Ready\"", GENERAL(3)},
};

constexpr SystemProperty kTransaction[] = {
    {L"string DBMS", GENERAL(2)},
    {L"string ServerName", GENERAL(3)},
    {L"string Database", GENERAL(4)},
    {L"string LogId", GENERAL(5)},
    {L"string LogPass"},
    {L"string DBParm", GENERAL(6)},
    {L"string Lock"},
    {L"boolean AutoCommit", GENERAL(7)},
    {L"long SQLCode"},
    {L"long SQLNRows"},
    {L"long SQLDBCode"},
    {L"string SQLErrText"},
};

constexpr SystemProperty kError[] = {
    {L"integer Number", GENERAL(2)}, {L"string Text", GENERAL(3)},        {L"string ObjectName", GENERAL(4)},
    {L"string Class", GENERAL(5)},   {L"string RoutineName", GENERAL(6)}, {L"integer Line", GENERAL(7)},
};

constexpr SystemProperty kMessage[] = {
    {L"string StringParm", GENERAL(2)},
    {L"double NumberParm", GENERAL(3)},
    {L"rootling ObjectParm"},
};

constexpr SystemProperty kThrowable[] = {{L"string Text", GENERAL(3)}};

constexpr SystemProperty kRuntimeError[] = {
    {L"integer Number", GENERAL(2)}, {L"integer Line", GENERAL(7)},       {L"string ObjectName", GENERAL(4)},
    {L"string Class", GENERAL(5)},   {L"string RoutineName", GENERAL(6)},
};

constexpr SystemFunction kThrowableFunctions[] = {
    {L"string GetMessage()", [](NativeCall& call) { call.result = call.self->Get(L"Text"); }},
    {L"integer SetMessage(string newmessage)",
     [](NativeCall& call) {
         call.self->Set(L"Text", call.arguments[0]);
         call.result = Value::Whole(1);
     }},
};

constexpr SystemClass kClasses[] = {
    {RootObject, L"rootling", kNoType},
    {Function, L"function_object", RootObject},
    {Structure, L"structure", RootObject},
    {ExtObject, L"extobject", RootObject},
    {RavelinObject, L"ravelinobject", ExtObject},
    {NonVisualObject, L"nonvisualobject", RootObject, kNonVisualObject,
     L"constructor kzm_constructor; destructor kzm_destructor"},
    {Application, L"application", NonVisualObject, kApplication,
     L"open ( string commandline ); close ( ); systemerror ( )"},

    {AdoResultSet, L"adoresultset", NonVisualObject},
    {CoderObject, L"coderobject", NonVisualObject},
    {Connection, L"connection", NonVisualObject},
    {CorbaObject, L"corbaobject", NonVisualObject},
    {CorbaUnion, L"corbaunion", NonVisualObject},
    {CppObject, L"cplusplus", NonVisualObject, kCppObject},
    {CrypterObject, L"crypterobject", NonVisualObject},
    {DataStore, L"datastore", NonVisualObject, kDataStore, L"itemchanged kzm_itemchanged"},
    {DynamicDescriptionArea, L"dynamicdescriptionarea", NonVisualObject},
    {DynamicStagingArea, L"dynamicstagingarea", NonVisualObject},
    {Error, L"error", NonVisualObject, kError},
    {FbSync, L"fbsync", NonVisualObject},
    {HttpClient, L"httpclient", NonVisualObject},
    {InternetResult, L"internetresult", NonVisualObject},
    {JsonGenerator, L"jsongenerator", NonVisualObject},
    {JsonPackage, L"jsonpackage", NonVisualObject},
    {JsonParser, L"jsonparser", NonVisualObject},
    {KzToCppObject, L"kztocppobject", NonVisualObject},
    {MailSession, L"mailsession", NonVisualObject},
    {Message, L"message", NonVisualObject, kMessage},
    {OAuthClient, L"oauthclient", NonVisualObject},
    {OcelleOrb, L"ocelleorb", NonVisualObject},
    {OleObject, L"oleobject", NonVisualObject},
    {OleStorage, L"olestorage", NonVisualObject},
    {OleStream, L"olestream", NonVisualObject},
    {OleTxnObject, L"oletxnobject", OleObject},
    {Orb, L"orb", NonVisualObject},
    {Pipeline, L"pipeline", NonVisualObject},
    {Profiling, L"profiling", NonVisualObject},
    {RavelinChild, L"ravelinchild", NonVisualObject},
    {RemoteObject, L"remoteobject", NonVisualObject},
    {RestClient, L"restclient", NonVisualObject},
    {ResultSet, L"resultset", NonVisualObject},
    {ResultSets, L"resultsets", NonVisualObject},
    {SnSync, L"snsync", NonVisualObject},
    {SslCallback, L"sslcallback", NonVisualObject},
    {SyncParm, L"syncparm", NonVisualObject},
    {Timing, L"timing", NonVisualObject},
    {TraceActivityNode, L"traceactivitynode", NonVisualObject},
    {TraceFile, L"tracefile", NonVisualObject},
    {TraceTree, L"tracetree", NonVisualObject},
    {Transaction, L"transaction", NonVisualObject, kTransaction},
    {WsConnection, L"wsconnection", NonVisualObject},

    {Service, L"service", NonVisualObject},
    {ContextInformation, L"contextinformation", Service},
    {ContextKeyword, L"contextkeyword", Service},
    {ErrorLogging, L"errorlogging", Service},
    {Inet, L"inet", Service},
    {SslServiceProvider, L"sslserviceprovider", Service},
    {TransactionServer, L"transactionserver", Service},

    {Throwable, L"throwable", NonVisualObject, kThrowable, L"", kThrowableFunctions},
    {Exception, L"exception", Throwable},
    {CorbaUserException, L"corbauserexception", Exception},
    {RuntimeError, L"runtimeerror", Throwable, kRuntimeError},
    {DivideByZeroError, L"dividebyzeroerror", RuntimeError},
    {KzxRuntimeError, L"kzxruntimeerror", RuntimeError},
    {NullObjectError, L"nullobjecterror", RuntimeError},
    {OleRuntimeError, L"oleruntimeerror", RuntimeError},
    {RvRuntimeError, L"rvruntimeerror", RuntimeError},
    {CorbaSystemException, L"corbasystemexception", RuntimeError},
};

constexpr auto kAllClasses = [] {
    std::array<SystemClass, std::size(kClasses) + std::size(kCorbaSystemExceptions)> classes{};
    auto next = std::ranges::copy(kClasses, classes.begin()).out;
    TypeId id = CorbaSystemException;
    for (const wchar_t* name : kCorbaSystemExceptions)
        *next++ = {++id, name, CorbaSystemException};
    return classes;
}();

} // namespace

std::span<const SystemClass> NonVisualClasses()
{
    return kAllClasses;
}

} // namespace kz::vm
