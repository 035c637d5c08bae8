$KZExportHeader$w_kzstyle_freeform.srw
$KZExportComments$  style: Free Form
forward
global type w_kzstyle_freeform from window
end type
type rv_freeform from ravelin within w_kzstyle_freeform
end type
end forward

global type w_kzstyle_freeform from window
integer Width = 2400
integer Height = 1500
boolean TitleBar = true
string Title = "Free Form"
boolean ControlMenu = true
boolean MinBox = true
boolean MaxBox = true
boolean Resizable = true
rv_freeform rv_freeform
end type
global w_kzstyle_freeform w_kzstyle_freeform

on w_kzstyle_freeform.create
this.rv_freeform=create rv_freeform
this.Control[]={this.rv_freeform}
end on

on w_kzstyle_freeform.destroy
destroy(this.rv_freeform)
end on

type rv_freeform from ravelin within w_kzstyle_freeform
integer X = 0
integer Y = 0
integer Width = 2350
integer Height = 1380
boolean HScrollBar = true
boolean VScrollBar = true
boolean LiveScroll = true
end type
