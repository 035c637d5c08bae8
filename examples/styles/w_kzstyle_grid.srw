$KZExportHeader$w_kzstyle_grid.srw
$KZExportComments$  style: Grid
forward
global type w_kzstyle_grid from window
end type
type rv_grid from ravelin within w_kzstyle_grid
end type
end forward

global type w_kzstyle_grid from window
integer Width = 2400
integer Height = 1500
boolean TitleBar = true
string Title = "Grid"
boolean ControlMenu = true
boolean MinBox = true
boolean MaxBox = true
boolean Resizable = true
rv_grid rv_grid
end type
global w_kzstyle_grid w_kzstyle_grid

on w_kzstyle_grid.create
this.rv_grid=create rv_grid
this.Control[]={this.rv_grid}
end on

on w_kzstyle_grid.destroy
destroy(this.rv_grid)
end on

type rv_grid from ravelin within w_kzstyle_grid
integer X = 0
integer Y = 0
integer Width = 2350
integer Height = 1380
boolean HScrollBar = true
boolean VScrollBar = true
boolean LiveScroll = true
end type
