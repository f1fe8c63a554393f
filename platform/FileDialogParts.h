#pragma once

// QFileDialog has no public way to take a control of the caller's, nor to say which entry of its
// file type list is chosen when two entries read alike (it matches filters by their visible
// text). Both are reached here, and only here, through the structure of Qt's own widget-based
// dialog. The common dialog tests check that structure, so that a Qt update which changes it
// fails there instead of quietly losing the read-only box or the filter's position.

class QComboBox;
class QFileDialog;
class QWidget;

namespace platform::filedialogparts {

// The dialog's file type list, or null (with a warning) if Qt no longer has it.
QComboBox *fileTypeList(const QFileDialog &dialog);

// Puts the widget on a row of its own below the dialog's controls. False (with a warning) if the
// dialog's layout is no longer the grid that allows it; the widget is then left as it was.
bool addRowBelow(QFileDialog &dialog, QWidget *widget);

} // namespace platform::filedialogparts
