$KZExportHeader$kz_dev_app.sra
$KZExportComments$Runs the dialogs and windows of the environment by name
forward
global type kz_dev_app from application
end type
global transaction sqlca
global error error
global message message
end forward

global type kz_dev_app from application
end type
global kz_dev_app kz_dev_app

type prototypes
function long lib_WizardDialog (string as_name) system library "kzlib170.dll"
end prototypes

public function integer of_dodialog (string as_name);return lib_WizardDialog(as_name)
end function

public function integer of_createwindow (string as_name);return lib_WizardDialog(as_name)
end function

on kz_dev_app.create
appname="kz_dev_app"
message=create message
sqlca=create transaction
error=create error
end on

on kz_dev_app.destroy
destroy(sqlca)
destroy(error)
destroy(message)
end on

event open;
end event
