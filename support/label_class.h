#pragma once

// The label class's name, as a resource script names it in a dialog's CONTROL line. The shared library registers the
// class for the whole process as it is loaded, so a dialog of any module finds it.
#define KZ_LABEL_CLASS "KZ_Label"
