#include "libaccess/session.h"
#include "support/encoding.h"
#include "support/text.h"

#include <cstdio>

namespace kz::libaccess {
namespace {

// By KZKELP_RebuildType.
constexpr RebuildMode kModes[] = {RebuildMode::Full, RebuildMode::Incremental, RebuildMode::Migrate, RebuildMode::Full};

// By RebuildStage. An object is named before its library.
constexpr const wchar_t* kProgressTexts[] = {
    L"\tCreating compilation list...\n", L"\tCreating %s(%s)...\n",     L"\tStage1 for %s(%s)...\n",
    L"\tStage2 for %s(%s)...\n",         L"\tRegenerating %s(%s)...\n", L"\tRebuild complete.\n",
};

int PrintProgress(const RebuildStep* step)
{
    if (const auto stage = static_cast<size_t>(step->stage); stage < std::size(kProgressTexts)) {
        fputs(ToAnsi(Format(kProgressTexts[stage], step->entry, step->library)).c_str(), stdout);
        fflush(stdout);
    }
    return 1;
}

Outcome Rebuild(const Session& session, RebuildMode mode, KZKELP_CompileCallback callback, void* userData)
{
    KZ_RETURN_FAILURE(session.RequireApplication());
    const auto digits = reinterpret_cast<INT_PTR>(userData);
    const RebuildProgress progress{{0, 0}, digits % 10 == 1 ? PrintProgress : nullptr};
    intptr_t word = digits;
    cmp_Rebuild(session.Runtime(), mode, &progress, &word);
    const auto outcome = static_cast<RebuildOutcome>(word);
    if (outcome != RebuildOutcome::Clean)
        session.DeliverCompilerMessages(callback, userData);
    cmp_CompileEnd(session.Compiler());
    return outcome == RebuildOutcome::Failed ? failure::CompileFailed(L"Application") : Outcome();
}

} // namespace

KZ_API int WINAPI KZKELP_ApplicationRebuild(KZKELP_Session* session, int type, KZKELP_CompileCallback callback,
                                            void* userData)
{
    if (!session)
        return KZKELP_INVALID_ARGUMENT;
    // The option is asked for before the type and the application are looked at, and holds for the next rebuild.
    if (reinterpret_cast<INT_PTR>(userData) / 10 % 10 == 1)
        cmp_RebuildOptionSet(session->Compiler());
    if (static_cast<size_t>(type) >= std::size(kModes))
        return KZKELP_INVALID_ARGUMENT;
    return session->Finish(Rebuild(*session, kModes[type], callback, userData));
}

} // namespace kz::libaccess
