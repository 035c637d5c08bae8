$KZExportHeader$w_rush_orders.srw
$KZExportComments$The order window with a surcharge
forward
global type w_rush_orders from w_orders
end type
type cbx_overnight from checkbox within w_rush_orders
end type
end forward

global type w_rush_orders from w_orders
string Title = "Rush Orders"
cbx_overnight cbx_overnight
end type
global w_rush_orders w_rush_orders

public function decimal wf_price (integer ai_quantity);decimal ldc_surcharge = 5

if cbx_overnight.Checked then ldc_surcharge = 20
return super::wf_price(ai_quantity) + ldc_surcharge
end function

on w_rush_orders.create
int iCurrent
call super::create
this.cbx_overnight=create cbx_overnight
iCurrent=UpperBound(this.Control)
this.Control[iCurrent+1]=this.cbx_overnight
end on

on w_rush_orders.destroy
call super::destroy
destroy(this.cbx_overnight)
end on

type cb_add from w_orders`cb_add within w_rush_orders
string Text = "&Rush"
end type

event cb_add::clicked;call super::clicked;cbx_overnight.Checked = false
end event

type cbx_overnight from checkbox within w_rush_orders
integer X = 640
integer Y = 176
integer Width = 416
integer Height = 80
integer TabOrder = 25
string Text = "&Overnight"
end type
