#include "libaccess/session.h"

using namespace kz::libaccess;

namespace {

KZKELP_Session* OpenSession(bool wide)
{
    auto session = std::make_unique<KZKELP_Session>();
    return session->Open(wide) ? session.release() : nullptr;
}

} // namespace

KZKELP_Session* WINAPI KZKELP_SessionOpen()
{
    return OpenSession(true);
}

KZKELP_Session* WINAPI KZKELP_SessionOpenA()
{
    return OpenSession(false);
}

void WINAPI KZKELP_SessionClose(KZKELP_Session* session)
{
    delete session;
}

void WINAPI KZKELP_SessionGetError(KZKELP_Session* session, KZKELP_Char* buffer, int size)
{
    if (session && buffer && size > 0)
        session->Convertor().OutTo(buffer, size, session->ErrorText());
}

int WINAPI KZKELP_SetDebug(KZKELP_Session* session, BOOL debug)
{
    if (!session)
        return KZKELP_INVALID_ARGUMENT;
    session->SetDebug(debug);
    return KZKELP_OK;
}

int WINAPI KZKELP_ConfigureSession(KZKELP_Session* session, const KZKELP_SessionConfig* config)
{
    if (!session || !config)
        return KZKELP_INVALID_ARGUMENT;
    session->Configure(*config);
    return KZKELP_OK;
}

int WINAPI KZKELP_SessionSetLibraryList(KZKELP_Session* session, const KZKELP_Text* libraries, int count)
{
    if (!session || !AreAllSet(libraries, count))
        return KZKELP_INVALID_ARGUMENT;
    std::vector<std::wstring> paths;
    for (const KZKELP_Text library : std::span(libraries, count))
        paths.push_back(session->Convertor().In(library));
    return session->Finish(session->SetLibraryList(paths));
}

int WINAPI KZKELP_SessionSetCurrentAppl(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text application)
{
    if (!session || !library != !application)
        return KZKELP_INVALID_ARGUMENT;
    const auto text = session->Convertor();
    return session->Finish(library ? session->SetApplication(text.In(library), text.In(application))
                                   : session->SetDefaultApplication());
}

// The exit procedure that callers from 16-bit days look for.
KZ_API int WINAPI WEP(int)
{
    return TRUE;
}
