// The control record: what the window host needs to know to show a control, a drawing object or a window. The host
// fills it from an instance; design objects keep it and change it as the properties change.
#pragma once

#include "kz/runtime/control_values.h"
#include "kz/runtime/system_types.h"
#include "kz/runtime/types.h"
#include "kz/runtime/units.h"
#include "kz/shared/borders.h"

namespace kz {

constexpr void SetBits(DWORD& word, DWORD bits, bool on)
{
    word = on ? word | bits : word & ~bits;
}

struct ControlResources;
struct OleContainer;

// The part of a record that depends on the control's kind; the blocks are in control_blocks.h.
class ControlBlock : public ProcessAllocated {
public:
    virtual ControlBlock* Clone() const = 0;
    virtual void Destroy() = 0;
    virtual bool Equals(const ControlBlock& other) const = 0;
    // The settings that the block holds, as the struct that belongs to the kind.
    virtual void* Settings() = 0;

protected:
    ~ControlBlock() = default;
};

// Owns a block; copying it copies the block.
class ControlBlockPtr {
public:
    ControlBlockPtr() = default;
    explicit ControlBlockPtr(ControlBlock* block) : m_block(block) {}
    ControlBlockPtr(const ControlBlockPtr& other) : m_block(other.m_block ? other.m_block->Clone() : nullptr) {}
    ControlBlockPtr& operator=(ControlBlockPtr other) noexcept
    {
        std::swap(m_block, other.m_block);
        return *this;
    }
    ~ControlBlockPtr()
    {
        if (m_block)
            m_block->Destroy();
    }

    void* Settings() const { return m_block ? m_block->Settings() : nullptr; }
    bool operator==(const ControlBlockPtr& other) const
    {
        return m_block && other.m_block ? m_block->Equals(*other.m_block) : m_block == other.m_block;
    }

private:
    ControlBlock* m_block = nullptr;
};

// The values of a record. A copy is a snapshot to compare with: it shares nothing with the record.
struct ControlSettings : ProcessAllocated {
    TypeId kind = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    // Pixels in the parent's client area. A line keeps its end point in width and height.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int borderStyle = border::None;
    int tabOrder = 0;
    int accelerator = 0;
    bool dragAuto = false;
    bool bringToTop = false;
    RuntimeColor backColor = color::ButtonFace;
    RuntimeColor textColor = color::WindowText;
    ControlText tag;
    ControlText text;
    ControlText pointer;
    ControlText dragIcon;
    LOGFONTW font{};      // lfHeight is the size in points, negated
    int transparency = 0; // percent
    int gridRow = 0;      // the control's cell, from 1, in a container that has gridRows and gridColumns
    int gridColumn = 0;
    int gridRows = 0;
    int gridColumns = 0;
    ControlBlockPtr block;

    // The caller knows from `kind` which block there is.
    template <class T>
    T& Block()
    {
        return *static_cast<T*>(block.Settings());
    }
    template <class T>
    const T& Block() const
    {
        return *static_cast<const T*>(block.Settings());
    }
};

// Made with new; call vm_ControlDestroy before deleting one. It keeps its address when its window is rebuilt.
struct ControlRecord : ControlSettings {
    ControlRecord() = default;
    ControlRecord(const ControlRecord&) = delete;
    ControlRecord& operator=(const ControlRecord&) = delete;
    ~ControlRecord()
    {
        Unlink();
        while (firstChild)
            firstChild->Unlink();
    }

    RuntimeObject* instance = nullptr; // not owned
    HWND window = nullptr;
    HBRUSH backBrush = nullptr;    // not owned; lent by a container to be used in place of backColor
    SIZE pictureSize{};            // of the picture or animation shown; 0 by 0 when none is loaded
    int pageIndex = 0;             // a tab page's place among its tab's items
    OleContainer* ole = nullptr;   // of an OLE control that has had a window
    ControlResources* resources{}; // the host's own
    bool noSubclass = false;
    bool frameAdjusted = false; // a window's width and height include its frame
    bool redrawWithoutChildren = false;

    // The records of a container's controls. The links own nothing.
    ControlRecord* parent = nullptr;
    ControlRecord* firstChild = nullptr;
    ControlRecord* nextSibling = nullptr;

    bool HasPicture() const { return pictureSize.cx > 0; }

    void Unlink()
    {
        if (!parent)
            return;
        ControlRecord** link = &parent->firstChild;
        while (*link != this)
            link = &(*link)->nextSibling;
        *link = nextSibling;
        parent = nextSibling = nullptr;
    }
};

} // namespace kz
