#pragma once

// What the two client libraries share of a context. Only they include it.

#include "kz/clientlib/client_library.h"

#include <string>

namespace kz::cl {

struct Locale {
    std::wstring charset = L"iso_1"; // "utf8", or the process's ANSI code page
    std::wstring language = L"us_english";
};

struct Context {
    int32_t version = kVersion;
    bool initialised = false;    // ct_init was called
    void* environment = nullptr; // the ODBC environment, made by ct_init
    ClientHandler client = nullptr;
    ServerHandler server = nullptr;
    Locale locale;
    int32_t textLimit = 32768;
    void* userData = nullptr;
    int32_t connections = 0; // ct_exit refuses while any is open, unless forced
};

inline bool IsUtf8(const Locale& locale)
{
    // Asked for every fetched row: any other length is no UTF-8 without comparing a character.
    const std::wstring& name = locale.charset;
    return name.size() == 4 && (name == L"utf8" || name == L"UTF8");
}

} // namespace kz::cl
