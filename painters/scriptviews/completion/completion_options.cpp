/*
 * Moves the AutoScript settings between the profile and a CompletionOptions value; Write goes
 * through Read once more to see whether the delay needs storing.
 */
#include "painters/scriptviews/completion/completion_options.h"

#include "kz/shell/util.h"

namespace kz {
namespace {

constexpr wchar_t kWindowSection[] = L"Window";
constexpr wchar_t kAutoScriptKey[] = L"AutoScript";
constexpr wchar_t kTypeKey[] = L"AutoScriptType";
constexpr wchar_t kShowReturnKey[] = L"AutoScriptShowReturn";
constexpr wchar_t kPopupKey[] = L"AutoPopup";
constexpr wchar_t kTemplatesKey[] = L"StatementTemplates";
constexpr wchar_t kDelayKey[] = L"AutoScriptDelay";

} // namespace

CompletionOptions CompletionOptions::Read(const CompletionOptions& standard)
{
    // LOWORD keeps the low 16 bits, which hold the auto_script flags up to On at 0x8000; a stored
    // -1 reads as 65535. The three yes-or-no settings ignore the given standard and are off when
    // nothing is stored.
    return {LOWORD(KZ_UtilGetProfInt(nullptr, kWindowSection, kAutoScriptKey, standard.autoScript)),
            KZ_UtilGetProfInt(nullptr, kWindowSection, kTypeKey, standard.autoScriptType),
            KZ_UtilGetProfInt(nullptr, kWindowSection, kShowReturnKey, 0) != 0,
            SettingInt(kPopupKey, 0) != 0,
            SettingInt(kTemplatesKey, 0) != 0,
            SettingInt(kDelayKey, standard.delay)};
}

void CompletionOptions::Write(tagThis* context) const
{
    KZ_UtilPutProfStr(context, kWindowSection, kAutoScriptKey, std::to_wstring(autoScript).c_str());
    KZ_UtilPutProfStr(context, kWindowSection, kTypeKey, std::to_wstring(autoScriptType).c_str());
    KZ_UtilPutProfStr(context, kWindowSection, kShowReturnKey, showReturnTypes ? L"1" : L"0");
    PutSettingInt(context, kPopupKey, automaticPopup);
    PutSettingInt(context, kTemplatesKey, statementTemplates);
    // With nothing stored Read gives 1000, so an untouched delay of 1000 adds no entry to the
    // profile.
    if (delay != Read().delay)
        PutSettingInt(context, kDelayKey, delay);
}

bool PastesLowercase()
{
    return SettingInt(L"PasteLowercase", 1) != 0;
}

} // namespace kz
