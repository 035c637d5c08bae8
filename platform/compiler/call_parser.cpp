// The part of ExpressionParser that reads calls and chooses among overloads.

#include "platform/compiler/expression_parser.h"
#include "platform/runtime/model/declaration_parser.h"

namespace kz::vm {
namespace {

using Binding = CallSite::Binding;

Expression NoReceiver()
{
    return MakeConstant(Value::Of(nullptr), {datatype::Any});
}

std::optional<int> ArgumentDistance(const Expression& argument, const VariableDecl& parameter, const Type& type)
{
    if (parameter.passing != Passing::Reference && !parameter.createsInstance)
        return Distance(argument, type);
    const bool areClasses = argument.type.Is(kObjectValue) && type.Is(kObjectValue);
    const bool fits = argument.type.SameAs(type) || type.Is(datatype::Any)
                      || (areClasses && argument.type.cls->DescendsFrom(*type.cls));
    return fits ? Distance(argument, type) : std::nullopt;
}

std::optional<int> CallDistance(const Slot& slot, const std::vector<Expression>& arguments)
{
    if (arguments.size() != slot.parameterTypes.size())
        return std::nullopt;
    int total = 0;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const auto distance = ArgumentDistance(arguments[i], (*slot.parameters)[i], slot.parameterTypes[i]);
        if (!distance)
            return std::nullopt;
        total += *distance;
    }
    return total;
}

} // namespace

bool ExpressionParser::AtCallWord() const
{
    if (!m_reader.Peek(1).IsWord())
        return false;
    const Token& word = m_reader.Peek();
    return word.Is(L"event") || word.Is(L"function") || word.Is(L"dynamic") || word.Is(L"static") || word.Is(L"trigger")
           || (word.Is(L"post") && (m_reader.Peek(2).Is(L"(") || m_reader.Peek(2).IsWord())
               && !m_reader.Peek(1).Is(L"then"));
}

ExpressionParser::Request ExpressionParser::ParseRequest()
{
    Request request;
    while (AtCallWord()) {
        const Token& word = m_reader.Next();
        request.isEvent |= word.Is(L"event");
        request.isDynamic |= word.Is(L"dynamic");
        request.isPosted |= word.Is(L"post");
    }
    request.name = m_reader.ExpectWord();
    m_reader.Expect(L"(");
    if (m_reader.Accept(L")"))
        return request;
    do {
        m_reader.Accept(L"ref");
        request.arguments.push_back(Parse());
    } while (m_reader.Accept(L","));
    m_reader.Expect(L")");
    return request;
}

std::optional<Expression> ExpressionParser::Bind(Request& request, Class& cls, const Expression& receiver,
                                                 Binding binding)
{
    const ScriptTable& table = cls.Scripts();
    const ScriptIndex event = request.isEvent ? table.FindEvent(request.name) : kNoScript;
    const auto candidates =
        request.isEvent ? std::span(&event, event == kNoScript ? 0 : 1) : table.Overloads(request.name);
    ScriptIndex best = kNoScript;
    std::optional<int> nearest;
    for (const ScriptIndex index : candidates) {
        request.isNameKnown = true;
        const auto distance = CallDistance(*table.At(index), request.arguments);
        if (distance && (!nearest || distance < nearest)) {
            nearest = distance;
            best = index;
        }
    }
    if (!nearest)
        return std::nullopt;
    return MakeCall(request, *table.At(best), {.binding = binding, .cls = &cls, .script = best}, receiver);
}

Expression ExpressionParser::MakeCall(Request& request, const Slot& slot, CallSite site, const Expression& receiver)
{
    if (!m_scope.MayAccess(slot.prototype->access, slot.holder ? *slot.holder : *slot.declarer))
        m_reader.Fail(Fault::NoAccess, Format(L"The function %s is not accessible from here.", request.name));
    if (request.isPosted && site.binding == Binding::Fixed)
        m_reader.Fail(Fault::Unsupported, L"Posting a global function or an ancestor's script is not supported.");
    m_scope.NoteReference(*slot.declarer);

    Expression call{.kind = Expression::Kind::Call, .type = request.isPosted ? Type{} : slot.result};
    call.Add(receiver);
    for (size_t i = 0; i < request.arguments.size(); ++i) {
        if (const VariableDecl& parameter = (*slot.parameters)[i];
            parameter.passing == Passing::Reference || parameter.createsInstance)
            RequireAssignable(request.arguments[i]);
        Adapt(request.arguments[i], slot.parameterTypes[i]);
        call.Add(std::move(request.arguments[i]));
    }
    site.name = request.name;
    site.isEvent = request.isEvent;
    site.isPosted = request.isPosted;
    site.argumentCount = static_cast<int>(request.arguments.size());
    call.call = std::make_shared<CallPlan>(CallPlan{std::move(site), *slot.parameters, slot.parameterTypes});
    return call;
}

