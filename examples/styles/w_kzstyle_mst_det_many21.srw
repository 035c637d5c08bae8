$KZExportHeader$w_kzstyle_mst_det_many21.srw
$KZExportComments$  style: Master/Detail Many-To-One
forward
global type w_kzstyle_mst_det_many21 from window
end type
type rv_master_many21 from ravelin within w_kzstyle_mst_det_many21
end type
type rv_detail_many21 from ravelin within w_kzstyle_mst_det_many21
end type
end forward

global type w_kzstyle_mst_det_many21 from window
integer Width = 2400
integer Height = 1500
boolean TitleBar = true
string Title = "Master/Detail Many-To-One"
boolean ControlMenu = true
boolean MinBox = true
boolean MaxBox = true
boolean Resizable = true
rv_master_many21 rv_master_many21
rv_detail_many21 rv_detail_many21
end type
global w_kzstyle_mst_det_many21 w_kzstyle_mst_det_many21

on w_kzstyle_mst_det_many21.create
this.rv_master_many21=create rv_master_many21
this.rv_detail_many21=create rv_detail_many21
this.Control[]={this.rv_master_many21,&
this.rv_detail_many21}
end on

on w_kzstyle_mst_det_many21.destroy
destroy(this.rv_master_many21)
destroy(this.rv_detail_many21)
end on

type rv_master_many21 from ravelin within w_kzstyle_mst_det_many21
integer X = 0
integer Y = 0
integer Width = 2350
integer Height = 600
boolean HScrollBar = true
boolean VScrollBar = true
boolean LiveScroll = true
end type

type rv_detail_many21 from ravelin within w_kzstyle_mst_det_many21
integer X = 0
integer Y = 620
integer Width = 2350
integer Height = 760
boolean HScrollBar = true
boolean VScrollBar = true
boolean LiveScroll = true
end type
