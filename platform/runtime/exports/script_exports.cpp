/*
 * Lists, finds, describes and changes the scripts of a class. A class handle and a ScriptIndex
 * together name a slot of the class's table, which also covers inherited scripts: the slot's
 * declarer is the class that declared the script, its holder the one whose body it has. Reading
 * goes through TableOf, while changes to an existing script go through FindEditTarget, which
 * refuses system classes. Descriptions from callers are written out as declaration text and
 * parsed, so that they give the same keys as declarations in source. Events below kFirstEventEntry
 * count as hidden.
 */
#include "kz/runtime/classes.h"
#include "kz/runtime/scripts.h"
#include "platform/runtime/exports/records.h"
#include "platform/runtime/model/conversion.h"
#include "platform/runtime/model/declaration_parser.h"

namespace kz {

using namespace vm;

namespace {

const ScriptTable& TableOf(RuntimeSession* session, ClassHandle type)
{
    // An unknown class reads as one without scripts, so callers can look up any index without
    // testing the class first.
    static const ScriptTable none;
    Class* cls = ModelOf(session).ClassOf(type);
    return cls ? cls->Scripts() : none;
}

// A script of a class that may be changed, with its key.
struct EditTarget {
    explicit operator bool() const { return cls != nullptr; }

    Class* cls = nullptr;
    Prototype prototype;
    std::wstring key;
    // Whether the class declared the script itself. An inherited script may get a body here, but
    // its declaration can't be changed.
    bool isOwn = false;
};

EditTarget FindEditTarget(RuntimeSession* session, ClassHandle type, ScriptIndex script)
{
    Class* cls = type.IsSystem() ? nullptr : ModelOf(session).ClassOf(type);
    const Slot* slot = cls ? cls->Scripts().At(script) : nullptr;
    // The prototype and the key are copies, so they stay usable after Declare has altered the
    // table that the slot came from.
    return slot ? EditTarget{cls, *slot->prototype, slot->prototype->Key(), slot->declarer == cls} : EditTarget{};
}

template <typename Filter>
std::vector<ScriptIndex> ScriptsWhere(const ScriptTable& table, Filter filter)
{
    std::vector<ScriptIndex> scripts;
    for (ScriptIndex index = 0; index < table.slots.size(); ++index) {
        // Empty slots are dropped before the filter runs, so filters may use the prototype without
        // a test.
        if (table.At(index) && filter(*table.At(index)))
            scripts.push_back(index);
    }
    // The indexes were gathered in rising order, which the binary search needs. Those below
    // kFirstEventEntry stay in front in that order, and the rest are sorted by name without regard
    // to case. With F for kFirstEventEntry, "open" at F and "Close" at F+1 come out as F+1, F. The
    // result is thus not sorted by index as a whole.
    const auto first = std::ranges::lower_bound(scripts, kFirstEventEntry);
    std::ranges::stable_sort(first, scripts.end(), LessNoCase(),
                             [&](ScriptIndex index) -> std::wstring_view { return table.At(index)->prototype->name; });
    return scripts;
}

std::vector<ScriptIndex> EventsOf(const ScriptTable& table)
{
    return ScriptsWhere(table, [](const Slot& slot) { return slot.prototype->IsEvent(); });
}

// Short names are written out, so that one prototype has one text.
const wchar_t* FullTypeName(Session& session, std::wstring_view name)
{
    // No name at all means void. A name that isn't a built-in type is passed on as written.
    const auto builtIn = name.empty() ? datatype::Void : FindBuiltInType(name);
    return builtIn ? BuiltInTypeName(*builtIn) : session.Intern(name);
}

ArgumentInfo DescribeArgument(Session& session, const VariableDecl& parameter)
{
    // A parameter that creates its instance is reported as passed by reference, whatever its
    // declaration says.
    return {session.Intern(parameter.name), FullTypeName(session, parameter.typeName),
            parameter.createsInstance ? Passing::Reference : parameter.passing, parameter.isArray,
            parameter.isArray ? session.Intern(BoundsText(parameter.bounds)) : nullptr};
}

std::wstring ArgumentsText(const ArgumentInfo* arguments, int count)
{
    std::vector<std::wstring> texts;
    // A null list or a negative count is read as no arguments and gives "()".
    for (const ArgumentInfo& argument : std::span(arguments, arguments ? std::max(count, 0) : 0)) {
        const std::wstring_view name = *OrEmpty(argument.name) ? argument.name : L"_";
        // A name may bring its own brackets, as in "names[]", and then gets no second pair. A
        // reference array `names` of strings without bounds, followed by a nameless integer, gives
        // "(ref string names[], integer _)".
        const bool lacksBounds = argument.isArray && name.find(L'[') == name.npos;
        texts.push_back(Format(L"%s%s %s%s",
                               argument.passing == Passing::Reference  ? L"ref "
                               : argument.passing == Passing::ReadOnly ? L"readonly "
                                                                       : L"",
                               OrEmpty(argument.typeName), name.data(),
                               !lacksBounds      ? L""
                               : argument.bounds ? argument.bounds
                                                 : L"[]"));
    }
    return L'(' + Join(texts, L", ") + L')';
}

std::optional<Prototype> ReadDeclaration(const std::wstring& text, Prototype (*read)(TokenReader&))
{
    try {
        TokenReader reader(Tokenize(text));
        Prototype prototype = read(reader);
        // Anything left over after the prototype makes the whole text invalid, so a name or type
        // with extra words in it is refused.
        return reader.AtEnd() ? std::optional(std::move(prototype)) : std::nullopt;
    } catch (const Diagnostic&) {
        return std::nullopt;
    }
}

std::optional<Prototype> PrototypeOf(Session& session, const EventDeclaration* event)
{
    if (!event || !*OrEmpty(event->name))
        return std::nullopt;
    // An event with an event id is declared by its name and that id alone; its arguments, return
    // type and throws are not read. An id that the system doesn't know gives nothing.
    if (*OrEmpty(event->eventId))
        return session.System().FindEventId(event->eventId)
                   ? ReadDeclaration(Format(L"%s %s", event->name, event->eventId), ReadEventDecl)
                   : std::nullopt;
    std::wstring text = event->name + ArgumentsText(event->arguments, event->argumentCount);
    // The parts are joined in the order that the parser expects. An event ue_check with a long
    // argument `row` and an integer result becomes "type integer ue_check(long row)", then "
    // throws ..." and " external" follow where given. A void result is left unwritten.
    if (const wchar_t* result = FullTypeName(session, OrEmpty(event->returnType)); !EqualsNoCase(result, kVoidTypeName))
        text = Format(L"type %s %s", result, text);
    if (*OrEmpty(event->throws))
        text += Format(L" throws %s", event->throws);
    return ReadDeclaration(event->external ? text + L" external" : text, ReadEventDecl);
}

bool SameTypes(const VariableDecls& first, const VariableDecls& second)
{
    // Both lists are put into otherwise empty prototypes, so that a difference between the keys
    // can only come from the parameters.
    return EqualsNoCase(Prototype{.parameters = first}.Key(), Prototype{.parameters = second}.Key());
}

} // namespace

EventEntry* vm_ClassListEventEntries(RuntimeSession* session, ClassHandle type, int* count)
{
    Session& model = ModelOf(session);
    const ScriptTable& table = TableOf(session, type);
    std::vector<EventEntry> entries;
    for (const ScriptIndex index : EventsOf(table)) {
        const Slot& slot = *table.At(index);
        // The class in an entry is the one that declared the event, which for an inherited event
        // is an ancestor of `type`.
        entries.push_back({model.Intern(slot.prototype->name), model.Intern(slot.prototype->eventId),
                           slot.declarer->Handle(), index});
    }
    return ListBlock(session, entries, count);
}

ScriptIndex* vm_ClassListEvents(RuntimeSession* session, ClassHandle type, int* count)
{
    return ListBlock(session, EventsOf(TableOf(session, type)), count);
}

bool vm_ClassHasEventEntries(RuntimeSession* session, ClassHandle type)
{
    const Class* cls = ModelOf(session).ClassOf(type);
    const auto& slots = TableOf(session, type).slots;
    // The start is capped at the table's size, because a small table can end before the first
    // event entry.
    return std::ranges::any_of(
        slots.begin() + std::min<size_t>(slots.size(), kFirstEventEntry), slots.end(), [&](const Slot& slot) {
            // The slots are walked directly here, so empty ones must be passed over. An inherited
            // event counts only when this class holds its body.
            return slot && slot.prototype->IsEvent() && (slot.declarer == cls || slot.holder == cls);
        });
}

ScriptIndex* vm_ClassListFunctions(RuntimeSession* session, ClassHandle type, bool withForeign, bool withInherited,
                                   int* count)
{
    const Class* cls = ModelOf(session).ClassOf(type);
    return ListBlock(
        session,
        ScriptsWhere(TableOf(session, type),
                     [&](const Slot& slot) {
                         const bool isOwn = slot.declarer == cls || slot.holder == cls;
                         // Foreign means declared external or carried out by native code.
                         // `withForeign` and `withInherited` each let in more functions, and a
                         // function must pass both tests.
                         const bool isForeign = slot.prototype->isExternal || (slot.body && slot.body->native);
                         return !slot.prototype->IsEvent() && (withForeign || !isForeign) && (withInherited || isOwn);
                     }),
        count);
}

bool vm_ClassHasScript(RuntimeSession* session, ClassHandle type, ScriptIndex script)
{
    return TableOf(session, type).At(script) != nullptr;
}

bool vm_ScriptHasCode(RuntimeSession* session, ClassHandle type, ScriptIndex script)
{
    // An inherited body doesn't count as code, because vm_ScriptGetSource gives only what this
    // class holds.
    return vm_ScriptGetSource(session, type, script) != nullptr;
}

bool vm_ClassHasDefaultEvent(RuntimeSession* session, ClassHandle type)
{
    return vm_ClassGetDefaultEvent(session, type) != kNoScript;
}

ScriptIndex vm_ClassGetDefaultEvent(RuntimeSession* session, ClassHandle type)
{
    const Class* cls = ModelOf(session).ClassOf(type);
    const ScriptTable& table = TableOf(session, type);
    ScriptIndex found = kNoScript;
    // An unknown class has an empty table, so the loop body never runs and `cls` isn't read there.
    for (const ScriptIndex index :
         ScriptsWhere(table, [&](const Slot& slot) { return slot.holder == cls && slot.prototype->IsEvent(); })) {
        const bool isLast = EqualsNoCase(table.At(index)->prototype->name, cls->Content().lastStoredEvent);
        // The first entry by name is taken, and the event stored last replaces it if it is found.
        // With clicked and open, and open stored last, clicked is taken first and then gives way
        // to open.
        if (index >= kFirstEventEntry && (found == kNoScript || isLast))
            found = index;
    }
    return found;
}

bool vm_ClassEventScript(RuntimeSession* session, ClassHandle type, const wchar_t* event)
{
    const Slot* slot = TableOf(session, type).At(vm_ScriptFindByName(session, type, event));
    // A body inherited from an ancestor is enough here, unlike in vm_ScriptHasCode.
    return slot && slot->body;
}

ScriptIndex vm_ScriptFindByName(RuntimeSession* session, ClassHandle type, const wchar_t* event)
{
    return TableOf(session, type).FindEvent(OrEmpty(event));
}

bool vm_ClassFindFunction(RuntimeSession* session, ClassHandle type, const wchar_t* name, const wchar_t* returnType,
                          const ArgumentInfo* arguments, int argumentCount, OverloadConflict* conflict,
                          ScriptIndex* script)
{
    Session& model = ModelOf(session);
    // The name and arguments are parsed into a prototype to obtain the key that the table is
    // searched by. The return type isn't part of this text and is compared separately below.
    const auto sought = ReadDeclaration(OrEmpty(name) + ArgumentsText(arguments, argumentCount), ReadSystemFunction);
    const ScriptIndex index = sought ? TableOf(session, type).Find(sought->Key()) : kNoScript;
    // Limits the match to the class's own scripts. An index was found, so the class exists. When
    // nothing matches, `conflict` and `script` are left untouched.
    const Script* found = index == kNoScript ? nullptr : model.ClassOf(type)->OwnScriptAt(index);
    if (!found)
        return false;
    const bool samePassing = std::ranges::equal(found->prototype.parameters, sought->parameters, {},
                                                &VariableDecl::passing, &VariableDecl::passing);
    const bool sameResult =
        EqualsNoCase(FullTypeName(model, found->prototype.returnType), FullTypeName(model, OrEmpty(returnType)));
    // A difference in passing is reported before one in return type, so if both differ the caller
    // learns of the passing only.
    if (conflict)
        *conflict = !samePassing ? OverloadConflict::PassingDiffers
                    : sameResult ? OverloadConflict::Same
                                 : OverloadConflict::ReturnTypeDiffers;
    if (script)
        *script = index;
    return true;
}

ScriptIndex vm_FunctionGetScript(RuntimeSession* session, const wchar_t* name, ClassHandle* functionClass)
{
    const std::wstring_view text = OrEmpty(name);
    // Takes the name up to the parenthesis without surrounding blanks: " Check (a)" is looked up
    // as "Check".
    const ClassHandle type =
        vm_ClassFindOfKind(session, std::wstring(Trim(text.substr(0, text.find(L'(')))).c_str(), objectkind::Function);
    // Written even when no function is found, so the caller doesn't keep an old handle.
    if (functionClass)
        *functionClass = type;
    return type ? GlobalFunctionScript(*ModelOf(session).ClassOf(type)) : kNoScript;
}

ArgumentInfo* vm_ScriptGetInfo(RuntimeSession* session, ClassHandle type, ScriptIndex script, ScriptInfo* info)
{
    Session& model = ModelOf(session);
    const Slot* slot = TableOf(session, type).At(script);
    *info = {};
    // The record was reset just before, so for an unknown script the caller finds defaults and no
    // arguments. `info` itself must not be null.
    if (!slot)
        return nullptr;
    const Prototype& prototype = *slot->prototype;
    // For an event mapped to an event id, the id's return type is reported in place of the
    // declared one.
    const Prototype* mapped = model.System().FindEventId(prototype.eventId);
    *info = {.name = model.Intern(prototype.name),
             .returnType = FullTypeName(model, mapped ? mapped->returnType : prototype.returnType),
             .access = prototype.access,
             .external = prototype.isExternal && !prototype.IsEvent(),
             .hidden = prototype.IsEvent() && script < kFirstEventEntry,
             .eventId = model.System().IndexOfEventId(prototype.eventId),
             .kind = prototype.kind,
             .inherited = slot->declarer != model.ClassOf(type)};
    std::vector<ArgumentInfo> arguments;
    // The slot's own parameter list is used, not that of the prototype;
    // vm_ScriptPrototypeChangedInAncestor compares with the same list.
    for (const VariableDecl& parameter : *slot->parameters)
        arguments.push_back(DescribeArgument(model, parameter));
    return ListBlock(session, arguments, &info->argumentCount);
}

ArgumentInfo* vm_ScriptGetSignature(RuntimeSession* session, ClassHandle type, ScriptIndex script, int* count,
                                    const wchar_t** returnType, Access* access)
{
    ScriptInfo info;
    // Fills `info` even when the script is unknown, so the outputs below then get a count of 0 and
    // default values.
    ArgumentInfo* arguments = vm_ScriptGetInfo(session, type, script, &info);
    if (count)
        *count = info.argumentCount;
    if (returnType)
        *returnType = info.returnType;
    if (access)
        *access = info.access;
    return arguments;
}

const wchar_t* vm_ScriptGetName(RuntimeSession* session, ClassHandle type, ScriptIndex script)
{
    const Slot* slot = TableOf(session, type).At(script);
    return slot ? ModelOf(session).Intern(slot->prototype->name) : nullptr;
}

const wchar_t* vm_ScriptGetNameAndHidden(RuntimeSession* session, ClassHandle type, ScriptIndex script, bool* hidden)
{
    const Slot* slot = TableOf(session, type).At(script);
    // Three things count as hidden: a script that doesn't exist, an event below the first entry,
    // and a name that begins with two underscores.
    if (hidden)
        *hidden = !slot || (slot->prototype->IsEvent() && script < kFirstEventEntry)
                  || slot->prototype->name.starts_with(L"__");
    return vm_ScriptGetName(session, type, script);
}

RoutineKind vm_ScriptGetKind(RuntimeSession* session, ClassHandle type, ScriptIndex script)
{
    const Slot* slot = TableOf(session, type).At(script);
    return slot ? slot->prototype->kind : RoutineKind::Function;
}

int vm_ScriptGetEventId(RuntimeSession* session, ClassHandle type, ScriptIndex script)
{
    const Slot* slot = TableOf(session, type).At(script);
    // Gives 1 for an event declared external and 0 otherwise, not the number of an event id;
    // vm_ScriptGetInfo reports that one.
    return slot && slot->prototype->IsEvent() && slot->prototype->isExternal;
}

ClassHandle* vm_ScriptGetThrows(RuntimeSession* session, ClassHandle type, ScriptIndex script, int* count)
{
    std::vector<ClassHandle> classes;
    if (const Slot* slot = TableOf(session, type).At(script)) {
        for (const std::wstring& name : slot->prototype->throws) {
            // Names are resolved from where the declaring class lives, which for an inherited
            // script may be another place than that of `type`. Names that can't be resolved are
            // skipped, so the count can be lower than the number declared.
            if (const Class* thrown = ModelOf(session).FindClass(name, &slot->declarer->Owner()))
                classes.push_back(thrown->Handle());
        }
    }
    return ListBlock(session, classes, count);
}

bool vm_ScriptPrototypeChangedInAncestor(RuntimeSession* session, ClassHandle type, ScriptIndex script)
{
    const Slot* slot = TableOf(session, type).At(script);
    // The question arises only for a body that this class holds for a script declared by an
    // ancestor.
    if (!slot || !slot->body || slot->holder == slot->declarer || slot->holder != ModelOf(session).ClassOf(type))
        return false;
    Diagnostics ignored;
    const auto parts = SplitScript(slot->body->source, ignored);
    // The stored source still has the parameter list as it was written, while the slot has the one
    // now in force. A source without a parameter list can't disagree and gives false.
    return parts && parts->prototype.hasParameterList && !SameTypes(parts->prototype.parameters, *slot->parameters);
}

const wchar_t* vm_ScriptGetSource(RuntimeSession* session, ClassHandle type, ScriptIndex script)
{
    const Slot* slot = TableOf(session, type).At(script);
    // Gives null for an inherited body as well as for an empty one. The body is read without a
    // test of its own, so a slot held by a class must have one.
    return slot && slot->holder == ModelOf(session).ClassOf(type) ? TextOrNull(slot->body->source) : nullptr;
}

wchar_t* vm_ScriptGetStoredText(RuntimeSession* session, ClassHandle type, ScriptIndex script)
{
    // The caller gets a copy on the session's heap, not a pointer into the stored source.
    return shr_StrDup(session->heap, vm_ScriptGetSource(session, type, script));
}

wchar_t* vm_ScriptGetFullText(RuntimeSession* session, ClassHandle type, ScriptIndex script)
{
    return vm_ScriptGetStoredText(session, type, script);
}

bool vm_ScriptSetSource(RuntimeSession* session, ClassHandle type, ScriptIndex script, const wchar_t* text)
{
    const EditTarget target = FindEditTarget(session, type, script);
    Diagnostics ignored;
    const std::wstring source = OrEmpty(text);
    const auto parts = SplitScript(source, ignored);
    // The header in the new text must be of the same kind as the script, so an event can't turn
    // into a function this way. Nothing has been changed up to here.
    if (!target || !parts || parts->prototype.kind != target.prototype.kind)
        return false;
    // An event keeps its declared prototype, whatever the header in the text says.
    if (target.prototype.IsEvent()) {
        target.cls->SetScriptSource(target.prototype, source);
        return true;
    }
    // A changed name or changed parameter types give a function a new key. Going from f(long a) to
    // f(string a) is allowed when this class declared the function and has no other script under
    // the new key.
    if (const std::wstring key = parts->prototype.Key(); !EqualsNoCase(key, target.key)) {
        if (!target.isOwn || target.cls->OwnScript(key))
            return false;
        // The entry under the old key must get the new prototype before the source is stored,
        // since the source is then filed under that prototype.
        target.cls->Declare(target.key, parts->prototype);
    }
    target.cls->SetScriptSource(parts->prototype, source);
    return true;
}

bool vm_ScriptSetFullText(RuntimeSession* session, ClassHandle type, ScriptIndex script, const wchar_t* text)
{
    return vm_ScriptSetSource(session, type, script, text);
}

void vm_ScriptClearSource(RuntimeSession* session, ClassHandle type, ScriptIndex script)
{
    if (const EditTarget target = FindEditTarget(session, type, script))
        target.cls->ClearScriptSource(target.key);
}

bool vm_ScriptDelete(RuntimeSession* session, ClassHandle type, ScriptIndex script)
{
    const EditTarget target = FindEditTarget(session, type, script);
    // A script that is merely inherited is in the table but not among the class's own, and can't
    // be deleted here.
    if (!target || !target.cls->OwnScript(target.key))
        return false;
    target.cls->DeleteScript(target.key);
    return true;
}

ScriptIndex vm_LastCompiledScript(RuntimeSession* session)
{
    return ModelOf(session).lastCompiledScript;
}

ScriptIndex vm_EventDeclare(RuntimeSession* session, ClassHandle type, const EventDeclaration* event)
{
    Class* cls = type.IsSystem() ? nullptr : ModelOf(session).ClassOf(type);
    const auto prototype = PrototypeOf(ModelOf(session), event);
    // The whole table is searched, so a name that an ancestor already uses is refused too.
    if (!cls || !prototype || cls->Scripts().FindEvent(prototype->name) != kNoScript)
        return kNoScript;
    cls->Declare(prototype->Key(), *prototype);
    // The table is asked for again, because the index of the new event is known only after
    // Declare.
    return cls->Scripts().FindEvent(prototype->name);
}

ScriptIndex vm_EventDeclareWithSource(RuntimeSession* session, ClassHandle type, const EventDeclaration* event,
                                      const wchar_t* text)
{
    // The result speaks of the declaration alone. When vm_ScriptSetSource refuses the text, the
    // event stays declared and its index is still returned.
    const ScriptIndex script = vm_EventDeclare(session, type, event);
    vm_ScriptSetSource(session, type, script, text);
    return script;
}

bool vm_EventUpdate(RuntimeSession* session, ClassHandle type, ScriptIndex script, const EventDeclaration* event)
{
    const EditTarget target = FindEditTarget(session, type, script);
    const auto prototype = PrototypeOf(ModelOf(session), event);
    // An empty target has isOwn false, so this covers unknown scripts and system classes too.
    if (!target.isOwn || !target.prototype.IsEvent() || !prototype)
        return false;
    // Finding the event itself under the name is fine, which allows a change of arguments without
    // renaming; another event of that name is not.
    if (const ScriptIndex namesake = target.cls->Scripts().FindEvent(prototype->name);
        namesake != kNoScript && namesake != script)
        return false;
    // Declared under the old key, so that the existing entry changes and no second one is added.
    target.cls->Declare(target.key, *prototype);
    return true;
}

int vm_EventIdCount(RuntimeSession* session)
{
    return static_cast<int>(ModelOf(session).System().EventIds().size());
}

const wchar_t* vm_EventIdName(RuntimeSession* session, EventId id)
{
    // Ids count from 0. One at or past the end gives null, which vm_ClassMapEventId relies on.
    return id < vm_EventIdCount(session) ? ModelOf(session).System().EventIds()[id].name.c_str() : nullptr;
}

EventId vm_EventIdFind(RuntimeSession* session, const wchar_t* name)
{
    return ModelOf(session).System().IndexOfEventId(OrEmpty(name));
}

int vm_EventIdGetArgument(RuntimeSession* session, EventId id, int index, ArgumentInfo* argument)
{
    if (id >= vm_EventIdCount(session))
        return 0;
    const VariableDecls& parameters = ModelOf(session).System().EventIds()[id].parameters;
    // The argument is filled only for an index in range, but the number of parameters is returned
    // either way. A caller can pass a null `argument` to learn the count first.
    if (argument && index >= 0 && index < std::ssize(parameters))
        *argument = DescribeArgument(ModelOf(session), parameters[index]);
    return static_cast<int>(parameters.size());
}

ScriptIndex vm_ClassMapEventId(RuntimeSession* session, ClassHandle type, EventId id)
{
    const wchar_t* name = vm_EventIdName(session, id);
    // An unknown id has no name and so matches no slot, even one without an event id.
    const auto mapped = ScriptsWhere(
        TableOf(session, type), [&](const Slot& slot) { return name && EqualsNoCase(slot.prototype->eventId, name); });
    // ScriptsWhere sorts event entries by name, so the first match need not have the lowest index;
    // the minimum makes the choice independent of names.
    return mapped.empty() ? kNoScript : std::ranges::min(mapped);
}

} // namespace kz
