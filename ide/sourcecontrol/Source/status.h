#pragma once

// The status manager: the open workspace's settings, its provider, and the status of one file, asked of the
// provider's client and translated by the provider's converter. Also the observers told when marks change.

#include "ide/sourcecontrol/Source/context.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kz::scc {

enum FileSourceControlStatus : int32_t {
    kNoStatus = 0,
    kModified = 1,
    kNotCommitted = 3,
    kUnchanged = 4,
    kLockedHere = 14,
    kConflicted = 15,
    kDeleted = 16,
};

namespace setting {
constexpr wchar_t Type[] = L"Type";
constexpr wchar_t Name[] = L"Name";
constexpr wchar_t Password[] = L"Password";
constexpr wchar_t ServerUrl[] = L"ServerURL";
constexpr wchar_t LocalPath[] = L"LocalPath";
constexpr wchar_t Author[] = L"Author";
constexpr wchar_t Email[] = L"email";
constexpr wchar_t LogAllActivity[] = L"LogAllActivity";
constexpr wchar_t LogFilePath[] = L"LogFilePath";
constexpr wchar_t AppendOverwrite[] = L"AppenOverWrite";
constexpr wchar_t Comments[] = L"Comments";
constexpr wchar_t RefreshRate[] = L"RefreshRate";
} // namespace setting

// A stored number: the decimal number that the text begins with, after any blanks; what follows it is ignored, as in
// "30 minutes". Nothing when the text does not begin with a number or the number does not fit 32 bits.
std::optional<int32_t> TextToInt(std::wstring_view text);

// The settings of the open workspace, by name, with a cursor for walking them.
class SourceControlData {
public:
    void SetValue(const std::wstring& key, const std::wstring& value);
    std::wstring GetValue(const std::wstring& key) const;
    void RemoveValue(const std::wstring& key);
    void ClearValues();
    void RewindValues();
    std::wstring NextValueName();
    bool HasMoreValues() const;

private:
    mutable std::mutex m_mutex;
    std::map<std::wstring, std::wstring> m_values;
    std::map<std::wstring, std::wstring>::const_iterator m_cursor = m_values.end();
};

// What the status manager asks of the clients of both providers.
class StatusClient : public Service {
public:
    virtual int GetFileStatus(const std::wstring& path, int32_t& code) = 0;
    // Reserved in both clients: they answer -1.
    virtual int SetFileStatus(const std::wstring&, int32_t) { return -1; }
    virtual int RefreshFileStatus(const std::wstring&, int32_t&) { return -1; }
};

class FileStatusConverter : public Service {
public:
    virtual int32_t ToClientStatus(int32_t status) const = 0;
    virtual int32_t FromClientStatus(int32_t code) const = 0;
};

class GitFileStatusConverter final : public FileStatusConverter {
public:
    int32_t ToClientStatus(int32_t status) const override;
    int32_t FromClientStatus(int32_t code) const override;
};

class SVNFileStatusConverter final : public FileStatusConverter {
public:
    int32_t ToClientStatus(int32_t status) const override;
    int32_t FromClientStatus(int32_t code) const override;
};

class StatusObserver {
public:
    virtual ~StatusObserver() = default;
    virtual int Notify(const wchar_t* first, int second) = 0;
};

class PainterStatusObserver final : public StatusObserver {
public:
    explicit PainterStatusObserver(tagThis* shell) : m_shell(shell) {}
    int Notify(const wchar_t*, int) override { return 0; }

private:
    tagThis* m_shell;
};

// Has the library manager refresh the marks of the system tree.
class TreeviewStatusObserver final : public StatusObserver, public Service {
public:
    explicit TreeviewStatusObserver(void* tree) : m_tree(tree) {}
    int Notify(const wchar_t*, int) override;

private:
    void* m_tree;
};

class FileMonitor final : public Service {
public:
    explicit FileMonitor(tagThis* shell) : m_shell(shell) {}

private:
    tagThis* m_shell;
};

class StatusManager final : public Service {
public:
    StatusManager() = default;
    ~StatusManager() override;

    int SetStatus(const std::wstring& path, int32_t status);
    int32_t GetStatus(const std::wstring& path);
    int RefreshStatus(const std::wstring& path, int32_t& status);

    SourceControlType GetSourceControlType() const;
    void SetSourceControlType(int type);

    SourceControlData& Data() { return m_data; }

    // The observers are borrowed, except the painter observer that the manager is made with.
    void Attach(StatusObserver* observer);
    void Detach(StatusObserver* observer);
    void Notify(const wchar_t* first, int second);
    void Own(std::unique_ptr<StatusObserver> observer);

private:
    StatusClient* Client() const;

    SourceControlData m_data;
    std::mutex m_mutex;
    std::vector<StatusObserver*> m_observers;
    std::vector<std::unique_ptr<StatusObserver>> m_owned;
};

StatusManager* GetStatusManager();
// The tree's observer, called directly with an empty text and 1.
void NotifyTreeview();

} // namespace kz::scc
