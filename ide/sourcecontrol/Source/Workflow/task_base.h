#pragma once

// The common part of the command tasks: the worker, and the item and object of the request.

#include "ide/sourcecontrol/Source/Workflow/SourceControlAsyncTask.h"
#include "ide/sourcecontrol/Source/file_tree.h"

#include <string>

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

// A command that offers files to tick: the files that its selection dialog shows, and the comment given with them.
class FileChoiceTask : public CommandTask {
public:
    void Reset() override
    {
        CommandTask::Reset();
        m_data.Reset();
        m_comment.clear();
    }

protected:
    CTaskData m_data;
    std::wstring m_comment;
};

} // namespace kz::scc
