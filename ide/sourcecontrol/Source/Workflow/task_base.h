#pragma once

// The common part of the command tasks: the worker, and the item and object of the request.

#include "ide/sourcecontrol/Source/Workflow/SourceControlAsyncTask.h"

namespace kz::scc {

class CommandTask : public CSourceControlAsyncTask, public ISourceControlTask {
public:
    CSourceControlAsyncTask& Worker() override { return *this; }
    void Reset() override
    {
        m_item = nullptr;
        m_object = nullptr;
    }

protected:
    void Keep(void* item, void* object)
    {
        m_item = item;
        m_object = object;
    }

    void* m_item = nullptr;
    void* m_object = nullptr;
};

} // namespace kz::scc
