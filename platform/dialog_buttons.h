#pragma once
// The OK and Cancel row every modal dialog of the workbench ends with.

#include <functional>

class QBoxLayout;
class QDialog;
class QDialogButtonBox;

// Adds the row to layout. OK closes the dialog only when accepted() agrees
// with what was entered (the dialog's own check shows why not); Cancel and
// Escape reject. The buttons are named "OKBtn" and "CancelBtn".
QDialogButtonBox* AddOkCancelButtons(QDialog* dialog, QBoxLayout* layout,
                                     std::function<bool()> accepted);
