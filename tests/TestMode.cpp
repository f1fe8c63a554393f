// Linked into every test program: the real file and colour dialogs remember folders and custom
// colours through QSettings, which must not land in the settings of whoever runs the tests.
#include <QStandardPaths>
#include <QtGlobal>

namespace {

void enableTestMode()
{
    QStandardPaths::setTestModeEnabled(true);
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(enableTestMode)
