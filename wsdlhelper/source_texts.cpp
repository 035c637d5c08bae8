// The exported sources made from a description: a structure for each complex type, a proxy object for a port.

#include "kz/compiler/keywords.h"
#include "wsdlhelper/description.h"

#include <algorithm>
#include <cwctype>

namespace kz::wsdl {
namespace {

// This is a plain array, so a sum of literals has to contain a std::wstring before or next to it;
// hence the std::wstring(kLine) in some places below.
constexpr wchar_t kLine[] = L"\r\n";

// The schema language's types and the script language's.
const std::map<std::wstring, std::wstring>& BuiltInTypes()
{
    // Keys are matched exactly, with case and without a prefix. The integer names shift by width:
    // `short` becomes `integer`, `int` becomes `long` and `long` becomes `longlong`. A type that
    // is absent here ends up as `any` in ScriptType.
    static const std::map<std::wstring, std::wstring> types = {
        {L"string", L"string"},
        {L"normalizedString", L"string"},
        {L"token", L"string"},
        {L"anyURI", L"string"},
        {L"QName", L"string"},
        {L"language", L"string"},
        {L"NMTOKEN", L"string"},
        {L"ID", L"string"},
        {L"duration", L"string"},
        {L"boolean", L"boolean"},
        {L"byte", L"integer"},
        {L"unsignedByte", L"byte"},
        {L"short", L"integer"},
        {L"unsignedShort", L"unsignedinteger"},
        {L"int", L"long"},
        {L"unsignedInt", L"unsignedlong"},
        {L"long", L"longlong"},
        {L"unsignedLong", L"longlong"},
        {L"integer", L"decimal"},
        {L"positiveInteger", L"decimal"},
        {L"nonNegativeInteger", L"decimal"},
        {L"negativeInteger", L"decimal"},
        {L"nonPositiveInteger", L"decimal"},
        {L"decimal", L"decimal"},
        {L"float", L"real"},
        {L"double", L"double"},
        {L"dateTime", L"datetime"},
        {L"date", L"date"},
        {L"time", L"time"},
        {L"base64Binary", L"blob"},
        {L"hexBinary", L"blob"},
        {L"anyType", L"any"},
    };
    return types;
}

// Names that the language itself takes: its keywords, and the type names and statement words that are no keywords
// but still cannot name a field or a function.
bool IsReserved(const std::wstring& lower)
{
    // Built once, on the first call. The lookup is exact, so the caller must pass the name in
    // lower case.
    static const std::set<std::wstring> words = [] {
        std::set<std::wstring> all(std::begin(quillon::kReservedWords), std::end(quillon::kReservedWords));
        all.insert(std::begin(quillon::kCallAndAccessWords), std::end(quillon::kCallAndAccessWords));
        for (const wchar_t* word : {L"any",          L"blob",
                                    L"boolean",      L"byte",
                                    L"char",         L"character",
                                    L"date",         L"datetime",
                                    L"dec",          L"decimal",
                                    L"double",       L"int",
                                    L"integer",      L"long",
                                    L"longlong",     L"longptr",
                                    L"real",         L"string",
                                    L"time",         L"uint",
                                    L"ulong",        L"unsignedinteger",
                                    L"unsignedlong", L"catch",
                                    L"close",        L"describe",
                                    L"finally",      L"namespace",
                                    L"open",         L"throw",
                                    L"throws",       L"try",
                                    L"update",       L"structure",
                                    L"values",       L"where",
                                    L"set"})
            all.insert(word);
        return all;
    }();
    return words.count(lower) != 0;
}

// Makes a string literal of the script language, whose escape sign is the tilde. The text a"b~
// becomes "a~"b~~". A raw quote would end the literal early, and a raw line break would split it.
std::wstring Quoted(const std::wstring& text)
{
    std::wstring quoted = L"\"";
    for (const wchar_t c : text) {
        switch (c) {
        case L'"': quoted += L"~\""; break;
        case L'~': quoted += L"~~"; break;
        case L'\r': quoted += L"~r"; break;
        case L'\n': quoted += L"~n"; break;
        case L'\t': quoted += L"~t"; break;
        default: quoted += c;
        }
    }
    return quoted + L"\"";
}

// A one-line comment: no line breaks.
std::wstring OneLine(const std::wstring& text)
{
    // Each break or tab becomes one blank and then the ends are trimmed, so "\r\nAdds\ttwo \n"
    // gives "Adds two". With a break left in, the rest of the text would stand in the source as
    // code.
    std::wstring line;
    for (const wchar_t c : text)
        line += (c == L'\r' || c == L'\n' || c == L'\t') ? L' ' : c;
    const size_t first = line.find_first_not_of(L' ');
    // A text of nothing but blanks has no first position, and substr would throw on npos, so it is
    // answered apart.
    return first == std::wstring::npos ? std::wstring() : line.substr(first, line.find_last_not_of(L' ') - first + 1);
}

std::wstring ExportHeader(const std::wstring& file, const std::wstring& comment)
{
    return L"$KZExportHeader$" + file + kLine + L"$KZExportComments$" + OneLine(comment) + kLine;
}

std::wstring Lower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

// `name`, or with the first number from 2 on that makes it one that `taken` does not hold in any case; taken then.
std::wstring Unique(const std::wstring& name, std::set<std::wstring>& taken)
{
    // The number is always added to the original name, not to the last try. With `Item` taken,
    // `item` becomes `item_2`, and a following `ITEM` becomes `ITEM_3`.
    std::wstring unique = name;
    for (int number = 2; !taken.insert(Lower(unique)).second; ++number)
        unique = name + L"_" + std::to_wstring(number);
    return unique;
}

// Resolves schema type names to script types for one description. It keeps a reference, so the
// description must outlive it. Names are given in the order of the complex types, so the separate
// instances made for structures and for a proxy agree on them.
class Types {
public:
    // The script language ignores case, so types whose names differ only there, or only in characters it does not
    // take, get a number after the first.
    explicit Types(const Description& description) : m_description(description)
    {
        std::set<std::wstring> taken;
        for (const ComplexType& type : description.complexTypes) {
            // An array type gets no structure of its own; ScriptType replaces it with its element
            // type. Letting it take a name here would number other types for nothing.
            if (!type.arrayOf.empty())
                continue;
            m_names[type.name] = Unique(ScriptName(type.name), taken);
        }
    }

