$KZExportHeader$w_orders.srw
$KZExportComments$Takes orders and adds them up
forward
global type w_orders from window
end type
type st_customer from statictext within w_orders
end type
type sle_customer from singlelineedit within w_orders
end type
type st_quantity from statictext within w_orders
end type
type sle_quantity from singlelineedit within w_orders
end type
type lb_orders from listbox within w_orders
end type
type st_total from statictext within w_orders
end type
type cb_add from commandbutton within w_orders
end type
type cb_close from commandbutton within w_orders
end type
end forward

global type w_orders from window
boolean Center = true
integer Width = 1544
integer Height = 1180
boolean TitleBar = true
string Title = "Orders"
string MenuName = "m_orders"
boolean ControlMenu = true
boolean MinBox = true
st_customer st_customer
sle_customer sle_customer
st_quantity st_quantity
sle_quantity sle_quantity
lb_orders lb_orders
st_total st_total
cb_add cb_add
cb_close cb_close
end type
global w_orders w_orders

type variables
s_order istr_orders[]
end variables

public function decimal wf_price (integer ai_quantity);return ai_quantity * UNIT_PRICE
end function

public subroutine wf_add (string as_customer, integer ai_quantity);s_order lstr_order
decimal{2} ldc_total
long ll_row

lstr_order.customer = as_customer
lstr_order.quantity = ai_quantity
lstr_order.amount = wf_price(ai_quantity)
istr_orders[UpperBound(istr_orders) + 1] = lstr_order
lb_orders.AddItem(f_describe(lstr_order))

for ll_row = 1 to UpperBound(istr_orders)
	ldc_total += istr_orders[ll_row].amount
next
st_total.Text = "Total: " + String(ldc_total)
end subroutine

on w_orders.create
if this.MenuName = "m_orders" then this.MenuID = create m_orders
this.st_customer=create st_customer
this.sle_customer=create sle_customer
this.st_quantity=create st_quantity
this.sle_quantity=create sle_quantity
this.lb_orders=create lb_orders
this.st_total=create st_total
this.cb_add=create cb_add
this.cb_close=create cb_close
this.Control[]={this.st_customer,&
this.sle_customer,&
this.st_quantity,&
this.sle_quantity,&
this.lb_orders,&
this.st_total,&
this.cb_add,&
this.cb_close}
end on

on w_orders.destroy
if IsValid(MenuID) then destroy(MenuID)
destroy(this.st_customer)
destroy(this.sle_customer)
destroy(this.st_quantity)
destroy(this.sle_quantity)
destroy(this.lb_orders)
destroy(this.st_total)
destroy(this.cb_add)
destroy(this.cb_close)
end on

type st_customer from statictext within w_orders
integer X = 48
integer Y = 60
integer Width = 280
integer Height = 72
string Text = "Customer:"
end type

type sle_customer from singlelineedit within w_orders
integer X = 336
integer Y = 48
integer Width = 720
integer Height = 92
integer TabOrder = 10
end type

type st_quantity from statictext within w_orders
integer X = 48
integer Y = 180
integer Width = 280
integer Height = 72
string Text = "Quantity:"
end type

type sle_quantity from singlelineedit within w_orders
integer X = 336
integer Y = 168
integer Width = 240
integer Height = 92
integer TabOrder = 20
string Text = "1"
end type

type lb_orders from listbox within w_orders
integer X = 48
integer Y = 300
integer Width = 1008
integer Height = 520
integer TabOrder = 30
boolean Sorted = false
end type

type st_total from statictext within w_orders
integer X = 48
integer Y = 852
integer Width = 1008
integer Height = 72
string Text = "No orders yet."
end type

type cb_add from commandbutton within w_orders
integer X = 1104
integer Y = 44
integer Width = 360
integer Height = 100
integer TabOrder = 40
string Text = "&Add"
boolean Default = true
end type

event clicked;// Nothing is added until both fields are filled in.
string ls_customer

ls_customer = Trim(sle_customer.Text)
if ls_customer = "" or Integer(sle_quantity.Text) < 1 then
	MessageBox(parent.Title, "Enter a customer and a quantity.")
	return
end if
wf_add(ls_customer, Integer(sle_quantity.Text))
sle_customer.Text = ""
sle_customer.SetFocus()
end event

type cb_close from commandbutton within w_orders
integer X = 1104
integer Y = 164
integer Width = 360
integer Height = 100
integer TabOrder = 50
string Text = "&Close"
end type

event clicked;Close(parent)
end event
