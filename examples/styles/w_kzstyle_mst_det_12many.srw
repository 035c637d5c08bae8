$KZExportHeader$w_kzstyle_mst_det_12many.srw
$KZExportComments$  style: Master/Detail One-To-Many
forward
global type w_kzstyle_mst_det_12many from window
end type
type rv_master_12many from ravelin within w_kzstyle_mst_det_12many
end type
type rv_detail_12many from ravelin within w_kzstyle_mst_det_12many
end type
end forward

global type w_kzstyle_mst_det_12many from window
integer Width = 2400
integer Height = 1500
boolean TitleBar = true
string Title = "Master/Detail One-To-Many"
boolean ControlMenu = true
boolean MinBox = true
boolean MaxBox = true
boolean Resizable = true
rv_master_12many rv_master_12many
rv_detail_12many rv_detail_12many
end type
global w_kzstyle_mst_det_12many w_kzstyle_mst_det_12many

on w_kzstyle_mst_det_12many.create
this.rv_master_12many=create rv_master_12many
this.rv_detail_12many=create rv_detail_12many
this.Control[]={this.rv_master_12many,&
this.rv_detail_12many}
end on

on w_kzstyle_mst_det_12many.destroy
destroy(this.rv_master_12many)
destroy(this.rv_detail_12many)
end on

type rv_master_12many from ravelin within w_kzstyle_mst_det_12many
integer X = 0
integer Y = 0
integer Width = 2350
integer Height = 600
boolean HScrollBar = true
boolean VScrollBar = true
boolean LiveScroll = true
end type

type rv_detail_12many from ravelin within w_kzstyle_mst_det_12many
integer X = 0
integer Y = 620
integer Width = 2350
integer Height = 760
boolean HScrollBar = true
boolean VScrollBar = true
boolean LiveScroll = true
end type
