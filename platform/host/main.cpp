// The program: it starts the shell, runs its loop and ends it.

#include "kz/shell/context.h"
#include "support/text.h"

namespace {

// Takes "-reporting" or "-designer" off the front of the command line.
UINT TakeVariant(std::wstring_view& commandLine)
{
    constexpr UINT kReportingProduct = 0x02;
    constexpr std::pair<std::wstring_view, UINT> kVariants[] = {{L"-reporting", kReportingProduct},
                                                                {L"-designer", kz::mode::Designer}};
    for (const auto& [option, mode] : kVariants) {
        if (kz::EqualsNoCase(commandLine.substr(0, commandLine.find(L' ')), option)) {
            commandLine.remove_prefix(option.size());
            return mode;
        }
    }
    return kz::mode::Standard;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, wchar_t* arguments, int show)
{
    std::wstring_view commandLine = arguments;
    const UINT mode = TakeVariant(commandLine);
    kz::tagThis* context = kz::KZ_SysInit(instance, previous, commandLine.data(), show, mode);
    if (!context)
        return EXIT_FAILURE;
    const int exitCode = kz::KZ_SysMessageLoop(context);
    kz::KZ_SysTerminate(context);
    return exitCode;
}