Expression ExpressionParser::BindByName(Request& request, Expression receiver)
{
    Expression call{.kind = Expression::Kind::Call, .type = {request.isPosted ? datatype::Void : datatype::Any}};
    call.call = std::make_shared<CallPlan>();
    call.call->site = {.binding = Binding::ByName,
                       .name = request.name,
                       .isEvent = request.isEvent,
                       .isPosted = request.isPosted,
                       .argumentCount = static_cast<int>(request.arguments.size())};
    call.Add(std::move(receiver));
    for (Expression& argument : request.arguments) {
        Require(argument, {datatype::Any});
        call.Add(std::move(argument));
    }
    return call;
}

void ExpressionParser::FailCall(const Request& request) const
{
    if (!request.isNameKnown && request.isEvent)
        m_reader.Fail(Fault::UnknownEvent, Format(L"Unknown event name: %s", request.name));
    if (!request.isNameKnown)
        m_reader.Fail(Fault::UnknownFunction, Format(L"Unknown function name: %s", request.name));
    std::vector<std::wstring> types;
    for (const Expression& argument : request.arguments)
        types.push_back(TypeName(argument.type));
    m_reader.Fail(Fault::BadArguments, Format(L"Bad argument list for %s: (%s)", request.name, Join(types, L", ")));
}

Expression ExpressionParser::ParseMethodCall(const Expression& object)
{
    Request request = ParseRequest();
    if (request.isDynamic)
        return BindByName(request, object);
    auto call = object.type.cls ? Bind(request, *object.type.cls, object, Binding::Virtual) : std::nullopt;
    if (!call)
        FailCall(request);
    return std::move(*call);
}

// The object's own, those of the objects around it, a global function, a global external one, a system function.
Expression ExpressionParser::ParseFreeCall()
{
    Request request = ParseRequest();
    if (request.isDynamic)
        return BindByName(request, Instance());
    for (const Expression& instance : m_scope.Instances()) {
        if (auto call = Bind(request, *instance.type.cls, instance, Binding::Virtual))
            return std::move(*call);
    }
    if (request.isEvent)
        FailCall(request);

    Session& session = m_scope.GetSession();
    const bool isOwn = m_scope.Owner().Kind() == objectkind::Function
                       && !m_scope.Holder().Scripts().Overloads(request.name).empty() && m_scope.Holder().Ancestor()
                       && m_scope.Holder().Ancestor()->Scripts().Overloads(request.name).empty();
    const Group* function = isOwn                         ? &m_scope.Owner()
                            : m_scope.Holder().IsSystem() ? nullptr
                                                          : session.FindGroup({}, request.name, objectkind::Function);
    for (Class* cls : {function ? function->Main() : nullptr, session.SystemClassAt(kSystemFunctionsClass)}) {
        if (auto call = cls ? Bind(request, *cls, NoReceiver(), Binding::Fixed) : std::nullopt)
            return std::move(*call);
    }
    if (const Group* application = session.Application(); application && application->Main()) {
        const auto isExternal = [&](const Script& script) {
            return script.prototype.isExternal && EqualsNoCase(script.prototype.name, request.name);
        };
        if (std::ranges::any_of(application->Main()->Content().scripts, isExternal)) {
            if (auto call = Bind(request, *application->Main(), NoReceiver(), Binding::Fixed))
                return std::move(*call);
        }
    }
    FailCall(request);
}

Class* ExpressionParser::ParseAncestorName()
{
    Class& holder = m_scope.Holder();
    Class* ancestor = holder.Ancestor();
    if (!m_reader.Accept(L"super")) {
        VariableDecl named;
        ReadTypeName(m_reader, named);
        // The class that a control is made from may have the name of another control.
        while (ancestor && !EqualsNoCase(ancestor->Name(), named.typeName)
               && !EqualsNoCase(ancestor->FullName(), named.typeName))
            ancestor = ancestor->Ancestor();
        if (!ancestor)
            m_reader.Fail(Fault::UnknownAncestor,
                          Format(L"%s is not an ancestor of %s.", named.typeName, holder.Name()));
    }
    m_reader.Expect(L"::");
    return ancestor;
}

Expression ExpressionParser::ParseQualifiedCall()
{
    Class* ancestor = ParseAncestorName();
    Request request = ParseRequest();
    auto call = ancestor ? Bind(request, *ancestor, Instance(), Binding::Fixed) : std::nullopt;
    if (!call)
        FailCall(request);
    return std::move(*call);
}

Expression ExpressionParser::ParseAncestorCall(int ownParameters)
{
    Class* ancestor = ParseAncestorName();
    return AncestorCall(ancestor, m_reader.ExpectWord(), ownParameters);
}

Expression ExpressionParser::AncestorCall(Class* ancestor, std::wstring_view event, int ownParameters)
{
    Request request{.isEvent = true, .name = std::wstring(event)};
    const Slot* slot = ancestor ? ancestor->Scripts().At(ancestor->Scripts().FindEvent(event)) : nullptr;
    for (int i = 0; slot && i < std::min<int>(ownParameters, std::ssize(slot->parameterTypes)); ++i)
        request.arguments.push_back(MakeLocal(i, m_scope.Builder().LocalAt(i).type));
    auto call = slot ? Bind(request, *ancestor, Instance(), Binding::Fixed) : std::nullopt;
    if (!call)
        FailCall(request);
    return std::move(*call);
}

} // namespace kz::vm
