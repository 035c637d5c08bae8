#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/text.h"

namespace kz::ravelin {

struct Attribute;

// What stands after "name=": a word, a quoted text, or a list in brackets of attributes and values.
struct Value {
    std::wstring text;
    bool quoted = false;
    bool isList = false;
    std::vector<Attribute> list;

    static Value Word(std::wstring word) { return {std::move(word), false, false, {}}; }
    static Value Quoted(std::wstring text) { return {std::move(text), true, false, {}}; }

    bool operator==(const Value&) const;
};

// "name=value", or in a list a value alone (its name empty).
struct Attribute {
    std::wstring name;
    Value value;
    bool operator==(const Attribute&) const = default;
};

// One statement of the source: a kind and its attributes, "column(band=detail id=1 ...)".
struct Element {
    std::wstring kind; // in lower case
    std::vector<Attribute> attributes;

    // The first attribute of the name (case does not count); null when there is none.
    const Attribute* Find(std::wstring_view name) const;
    Attribute* Find(std::wstring_view name);
    // The text of a word or quoted value; empty when there is none.
    std::wstring Text(std::wstring_view name) const;
    int Number(std::wstring_view name, int otherwise = 0) const;
    bool Has(std::wstring_view name) const { return Find(name) != nullptr; }
    bool IsYes(std::wstring_view name) const;
    // Replaces the first of the name, or adds it at the end.
    void Set(std::wstring_view name, Value value);
    bool Remove(std::wstring_view name);
    // Every attribute of the name, for repeated ones such as table(column=...).
    std::vector<const Attribute*> All(std::wstring_view name) const;

    bool operator==(const Element&) const = default;
};

struct Source {
    std::vector<Element> elements;
    bool operator==(const Source&) const = default;
};

struct ParseError {
    size_t offset = 0;
    std::wstring message;
};

// The text of docs/ravelin-objects.md. Nothing, and the first fault, when it is not.
std::optional<Source> ParseSource(std::wstring_view text, ParseError* error = nullptr);
// Statements of a modify text share the grammar of values; this reads one value from the start of a text.
std::optional<Value> ParseValue(std::wstring_view text, size_t* used, ParseError* error = nullptr);

// One element a line, with quotes where a value needs them, so that ParseSource gives the same source back.
std::wstring WriteSource(const Source& source);
std::wstring WriteElement(const Element& element);
std::wstring WriteValue(const Value& value);

} // namespace kz::ravelin