    std::wstring StructureName(const std::wstring& type) const
    {
        const auto found = m_names.find(type);
        return found == m_names.end() ? ScriptName(type) : found->second;
    }

    // The script type of a schema type, and whether it is an array.
    std::wstring ScriptType(const std::wstring& type, bool* array) const
    {
        // Follows the name step by step until it reaches a structure or no table knows it. If
        // `Numbers` is an array of `int`, the first step sets `array` and goes on with `int`,
        // which ends as `long`. An array of arrays still gives a single array mark.
        std::wstring name = type;
        // The bound ends chains that run in a circle, such as two simple types that name each
        // other.
        for (int depth = 0; depth < 16; ++depth) {
            if (const ComplexType* complex = m_description.FindComplex(name)) {
                if (complex->arrayOf.empty())
                    return StructureName(complex->name);
                *array = true;
                name = complex->arrayOf;
                continue;
            }
            const auto simple = m_description.simpleTypes.find(name);
            // An entry that leads to its own name brings nothing new, so the search moves on to
            // the next table instead of using up the steps.
            if (simple != m_description.simpleTypes.end() && simple->second != name) {
                name = simple->second;
                continue;
            }
            const auto element = m_description.elements.find(name);
            if (element != m_description.elements.end() && element->second != name) {
                name = element->second;
                continue;
            }
            break;
        }
        const auto builtIn = BuiltInTypes().find(name);
        return builtIn == BuiltInTypes().end() ? L"any" : builtIn->second;
    }

private:
    const Description& m_description;
    std::map<std::wstring, std::wstring> m_names;
};

std::wstring Declaration(const Types& types, const Field& field, const std::wstring& separator)
{
    // The array mark can come from the field itself or from its type, and either one adds the
    // brackets. An `int` field `count` with a blank as separator gives `long count`, or `long
    // count[]` when it is an array.
    bool array = field.array;
    const std::wstring type = types.ScriptType(field.type, &array);
    return type + separator + ScriptName(field.name) + (array ? L"[]" : L"");
}

struct Argument {
    std::wstring declaration;
};

// The fields that a message carries: a wrapped document's element stands for its fields.
std::vector<Field> MessageFields(const Description& description, const std::wstring& message)
{
    std::vector<Field> fields;
    // A message that is not known carries no fields, which leaves an operation without arguments
    // or without a result.
    const auto found = description.messages.find(message);
    if (found == description.messages.end())
        return fields;
    for (const Part& part : found->second) {
        if (!part.element.empty()) {
            const ComplexType* wrapper = description.FindComplex(part.element);
            // Unwrapping needs the element to be the only part and its type to be a structure. A
            // message with two parts keeps both as fields of their own.
            if (wrapper && wrapper->arrayOf.empty() && found->second.size() == 1) {
                fields.insert(fields.end(), wrapper->fields.begin(), wrapper->fields.end());
                continue;
            }
            // The element's name stands in as the type here; ScriptType later follows it through
            // the table of elements.
            fields.push_back({part.name, part.element, false});
        } else {
            fields.push_back({part.name, part.type.empty() ? L"anyType" : part.type, false});
        }
    }
    return fields;
}

} // namespace

std::wstring ScriptName(const std::wstring& name)
{
    // Makes a valid script name out of any text. `2nd-item` becomes `2nd_item` and then
    // `n_2nd_item`, `Date` becomes `Date_`, and an empty name becomes `n_`. Different names can
    // end up equal, so callers that need them distinct pass the result through Unique.
    std::wstring made;
    for (const wchar_t c : name)
        made += (std::iswalnum(c) && c < 128) || c == L'_' ? c : L'_';
    if (made.empty() || std::iswdigit(made[0]))
        made.insert(0, L"n_");
    // Compared in lower case because the language ignores case, while the name itself keeps its
    // spelling.
    if (IsReserved(Lower(made)))
        made += L'_';
    return made;
}

// Gives one source for each complex type that is not an array, in the order of the description, so
// the result can be shorter than the list of types.
std::vector<std::wstring> StructureSources(const Description& description)
{
    const Types types(description);
    std::vector<std::wstring> sources;
    for (const ComplexType& type : description.complexTypes) {
        if (!type.arrayOf.empty())
            continue;
        const std::wstring name = types.StructureName(type.name);
        std::wstring text = ExportHeader(name + L".srs", L"The type " + type.name + L" of the web service");
        text += L"global type " + name + L" from structure" + kLine;
        // Field names need to differ only within their own structure, so each type starts with an
        // empty set.
        std::set<std::wstring> seen;
        // The field is copied because its name is replaced. `a-b` and `a.b` both turn into `a_b`,
        // and the second is written as `a_b_2`.
        for (Field field : type.fields) {
            field.name = Unique(ScriptName(field.name), seen);
            text += L"\t" + Declaration(types, field, L"\t\t") + kLine;
        }
        text += L"end type";
        text += kLine;
        sources.push_back(text);
    }
    return sources;
}

// An empty result means that the service or the port does not exist, and the parser's methods rely
// on that. As soon as both are found, the text has at least its header and variables.
std::wstring ProxySource(const Description& description, const std::wstring& serviceName, const std::wstring& portName,
                         const std::wstring& proxyName)
{
    const Service* service = description.FindService(serviceName);
    if (!service)
        return {};
    // Names are compared exactly, with case. The pointer leads into the service's own list, so it
    // is good as long as the description is.
    const Port* port = nullptr;
    for (const Port& candidate : service->ports)
        if (candidate.name == portName)
            port = &candidate;
    if (!port)
        return {};
    // Without a given name, a port `Calc` makes the proxy `n_Calc`. A given name is adjusted to
    // the script's rules too, so the object may be named differently from what was asked.
    const std::wstring name = ScriptName(proxyName.empty() ? L"n_" + port->name : proxyName);
    const Types types(description);

    std::wstring text =
        ExportHeader(name + L".sru", L"Proxy of the port " + port->name + L" of the service " + service->name);
    text += L"forward" + std::wstring(kLine) + L"global type " + name + L" from nonvisualobject" + kLine + L"end type"
            + kLine + L"end forward" + kLine + kLine;
    text += L"global type " + name + L" from nonvisualobject" + kLine + L"end type" + kLine;
    text += L"global " + name + L" " + name + kLine + kLine;
    text += L"type variables" + std::wstring(kLine);
    // These values come straight from the description and may hold quotes or tildes, so each is
    // written through Quoted.
    text += L"public string is_service = " + Quoted(service->name) + kLine;
    text += L"public string is_port = " + Quoted(port->name) + kLine;
    text += L"public string is_endpoint = " + Quoted(port->address) + kLine;
    text += L"public string is_namespace = " + Quoted(description.targetNamespace) + kLine;
    text += L"end variables" + std::wstring(kLine);

    // The operations are reached from the port through its binding to the port type. If either
    // link leads nowhere, the proxy is returned with its variables and no functions.
    const auto binding = description.bindings.find(port->binding);
    if (binding == description.bindings.end())
        return text;
    const auto operations = description.portTypes.find(binding->second.type);
    if (operations == description.portTypes.end())
        return text;
    std::set<std::wstring> seen;
    for (const Operation& operation : operations->second) {
        // Operations that share a name are told apart by number: a second `Get` becomes `Get_2`.
        const std::wstring function = Unique(ScriptName(operation.name), seen);
        std::wstring arguments;
        for (const Field& field : MessageFields(description, operation.input))
            arguments += (arguments.empty() ? L"" : L", ") + Declaration(types, field, L" ");
        const std::vector<Field> results = MessageFields(description, operation.output);
        std::wstring result;
        // Only a single result that is not an array becomes a return value. With none, several or
        // an array, `result` stays empty and the operation is written as a subroutine.
        if (results.size() == 1 && !results[0].array) {
            bool array = false;
            result = types.ScriptType(results[0].type, &array);
            // The field may be no array while its type resolves to one, which is known only after
            // ScriptType has run.
            if (array)
                result.clear();
        }
        text += kLine;
        if (!operation.documentation.empty())
            text += L"// " + OneLine(operation.documentation) + kLine;
        // An operation `Add` with two `int` fields and an `int` result reads `public function long
        // Add (long a, long b);`, and the body starts right behind the semicolon.
        text += L"public " + (result.empty() ? L"subroutine " : L"function " + result + L" ") + function + L" ("
                + arguments + L");";
        // The proxy holds the operation's signature and its endpoint; the call itself is made by the environment
        // that generated it, so running the body alone reports that no transport is there.
        text += std::wstring(L"runtimeerror lre_call") + kLine + L"lre_call = create runtimeerror" + kLine
                + L"lre_call.Text = \"No web service transport for \" + is_endpoint" + kLine + L"throw lre_call"
                + kLine;
        // Must test the same condition as the opening line, so that a function or subroutine is
        // closed by its own kind of end.
        text += result.empty() ? L"end subroutine" : L"end function";
        text += kLine;
    }
    return text;
}

} // namespace kz::wsdl
