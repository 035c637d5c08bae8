$KZExportHeader$orders.sra
$KZExportComments$A small order book
forward
global type orders from application
end type
global transaction sqlca
global dynamicdescriptionarea sqlda
global dynamicstagingarea sqlsa
global error error
global message message
end forward

global variables
constant decimal UNIT_PRICE = 12.50
end variables

global type orders from application
string DisplayName = "Orders"
end type
global orders orders

on orders.create
appname="orders"
message=create message
sqlca=create transaction
sqlda=create dynamicdescriptionarea
sqlsa=create dynamicstagingarea
error=create error
end on

on orders.destroy
destroy(sqlca)
destroy(sqlda)
destroy(sqlsa)
destroy(error)
destroy(message)
end on

event open;Open(w_orders)
end event
