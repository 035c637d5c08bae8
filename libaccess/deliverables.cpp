// Executables and dynamic libraries.

#include "kz/runtime/build.h"
#include "kz/runtime/delivery.h"
#include "kz/shared/library_file.h"
#include "kz/shell/context.h"
#include "libaccess/session.h"
#include "support/file.h"
#include "support/path.h"
#include "support/text.h"

#include <bit>

namespace kz::libaccess {
namespace {

static_assert(offsetof(KZKELP_BuildOptions, ProjectName) == 516 && offsetof(KZKELP_BuildOptions, OutputFile) == 3076);
static_assert(offsetof(KZKELP_BuildOptions, BuildNumber) == 8708 && offsetof(KZKELP_BuildOptions, UiAccess) == 12296);

// They ask for kinds of deployment that another product makes.
constexpr DWORD kUnsupportedFlags = 0x1000 | 0x2000 | 0x8000 | 0x10000 | 0x20000;

enum ExeText {
    Company,
    Product,
    Description,
    Copyright,
    FileVersion,
    FileNumber,
    ProductVersion,
    ProductNumber,
    Manifest
};

// A field of the options need not be terminated.
template <size_t Size>
std::wstring FieldText(const wchar_t (&field)[Size])
{
    return {field, wcsnlen(field, Size)};
}

bool SaysYes(const wchar_t (&field)[256])
{
    return EqualsNoCase(FieldText(field), L"y");
}

bool IsVersionNumber(const std::wstring& text)
{
    const std::vector<std::wstring> parts = Split(text, L',');
    return parts.size() == 4 && std::ranges::all_of(parts, [](const std::wstring& part) {
               return std::to_wstring(static_cast<WORD>(ParseInt(part).value_or(0))) == part;
           });
}

std::wstring ManifestText(const KZKELP_BuildOptions& options)
{
    const std::wstring level = FieldText(options.ExecutionLevel);
    return FieldText(options.ManifestBase)
           + (level == L"1"   ? L";highestAvailable"
              : level == L"2" ? L";requireAdministrator"
                              : L";asInvoker")
           + (SaysYes(options.UiAccess) ? L";true" : L";false");
}

// What to build, from the session's information, the flags, and the options that take precedence over both.
struct BuildPlan {
    BuildPlan(const Session& session, std::wstring outputPath, DWORD flags, bool executable)
        : output(std::move(outputPath)), texts(session.exeInfo)
    {
        const bool machineCode = flags & KZKELP_MACHINE_CODE;
        request.hasBuildOptions = executable && machineCode;
        request.machineCode = machineCode;
        if (machineCode) {
            request.errorContext = (flags & KZKELP_ERROR_CONTEXT) != 0;
            request.traceInformation = (flags & KZKELP_TRACE_INFORMATION) != 0;
            request.optimization = !(flags & KZKELP_OPTIMIZE) ? 2 : flags & KZKELP_OPTIMIZE_SPACE ? 1 : 0;
        }
        if (executable) {
            request.platform =
                !machineCode && (flags & KZKELP_X64) ? build_platform::Wide : build_platform::SameAsRuntime;
            request.openServer = machineCode && (flags & KZKELP_OPEN_SERVER);
            request.visualStyles = (flags & KZKELP_NEW_VISUAL_STYLE) != 0;
        } else {
            request.temporaryOutput = machineCode && (flags & KZKELP_TEMPORARY_OUTPUT);
        }
        for (auto& text : texts) {
            // A dynamic library takes only the texts that say something.
            if (!executable && text && text->empty())
                text.reset();
        }
        for (const ExeText number : {FileNumber, ProductNumber}) {
            if (!IsVersionNumber(texts[number].value_or(L"")))
                texts[number].reset();
        }
    }

    static bool HasProject(const KZKELP_BuildOptions& options)
    {
        return *options.ProjectName || *options.ProjectLibrary || *options.ProjectTarget;
    }

