#pragma once

// The pages that a database driver describes for its profiles, built from its ProfileControlInfo.

#include "kz/database/profile_pages.h"
#include "platform/dts/profile_store.h"

#include <prsht.h>

#include <memory>
#include <vector>

namespace kz {
struct tagThis;
}

namespace kz::dts {

class DriverPage;

class DriverPages {
public:
    DriverPages(tagThis* context, const Profile& profile);
    ~DriverPages();
    DriverPages(const DriverPages&) = delete;
    DriverPages& operator=(const DriverPages&) = delete;

    // None when the profile's driver describes no pages.
    void AddPages(std::vector<PROPSHEETPAGEW>& pages);
    // The pages of another interface's driver, in place of those the sheet shows, for the profile as it now stands.
    void SwitchInterface(HWND sheet, const Profile& profile);
    // What the pages changed, after the sheet was confirmed.
    void Apply(Profile& profile) const;

private:
    void LoadDriver(const std::wstring& dbms);
    void FreeDriver();
    std::vector<PROPSHEETPAGEW> DescribePages();

    tagThis* m_context;
    std::wstring m_dbms;
    HMODULE m_driver = nullptr;
    db::ProfileControlInfoProc m_info = nullptr;
    db::ProfileSetupRecord m_setup{};
    db::ProfileSetupRecord* m_setupPointer = &m_setup;
    Profile m_profileCopy;
    std::vector<std::unique_ptr<DriverPage>> m_pages;
};

} // namespace kz::dts
