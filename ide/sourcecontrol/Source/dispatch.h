#pragma once

// Request dispatchers: the one command that runs synchronously, the deletion of an object's source, goes through
// the dispatcher of the workspace's provider.

#include "ide/sourcecontrol/Source/context.h"

namespace kz::scc {

class RequestHandleDispatcher : public Service {
public:
    virtual int Handle(void* item, void* object, uint32_t command) = 0;
    virtual int GetSourceControlType() const = 0;

protected:
    std::recursive_mutex m_requests;
};

class GeneralRequestHandleDispatcher final : public RequestHandleDispatcher {
public:
    int Handle(void*, void*, uint32_t) override { return 0; }
    int GetSourceControlType() const override { return kNone; }
};

class GitRequestHandleDispatcher final : public RequestHandleDispatcher {
public:
    int Handle(void* item, void* object, uint32_t command) override;
    int GetSourceControlType() const override { return kGit; }
};

class SVNRequestHandleDispatcher final : public RequestHandleDispatcher {
public:
    int Handle(void* item, void* object, uint32_t command) override;
    int GetSourceControlType() const override { return kSubversion; }
};

// Makes the registered dispatcher the one of the workspace's provider.
void EnsureRequestDispatcher();

// The file watcher service: the workspace's object source files are looked at when they are asked about, so a
// watch starts nothing and there is nothing to stop.
class FileWatcher final : public Service {
public:
    int Watch(void*, void*) { return 1; }
    void Stop() {}
};

} // namespace kz::scc
