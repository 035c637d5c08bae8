#include "kz/devservices/drag_drop.h"
#include "platform/devservices/mouse_tracking.h"
#include "support/com_object.h"

#include <map>
#include <set>

namespace kz {
namespace {

// Presents an IKZ_DropTarget to OLE.
class OleTargetBridge : public ComObject<IDropTarget> {
public:
    explicit OleTargetBridge(IKZ_DropTarget* target) : m_target(target) {}

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override
    {
        m_data = data;
        return Forward(&IKZ_DropTarget::DragEnter, keys, point, effect);
    }

    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override
    {
        return Forward(&IKZ_DropTarget::DragOver, keys, point, effect);
    }

    HRESULT STDMETHODCALLTYPE DragLeave() override
    {
        DWORD effect = DROPEFFECT_NONE;
        Forward(&IKZ_DropTarget::DragLeave, 0, m_lastPoint, &effect);
        m_data.Reset();
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override
    {
        const ComPtr<IDropTarget> keepAlive(this);
        m_data = data;
        Forward(&IKZ_DropTarget::Drop, keys, point, effect);
        m_data.Reset();
        return S_OK;
    }

private:
    HRESULT Forward(decltype(&IKZ_DropTarget::Drop) operation, DWORD keys, POINTL point, DWORD* effect)
    {
        m_lastPoint = point;
        const DWORD allowed = std::exchange(*effect, DROPEFFECT_NONE);
        (m_target.Get()->*operation)(drag::OleData, m_data.Get(), keys, point.x, point.y, allowed, effect);
        *effect &= allowed;
        return S_OK;
    }

    ComPtr<IKZ_DropTarget> m_target;
    ComPtr<IDataObject> m_data;
    POINTL m_lastPoint{};
};

class DragDropService : public ComObject<IDragDropService> {
public:
    ~DragDropService() override
    {
        while (!m_oleWindows.empty())
            RevokeOleTarget(*m_oleWindows.begin());
    }

    HRESULT KZ_CALL RegisterTarget(HWND window, IKZ_DropTarget* target) override
    {
        if (!window || !target)
            return E_INVALIDARG;
        m_targets[window] = target;
        return S_OK;
    }

    HRESULT KZ_CALL RevokeTarget(HWND window) override { return m_targets.erase(window) ? S_OK : S_FALSE; }

    HRESULT KZ_CALL BeginDrag(DragKind kind, void* data, HCURSOR cursor, DWORD allowed, DWORD* effect) override
    {
        const ComPtr<IDragDropService> keepAlive(this);
        ComPtr<IKZ_DropTarget> target;
        POINT point{};
        DWORD keys = 0, offered = DROPEFFECT_NONE;
        const auto call = [&](decltype(&IKZ_DropTarget::Drop) operation) {
            offered = DROPEFFECT_NONE;
            if (target)
                (target.Get()->*operation)(kind, data, keys, point.x, point.y, allowed, &offered);
        };

        const bool released = TrackMouse(GetActiveWindow(), [&](POINT newPoint, DWORD newKeys) {
            point = newPoint;
            keys = newKeys;
            const ComPtr<IKZ_DropTarget> under = TargetAt(point);
            const bool entered = under.Get() != target.Get();
            if (entered)
                call(&IKZ_DropTarget::DragLeave);
            target = under;
            call(entered ? &IKZ_DropTarget::DragEnter : &IKZ_DropTarget::DragOver);
            SetCursor(offered && cursor ? cursor : LoadCursorW(nullptr, offered ? IDC_HAND : IDC_NO));
        });

        const bool drops = released && offered != DROPEFFECT_NONE;
        call(drops ? &IKZ_DropTarget::Drop : &IKZ_DropTarget::DragLeave);
        if (effect)
            *effect = drops ? offered : DROPEFFECT_NONE;
        return drops ? S_OK : S_FALSE;
    }

    HRESULT KZ_CALL RegisterOleTarget(HWND window, IKZ_DropTarget* target) override
    {
        if (!window || !target)
            return E_INVALIDARG;
        RevokeOleTarget(window);
        KZ_RETURN_IF_FAILED(RegisterDragDrop(window, MakeCom<OleTargetBridge>(target).Get()));
        m_oleWindows.insert(window);
        return S_OK;
    }

    HRESULT KZ_CALL RevokeOleTarget(HWND window) override
    {
        return m_oleWindows.erase(window) ? RevokeDragDrop(window) : S_FALSE;
    }

private:
    ComPtr<IKZ_DropTarget> TargetAt(POINT point) const
    {
        for (HWND window = WindowFromPoint(point); window; window = GetAncestor(window, GA_PARENT)) {
            if (const auto found = m_targets.find(window); found != m_targets.end())
                return found->second;
        }
        return nullptr;
    }

    std::map<HWND, ComPtr<IKZ_DropTarget>> m_targets;
    std::set<HWND> m_oleWindows;
};

} // namespace

HRESULT dev_CreateSelectionChangeService(IDragDropService** service)
{
    *service = MakeCom<DragDropService>().Detach();
    return S_OK;
}

} // namespace kz
