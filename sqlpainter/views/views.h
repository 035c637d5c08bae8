#pragma once

// The painter's panes: the table workspace with its selection strip (TBL), a clause page each (DLG) and, in the
// hosts, the XML result options (XML). The view service places them as the stored layout says; they talk with the
// painter and with each other over the painter's selection service.

#include "kz/database/xml_options.h"
#include "kz/devservices/properties.h"
#include "kz/devservices/selection.h"
#include "kz/sqlpainter/context.h"
#include "support/winbase/view_base.h"

#include <string>

namespace kz {

// Events of the selection service among the painter and its views.
namespace pdv_event {
constexpr EventCode Start = 0;             // the first content is there: the pages show it
constexpr EventCode CommitEdits = 1;       // pages store what their rows hold
constexpr EventCode ConnectionChanged = 2; // [nonzero with a connection]
constexpr EventCode HasTableView = 3;
constexpr EventCode HasSortPage = 4;
constexpr EventCode HasWherePage = 5;
constexpr EventCode HasHavingPage = 6;
constexpr EventCode HasGroupPage = 7;
constexpr EventCode HasComputePage = 8;
constexpr EventCode HasSyntaxPage = 9;
constexpr EventCode HasXmlView = 10;
constexpr EventCode BringForward = 11; // [the EventCode that asks for the page] its pane comes to the front
} // namespace pdv_event

// What every view of the painter shares: the view protocol of every sheet, and the painter it shows.
class CPDV_View : public ViewBase {
public:
    CPDV_View(IKZ_ServiceTable* services, IVS_ViewPane* pane, const wchar_t* code);

    HRESULT Create(HWND parent) override;

protected:
    tagPDVContext* Painter() const;
};

// The table workspace and, above it, the selection strip. The painter made both; the view holds them while it is
// shown, and gives them back to the painter window when it goes, so that a change of layout keeps the design.
class CPDV_TableView : public CPDV_View {
public:
    CPDV_TableView(IKZ_ServiceTable* services, IVS_ViewPane* pane);

    HRESULT Create(HWND parent) override;
    HRESULT KZ_CALL Commit() override;
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnDestroy() override;
    void Adopt();
    void GiveBack();
    void Layout();

    bool m_changingLayout = false;
};

// One clause page; its state is the page's index.
class CPDV_DialogView : public CPDV_View {
public:
    CPDV_DialogView(IKZ_ServiceTable* services, IVS_ViewPane* pane);

    HRESULT KZ_CALL Refresh() override;
    HRESULT KZ_CALL GetViewState(IKZ_String** state) override;
    HRESULT KZ_CALL SetViewState(IKZ_String* state) override;
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Fits the page to the view.
    virtual void LayoutPage();

private:
    void OnDestroy() override;

    int m_index = -1;
    HWND m_page = nullptr;
};

// How the statement's result is to be delivered as XML, in the hosts: the options that the connection's database
// interface offers, as rows of a property list control, kept as the painter's options text; or a line saying that
// it offers none.
class CPDV_XMLView : public ComExtension<CPDV_View, IKZ_PropertyCallBack> {
public:
    CPDV_XMLView(IKZ_ServiceTable* services, IVS_ViewPane* pane);

    // A layout gives the view no state, so it sets itself up as it is made.
    HRESULT Create(HWND parent) override;
    HRESULT KZ_CALL Commit() override;
    HRESULT KZ_CALL Refresh() override;
    HRESULT KZ_CALL SetViewState(IKZ_String* state) override;
    HRESULT KZ_CALL Notify(EventCode code, void* data, LONG* answer) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    HRESULT KZ_CALL PropertyChanged(IKZ_PropertyItem* item) override;
    HRESULT KZ_CALL PropertyDialog(IKZ_PropertyItem*, BOOL, IKZ_String**) override { return E_NOTIMPL; }
    HRESULT KZ_CALL Reserved5(void*) override { return S_OK; }
    HRESULT KZ_CALL Reserved6(void*) override { return S_OK; }

private:
    void OnDestroy() override;
    void GreyMenuItem(bool grey) const;
    void ReadBackOptions(tagPDVContext* painter);

    HWND m_painterWindow = nullptr;
    ComPtr<IKZ_PropertyControl> m_control;
    ComPtr<IKZ_DBXmlOptions> m_options;
    std::wstring m_refusal; // waits to be shown
};

// Makes the views of the painter whose service table it is given.
class CPDV_ViewFactory : public ComObject<IVS_ViewFactory> {
public:
    explicit CPDV_ViewFactory(IKZ_ServiceTable* services) : m_services(services) {}

    HRESULT KZ_CALL CreateView(IVS_ViewPane* pane, HWND parent, IKZ_String* code, IVS_ViewWindow** view) override;

private:
    IKZ_ServiceTable* m_services; // not held: the painter outlives its view service
};

// The layouts: the registry value a painter's layout is kept under, its default, loading it into the view service at
// start and keeping it at close.
const wchar_t* PDV_LayoutValueName(const tagPDVContext* context);
const wchar_t* PDV_DefaultLayout(const tagPDVContext* context);
void PDV_LoadLayout(IViewService& views, tagPDVContext* context);
void PDV_StoreLayout(IViewService& views, tagPDVContext* context);
// The View menu: a view that is shown greys its item; a closed one may be opened again.
void PDV_UpdateViewMenu(HMENU menu, IViewService* views, tagPDVContext* context);
// Opens the view of a View menu command; false for other commands.
bool PDV_ShowViewCommand(UINT command, IViewService* views, tagPDVContext* context);
// Asks the views over the painter's selection service; 0 when none answers.
LONG PDV_AskViews(tagPDVContext* context, EventCode code, const void* data = nullptr);
// A view of the code is open.
bool PDV_HasView(tagPDVContext* context, const wchar_t* code);

} // namespace kz