    // The options' own fields; the information texts are an executable's only.
    void ApplyFields(const KZKELP_BuildOptions& options)
    {
        request.machineCode = SaysYes(options.MachineCode);
        request.errorContext = SaysYes(options.ErrorContext);
        request.traceInformation = SaysYes(options.TraceInformation);
        request.platform = FieldText(options.Platform) == L"64" ? build_platform::X64 : build_platform::SameAsRuntime;
        if (const std::wstring level = FieldText(options.Optimization); level == L"0" || level == L"1" || level == L"2")
            request.optimization = level[0] - L'0';
        output = FieldText(options.OutputFile);
        request.visualStyles = !SaysYes(options.ClassicStyle);
        if (options.BuildNumber)
            request.buildNumber = options.BuildNumber;
    }

    void Apply(const KZKELP_BuildOptions& options)
    {
        if (!HasProject(options)) {
            if (options.BuildNumber)
                request.buildNumber = options.BuildNumber;
            return;
        }
        request.hasBuildOptions = 1;
        request.machineCode = 0;
        ApplyFields(options);
        texts[Company] = FieldText(options.CompanyName);
        texts[Product] = FieldText(options.ProductName);
        texts[Description] = FieldText(options.Description);
        texts[Copyright] = FieldText(options.Copyright);
        texts[ProductVersion] = FieldText(options.ProductVersion);
        if (*options.ManifestBase)
            texts[Manifest] = ManifestText(options);
    }

    const wchar_t* Text(ExeText which) const { return texts[which] ? texts[which]->c_str() : nullptr; }

    const KZKELP_BuildRequest* Request(const wchar_t* source, const KZKELP_LibraryRecord* libraries)
    {
        request.output = output.c_str();
        request.source = source;
        request.libraries = libraries;
        request.company = Text(Company);
        request.description = Text(Description);
        request.copyright = Text(Copyright);
        request.product = Text(Product);
        request.productVersion = Text(ProductVersion);
        request.productNumber = Text(ProductNumber);
        request.fileVersion = Text(FileVersion);
        request.fileNumber = Text(FileNumber);
        return &request;
    }

