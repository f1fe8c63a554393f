/*
 * Reaches into Qt's widget-based file dialog through its internal structure: finds the file type
 * list by its object name, and appends a caller's widget to the dialog's grid layout.
 */
#include "FileDialogParts.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>

namespace platform::filedialogparts {

QComboBox *fileTypeList(const QFileDialog &dialog)
{
    auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    if (!types)
        qWarning("QFileDialog has no file type list named fileTypeCombo");
    return types;
}

bool addRowBelow(QFileDialog &dialog, QWidget *widget)
{
    auto *grid = qobject_cast<QGridLayout *>(dialog.layout());
    if (!grid) {
        qWarning("QFileDialog's layout is not a grid; a control could not be added");
        return false;
    }
    // The widget goes on a new row after the last one and spans every column.
    grid->addWidget(widget, grid->rowCount(), 0, 1, grid->columnCount());
    return true;
}

} // namespace platform::filedialogparts
