#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kz {

// Both texts point into the script that was scanned.
struct LocalDeclaration {
    std::wstring_view type;
    std::wstring_view name;
};

using IsTypeName = std::function<bool(std::wstring_view)>;

// The local variables that a script declares, in order. `isType` says whether a word names a type.
std::vector<LocalDeclaration> FindLocalDeclarations(std::wstring_view script, const IsTypeName& isType);

// The same for a script that changes a little between one look and the next: what stands before the first change, up
// to the end of a statement, is not read again.
class LocalDeclarationCache {
public:
    // The texts point into the cache's copy of the script, until the next call.
    std::vector<LocalDeclaration> Find(std::wstring_view script, const IsTypeName& isType);
    // Words may name other types now.
    void Forget();

private:
    struct Span {
        size_t start = 0;
        size_t size = 0;
    };
    struct Declared {
        Span type;
        Span name;
    };
    // Where a statement ends and the scan may start afresh, with the declarations found before it.
    struct Restart {
        size_t position = 0;
        size_t declared = 0;
    };

    void Scan(size_t from, const IsTypeName& isType);

    std::wstring m_script;
    std::vector<Declared> m_declared;
    std::vector<Restart> m_restarts;
};

} // namespace kz