    std::wstring output;
    ExeTexts texts;
    KZKELP_BuildRequest request{};
};

// Nothing is deleted here: the build replaces the old file only when it has the new one.
Outcome CheckOverwrite(int mode, const std::wstring& output, const std::wstring& blamed)
{
    if (!FileExists(output))
        return {};
    if (mode == KZKELP_OVERWRITE_NEVER)
        return failure::Exists(blamed);
    if (mode == KZKELP_OVERWRITE_ALWAYS)
        MakeWritable(output);
    return IsFileReadOnly(output) ? failure::IoError(blamed) : Outcome();
}

struct ExecutableOrder {
    std::wstring path;
    std::wstring icon;
    std::wstring resourceFile;
    std::span<const int> dynamicFlags;
    DWORD flags;
    const KZKELP_BuildOptions* options;
};

Outcome CreateExecutable(const Session& session, const ExecutableOrder& order)
{
    KZ_RETURN_FAILURE(session.RequireApplication());
    KZ_RETURN_FAILURE(session.RequireLibraryList());
    const std::vector<std::wstring> paths = session.LibraryList();
    if (paths.size() != order.dynamicFlags.size())
        return failure::FlagCount();
    if (order.flags & kUnsupportedFlags)
        return failure::UnsupportedOption();

    BuildPlan plan(session, order.path, order.flags, true);
    if (order.options)
        plan.Apply(*order.options);
    if (session.Config().OverwriteMode != KZKELP_OVERWRITE_DEFAULT)
        KZ_RETURN_FAILURE(CheckOverwrite(session.Config().OverwriteMode, plan.output, plan.output));

    std::vector<KZKELP_LibraryRecord> libraries;
    for (size_t i = 0; i < paths.size(); ++i)
        libraries.push_back({order.dynamicFlags[i] != 0 ? 1u : 0u, paths[i].c_str(), {}});
    const wchar_t* icon = order.icon.empty() ? nullptr : order.icon.c_str();
    const bool built = vm_ExecutableCreate(session.Runtime(), plan.Request(icon, libraries.data()),
                                           order.resourceFile.c_str(), plan.Text(Manifest));
    return built ? Outcome() : failure::LinkFailed();
}

Outcome CreateDynamicLibrary(Session& session, const std::wstring& library, const std::wstring& resourceFile,
                             DWORD flags, const KZKELP_BuildOptions* options)
{
    const std::wstring path = LongPath(library);
    const wchar_t* extension = !(flags & KZKELP_MACHINE_CODE)    ? L".kzd"
                               : flags & KZKELP_TEMPORARY_OUTPUT ? L".tmp"
                                                                 : L".dll";
    BuildPlan plan(session, WithExtension(path, extension), flags, false);
    KZ_RETURN_FAILURE(CheckOverwrite(session.Config().OverwriteMode, plan.output, library));
    const std::wstring output = plan.output;

    // Options that ask for machine code make the library's machine-code file of that name.
    if (options && SaysYes(options->MachineCode)) {
        plan.ApplyFields(*options);
        plan.output = output.substr(0, output.size() - 3) + L"dll";
    }
    plan.request.context = session.ShellContext(false);
    // The listed files go into the library once it is built.
    const bool built = vm_DynamicLibraryCreate(session.Runtime(), plan.Request(path.c_str(), nullptr))
                       && shr_ExeAddResources(plan.request.context, 0, output.c_str(), resourceFile.c_str()) == 0;
    vm_BuildEnd(session.Runtime());
    return built ? Outcome() : failure::DynamicLibraryFailed();
}

void DeliverLinkErrors(const Session& session, KZKELP_BuildCallback callback, void* userData)
{
    int count = 0;
    const wchar_t* const* errors = vm_GetLinkErrors(session.Runtime(), &count);
    auto convertor = session.Convertor();
    for (const wchar_t* error : std::span(errors, errors ? count : 0)) {
        const KZKELP_BuildMessage message{convertor.Out(error)};
        callback(&message, userData);
    }
}

} // namespace

KZ_API int WINAPI KZKELP_SetExeInfo(KZKELP_Session* session, const KZKELP_ExeInfo* info)
{
    if (!session || !info)
        return KZKELP_INVALID_ARGUMENT;
    const auto texts = std::bit_cast<std::array<KZKELP_Text, std::tuple_size_v<ExeTexts>>>(*info);
    std::ranges::transform(texts, session->exeInfo.begin(),
                           [session](KZKELP_Text text) { return session->Convertor().InOptional(text); });
    return KZKELP_OK;
}

KZ_API int WINAPI KZKELP_ExecutableCreate(KZKELP_Session* session, KZKELP_Text executable, KZKELP_Text icon,
                                          KZKELP_Text resourceFile, KZKELP_BuildCallback callback, void* userData,
                                          const int* dynamicFlags, int flagCount, DWORD flags,
                                          const KZKELP_BuildOptions* options)
{
    if (!session || !executable || !icon || !dynamicFlags)
        return KZKELP_INVALID_ARGUMENT;
    const auto text = session->Convertor();
    const Outcome outcome =
        CreateExecutable(*session, {text.In(executable), text.In(icon), std::wstring(Trim(text.In(resourceFile))),
                                    std::span(dynamicFlags, std::max(flagCount, 0)), flags, options});
    if (outcome.code == KZKELP_LINK_FAILED && callback)
        DeliverLinkErrors(*session, callback, userData);
    vm_BuildEnd(session->Runtime());
    return session->Finish(outcome);
}

KZ_API int WINAPI KZKELP_DynamicLibraryCreate(KZKELP_Session* session, KZKELP_Text library, KZKELP_Text resourceFile,
                                              DWORD flags, const KZKELP_BuildOptions* options)
{
    if (!session || !library)
        return KZKELP_INVALID_ARGUMENT;
    const auto text = session->Convertor();
    const std::wstring resources(Trim(text.In(resourceFile)));
    return session->Finish(CreateDynamicLibrary(*session, text.In(library), resources, flags, options));
}

} // namespace kz::libaccess
