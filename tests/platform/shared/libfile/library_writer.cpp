// Commits to the library that its argument names until it is killed.

#include "support/encoding.h"
#include "support/library.h"

int main(int, char** arguments)
{
    for (unsigned round = 0;; ++round) {
        const std::string bytes = std::to_string(GetTickCount()) + std::string(30'000, static_cast<char>(round));
        kz::Library library(kz::FromAnsi(arguments[1]), kz::LibMode::Write);
        library.Write(L"a.srw", bytes);
        library.Write(L"a.win", bytes);
        if (library.Commit() != kz::LibStatus::Ok)
            return EXIT_FAILURE;
    }
}
