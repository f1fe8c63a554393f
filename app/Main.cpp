#include "Main.h"

#include "frmMain.h"
#include "platform/System.h"

#include <QFile>
#include <QFontDatabase>

namespace {

// Linux desktops lack Tahoma, which every window asks for. A free work-alike may be installed
// with the Windows compatibility fonts; register it when it is there, else the system
// substitutes a sans-serif face. Only the regular face is registered: the package's bold face
// renders no heavier, while Qt emboldens the regular one properly.
void registerTahomaWorkAlike()
{
    const QString path = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (QFile::exists(path))
        QFontDatabase::addApplicationFont(path);
}

} // namespace

bool InitCommonControlClasses()
{
    try {
        platform::INITCOMMONCONTROLSEX init;
        init.dwSize = sizeof(init);
        init.dwICC = platform::ICC_USEREX_CLASSES;
        platform::InitCommonControlsEx(&init); // its own result is not examined
        return true;
    } catch (...) {
        return false;
    }
}

std::unique_ptr<frmMain> Main()
{
    InitCommonControlClasses();
    registerTahomaWorkAlike();
    auto form = std::make_unique<frmMain>();
    form->showCentred();
    return form;
}
