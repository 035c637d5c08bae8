/*
 * Turns a type id into a new design object. A table pairs type ids with instantiations of one
 * creating template, and CDS_CreateByType finds the row and calls its function. The template evens
 * out the constructors, so that the rows can hold pointers of one type. A further type takes its
 * header and a row in the table; the lookup itself stays as it is. A type without a row is not an
 * error, whereas a failed allocation is.
 */
#include "painters/designobjects/factory.h"

#include "painters/designobjects/date_picker.h"
#include "painters/designobjects/edit_mask.h"
#include "painters/designobjects/graph.h"
#include "painters/designobjects/list_view.h"
#include "painters/designobjects/month_calendar.h"
#include "painters/designobjects/non_visual.h"
#include "painters/designobjects/ole_controls.h"
#include "painters/designobjects/pictures.h"
#include "painters/designobjects/range_controls.h"
#include "painters/designobjects/ravelin_control.h"
#include "painters/designobjects/shapes.h"
#include "painters/designobjects/static_text.h"
#include "painters/designobjects/tab.h"
#include "painters/designobjects/user_object.h"
#include "painters/designobjects/window.h"

namespace kz {
namespace {

// A class that serves two type ids is told which one it stands for.
template <class Object>
CDS_Object* Create(IKZ_ServiceTable* services, [[maybe_unused]] TypeId type)
{
    // The branch not taken is discarded when the template is instantiated, so a class needs just
    // the constructor that is called for it: with the type for classes derived from
    // CDS_RangeControl, without it for the others. An ordinary if would have to compile both
    // calls. The nothrow form gives null when memory runs out, and CDS_CreateByType turns that
    // into a failure.
    if constexpr (std::is_base_of_v<CDS_RangeControl, Object>)
        return new (std::nothrow) Object(services, type);
    else
        return new (std::nothrow) Object(services);
}

// One row of the table: the id to look for and the function that makes its object.
struct DesignClass {
    TypeId type;
    // A plain function pointer is enough and keeps the table constexpr, because the instantiations
    // of Create share this signature and differ only in the class they make.
    CDS_Object* (*create)(IKZ_ServiceTable* services, TypeId type);
};

// The lookup takes the first row that matches, so an id should stand here once; a second row with
// the same id would not be reached. The order of the rows has no other meaning. The progress bar,
// scroll bar and track bar classes stand in two rows, one for the horizontal and one for the
// vertical type, and learn from the type passed to Create which one they are.
constexpr DesignClass kDesignClasses[] = {
    {systype::NonVisualObject, Create<CDS_NonVisual>},
    {systype::UserObject, Create<CDS_UserObject>},
    {systype::Application, Create<CDS_Application>},
    {systype::Transaction, Create<CDS_Transaction>},
    {systype::Window, Create<CDS_Window>},
    {systype::DataStore, Create<CDS_DataStore>},
    {systype::DynamicDescriptionArea, Create<CDS_DynamicDescriptionArea>},
    {systype::DynamicStagingArea, Create<CDS_DynamicStagingArea>},
    {systype::Error, Create<CDS_Error>},
    {systype::Message, Create<CDS_Message>},
    {systype::MailSession, Create<CDS_MailSession>},
    {systype::Pipeline, Create<CDS_PipeLine>},
    {systype::OleObject, Create<CDS_OLEObject>},
    {systype::OleStorage, Create<CDS_OLEStorage>},
    {systype::OleStream, Create<CDS_OLEStream>},
    {systype::OleTxnObject, Create<CDS_OLETxnObject>},
    {systype::Picture, Create<CDS_Picture>},
    {systype::StaticText, Create<CDS_StaticText>},
    {systype::CheckBox, Create<CDS_CheckBox>},
    {systype::CommandButton, Create<CDS_CommandButton>},
    {systype::RavelinObject, Create<CDS_RavelinObject>},
    {systype::Ravelin, Create<CDS_Ravelin>},
    {systype::Graph, Create<CDS_Graph>},
    {systype::DropDownListBox, Create<CDS_DropDownListBox>},
    {systype::DropDownPictureListBox, Create<CDS_DropDownPictureListBox>},
    {systype::GroupBox, Create<CDS_GroupBox>},
    {systype::HProgressBar, Create<CDS_ProgressBar>},
    {systype::VProgressBar, Create<CDS_ProgressBar>},
    {systype::HScrollBar, Create<CDS_ScrollBar>},
    {systype::VScrollBar, Create<CDS_ScrollBar>},
    {systype::HTrackBar, Create<CDS_TrackBar>},
    {systype::VTrackBar, Create<CDS_TrackBar>},
    {systype::Line, Create<CDS_Line>},
    {systype::ListBox, Create<CDS_ListBox>},
    {systype::PictureListBox, Create<CDS_PictureListBox>},
    {systype::ListView, Create<CDS_ListView>},
    {systype::Menu, Create<CDS_Menu>},
    {systype::MultiLineEdit, Create<CDS_MultiLineEdit>},
    {systype::Oval, Create<CDS_Oval>},
    {systype::OleControl, Create<CDS_OLEControl>},
    {systype::OleCustomControl, Create<CDS_OLECustomControl>},
    {systype::RadioButton, Create<CDS_RadioButton>},
    {systype::Rectangle, Create<CDS_Rectangle>},
    {systype::RichTextEdit, Create<CDS_RichTextEdit>},
    {systype::RoundRectangle, Create<CDS_RoundRectangle>},
    {systype::SingleLineEdit, Create<CDS_SingleLineEdit>},
    {systype::StaticHyperLink, Create<CDS_StaticHyperLink>},
    {systype::Tab, Create<CDS_Tab>},
    {systype::TreeView, Create<CDS_TreeView>},
    {systype::EditMask, Create<CDS_EditMask>},
    {systype::PictureButton, Create<CDS_PictureButton>},
    {systype::PictureHyperLink, Create<CDS_PictureHyperLink>},
    {systype::CppObject, Create<CDS_CPP>},
    {systype::Connection, Create<CDS_Connection>},
    {systype::RemoteObject, Create<CDS_RemoteObject>},
    {systype::Profiling, Create<CDS_Profile>},
    {systype::TraceTree, Create<CDS_TraceTree>},
    {systype::TraceFile, Create<CDS_TraceFile>},
    {systype::InternetResult, Create<CDS_InternetResult>},
    {systype::Service, Create<CDS_Service>},
    {systype::ContextKeyword, Create<CDS_ContextKeywork>},
    {systype::Inet, Create<CDS_Internet>},
    {systype::ContextInformation, Create<CDS_ContextInformation>},
    {systype::TransactionServer, Create<CDS_TransactionServer>},
    {systype::ErrorLogging, Create<CDS_ErrorLogging>},
    {systype::Timing, Create<CDS_Timing>},
    {systype::CorbaUnion, Create<CDS_CorbaUnion>},
    {systype::OcelleOrb, Create<CDS_OcelleOrb>},
    {systype::SslServiceProvider, Create<CDS_SslServiceProvider>},
    {systype::SslCallback, Create<CDS_SslCallback>},
    {systype::AdoResultSet, Create<CDS_AdoResultSet>},
    {systype::Throwable, Create<CDS_Throwable>},
    {systype::Exception, Create<CDS_Exception>},
    {systype::CorbaUserException, Create<CDS_Exception>},
    {systype::RuntimeError, Create<CDS_RuntimeError>},
    {systype::MonthCalendar, Create<CDS_MonthCalendar>},
    {systype::Animation, Create<CDS_Animation>},
    {systype::InkEdit, Create<CDS_InkEditControl>},
    {systype::InkPicture, Create<CDS_InkPictureControl>},
    {systype::DatePicker, Create<CDS_DateTimePicker>},
    {systype::SnSync, Create<CDS_SnSync>},
    {systype::FbSync, Create<CDS_FbSync>},
    {systype::HttpClient, Create<CDS_HttpClient>},
    {systype::JsonParser, Create<CDS_JsonParser>},
    {systype::JsonGenerator, Create<CDS_JsonGenerator>},
    {systype::RestClient, Create<CDS_RestClient>},
    {systype::CoderObject, Create<CDS_CoderObject>},
    {systype::CrypterObject, Create<CDS_CrypterObject>},
    {systype::JsonPackage, Create<CDS_JsonPackage>},
    {systype::OAuthClient, Create<CDS_OAuthClient>},
};

} // namespace

// Three outcomes: S_OK with a new object, E_FAIL with a null pointer when the allocation failed,
// and S_OK with the pointer untouched when the type has no row. A caller that wants to tell the
// last case from the first has to set its pointer to null before the call.
HRESULT CDS_CreateByType(DWORD typeId, IKZ_ServiceTable* services, CDS_Object** object)
{
    // The high word is cut off before the search: 0x00030012 is looked up as 0x0012. The last
    // argument makes the search compare the type member of the rows with that id.
    const auto* row = std::ranges::find(kDesignClasses, LOWORD(typeId), &DesignClass::type);
    // The search returns the end of the table when nothing matches, and that must not be
    // dereferenced.
    if (row == std::end(kDesignClasses))
        return S_OK;
    *object = row->create(services, row->type);
    // The row was found, so null can only mean that there was no memory. The caller's pointer has
    // been overwritten with null by then.
    return *object ? S_OK : E_FAIL;
}

} // namespace kz
