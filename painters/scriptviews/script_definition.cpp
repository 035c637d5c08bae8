#include "painters/scriptviews/script_definition.h"

#include "painters/scriptviews/routines.h"
#include "painters/scriptviews/script_host.h"
#include "painters/scriptviews/script_text.h"
#include "support/bytes.h"

namespace kz {
namespace {

template <typename Enumeration>
Enumeration ReadChoice(ByteReader& reader, Enumeration last)
{
    return static_cast<Enumeration>(std::min(reader.Get<uint8_t>(), static_cast<uint8_t>(last)));
}

} // namespace

ScriptDefinition ScriptDefinition::Read(RuntimeSession* session, ClassHandle object, ScriptIndex index)
{
    const Routine routine(session, object, index);
    ScriptDefinition definition{object, !routine.IsEvent(), routine.Prototype(), routine.PrototypeLine()};
    EventBody body =
        ExtractScriptBody(routine.StoredText(), routine.IsEvent() && !UserAncestorsOf(session, object).empty());
    definition.body = std::move(body.text);
    definition.callsAncestor = body.callsAncestor;
    return definition;
}

ScriptIndex ScriptDefinition::Find(RuntimeSession* session) const
{
    return isFunction ? FindFunctionByLine(session, object, prototypeLine)
                      : vm_ScriptFindByName(session, object, prototype.name.c_str());
}

bool ScriptDefinition::Remove(const ScriptHost& host) const
{
    const SectionKind section = isFunction ? host.FunctionSection() : SectionKind::Event;
    ScriptSelection script = host.Select(section, object, Find(host.Session()));
    // The notice names the event by its name, the function by its whole prototype.
    script.routineText = isFunction ? prototypeLine.c_str() : prototype.name.c_str();
    if (script.routine == kNoScript || !vm_ScriptDelete(host.Session(), object, script.routine))
        return false;
    host.Publish(event::ScriptDeleted, &script);
    host.Publish(event::Modified);
    host.RefreshLists(section, object);
    return true;
}

std::string ScriptDefinition::ToBytes() const
{
    ByteWriter writer;
    writer.Put<uint32_t>(GetCurrentProcessId());
    for (const bool flag : {isFunction, callsAncestor, prototype.external})
        writer.Put<uint8_t>(flag);
    writer.Put(static_cast<uint8_t>(prototype.access));
    for (const auto* text :
         {&prototype.name, &prototype.returnType, &prototype.throws, &prototype.eventId, &prototypeLine, &body})
        writer.PutText(*text);
    writer.Put(static_cast<uint32_t>(prototype.arguments.size()));
    for (const PrototypeArgument& argument : prototype.arguments) {
        writer.PutText(argument.name);
        writer.PutText(argument.type);
        writer.Put(static_cast<uint8_t>(argument.passBy));
    }
    return writer.Bytes();
}

std::optional<ScriptDefinition> ScriptDefinition::FromBytes(std::string_view bytes)
{
    ByteReader reader(bytes);
    reader.Get<uint32_t>();
    ScriptDefinition definition;
    ScriptPrototype& prototype = definition.prototype;
    for (bool* flag : {&definition.isFunction, &definition.callsAncestor, &prototype.external})
        *flag = reader.Get<uint8_t>() != 0;
    prototype.access = ReadChoice(reader, Access::Protected);
    for (auto* text : {&prototype.name, &prototype.returnType, &prototype.throws, &prototype.eventId,
                       &definition.prototypeLine, &definition.body})
        *text = reader.GetText();
    for (auto count = reader.Get<uint32_t>(); count > 0 && !reader.Failed(); --count)
        prototype.arguments.push_back({reader.GetText(), reader.GetText(), ReadChoice(reader, PassBy::ReadOnly)});
    if (reader.Failed())
        return std::nullopt;
    return definition;
}

bool ScriptDefinition::IsFromThisProcess(std::string_view bytes)
{
    return ByteReader(bytes).Get<uint32_t>() == GetCurrentProcessId();
}

} // namespace kz
