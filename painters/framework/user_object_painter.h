#pragma once

#include "painters/framework/extra_props.h"
#include "painters/framework/shared_painter.h"

namespace kz {

// Which classes the standard class dialog offers.
namespace standard_class_list {
constexpr UINT Visual = 4294;
constexpr UINT NonVisual = 4291;
} // namespace standard_class_list

// The painter of visual and non-visual user objects, and the base of the application painter.
class CKZWS_UserObjectPainter : public CKZWS_SharedPainter {
public:
    explicit CKZWS_UserObjectPainter(tagThis* owner, PainterKind kind = PainterKind::UserObject);

    HWND Open(int painterCommand, EntryPtr entry) override;

    // The standard class dialog reads the list and writes the range of class names that it offered and the class
    // type to create.
    UINT standardClassList = 0;
    TextId firstClassName = 0;
    TextId lastClassName = 0;
    TypeId classTypeToCreate = kNoType;
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // An application that is saved is opened again as the current one.
    HRESULT KZ_CALL Save(BOOL askName, CommitOutcome* outcome) override;

protected:
    LRESULT OnCommand(CommandId command, HWND control, UINT notification) override;
    TextId QuestionCaption() const override;

    // For what needs the changes saved: offers to save a modified object, and tells whether the caller may go on.
    // The question names the object by its library and name, or by what subject gives.
    bool RequireSave(const std::wstring* subject = nullptr);

    ComPtr<CKZWS_UOExtraProps> m_extraProps; // a subclass may put in its own

private:
    bool RunFileCommand(CommandId command);
    void CreateNewObject();

    CreationMode m_newMode = CreationMode::New; // the kind of object that cmd::NewUserObject makes
};

} // namespace kz
