/*
 * Gives Qt widgets integer window handles and keeps extended styles and layered opacity per
 * window, and class styles per class name, in one registry. handleOf assigns a handle the first
 * time it sees a widget and stores it as a widget property, so later calls return the same handle.
 * Destroyed widgets are dropped from the registry. The window and class calls look the handle up
 * and answer 0 or FALSE for unknown handles or unsupported indexes. Opacity changes are also
 * reported to an optional observer.
 */
#include "Window.h"

#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <utility>

namespace platform {

namespace {

// Dynamic property names: the first holds the widget's handle, the second the class name set by
// setWindowClass.
constexpr const char *kHandleProperty = "quillory.hwnd";
constexpr const char *kClassProperty = "quillory.windowClass";

struct WindowEntry
{
    QPointer<QWidget> widget;
    LayeredState state;
};

struct Registry
{
    QHash<HWND, WindowEntry> windows;
    // Class styles are keyed by class name, so windows that share a class share one style; windows
    // with no class name use kDefaultWindowClass.
    QHash<QString, DWORD> classStyles;
    // Handles look like the system's: nonzero, a multiple of 4, and never reused.
    HWND nextHandle = 0x00010010;
    OpacityObserver opacityObserver;
};

Registry &registry()
{
    static Registry r;
    return r;
}

WindowEntry *entryOf(HWND hwnd)
{
    auto it = registry().windows.find(hwnd);
    if (it == registry().windows.end())
        return nullptr;
    // A widget already deleted leaves a null QPointer; its stale entry is removed here on lookup.
    if (!it->widget) {
        registry().windows.erase(it);
        return nullptr;
    }
    return &it.value();
}

QString classOf(const WindowEntry &entry)
{
    const QVariant name = entry.widget->property(kClassProperty);
    return name.isValid() ? name.toString() : QString::fromLatin1(kDefaultWindowClass);
}

// Headless platforms draw nothing and warn on every opacity change; the byte is still kept.
bool platformShowsOpacity()
{
    // Decided once per process from the platform name.
    static const bool shows = [] {
        const QString name = QGuiApplication::platformName();
        return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
    }();
    return shows;
}

} // namespace

HWND handleOf(QWidget *window)
{
    if (!window)
        return 0;
    const QVariant known = window->property(kHandleProperty);
    // A widget that already has a handle gets the same one back; no second registry entry is made.
    if (known.isValid())
        return known.toInt();
    Registry &r = registry();
    const HWND hwnd = r.nextHandle;
    r.nextHandle += 4;
    r.windows.insert(hwnd, WindowEntry{window, {}});
    window->setProperty(kHandleProperty, hwnd);
    // The connection removes the entry when the widget is destroyed. The handle is not reused,
    // because nextHandle only grows.
    QObject::connect(window, &QObject::destroyed, [hwnd] { registry().windows.remove(hwnd); });
    return hwnd;
}

QWidget *windowOf(HWND hwnd)
{
    WindowEntry *entry = entryOf(hwnd);
    return entry ? entry->widget.data() : nullptr;
}

void setWindowClass(QWidget *window, const QString &className)
{
    window->setProperty(kClassProperty, className);
}

LONG GetWindowLongA(HWND hwnd, int index)
{
    const WindowEntry *entry = entryOf(hwnd);
    if (!entry || index != GWL_EXSTYLE)
        return 0;
    return entry->state.exStyle;
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value)
{
    WindowEntry *entry = entryOf(hwnd);
    if (!entry || index != GWL_EXSTYLE)
        return 0;
    const LONG previous = entry->state.exStyle;
    entry->state.exStyle = value;
    // Pass-through windows let the pointer reach whatever lies below them.
    entry->widget->setAttribute(Qt::WA_TransparentForMouseEvents, (value & WS_EX_TRANSPARENT) != 0);
    return previous;
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags)
{
    Q_UNUSED(key); // colour keys are not used by this program
    WindowEntry *entry = entryOf(hwnd);
    // Fails unless WS_EX_LAYERED was set through SetWindowLongA first. Without LWA_ALPHA, only the
    // flags are stored.
    if (!entry || !(entry->state.exStyle & WS_EX_LAYERED))
        return FALSE;
    entry->state.flags = flags;
    if (flags & LWA_ALPHA) {
        entry->state.alpha = alpha;
        entry->state.alphaSet = true;
        // Alpha 128 gives an opacity of 128 / 255, about 0.5. On headless platforms only the
        // stored byte changes.
        if (platformShowsOpacity())
            entry->widget->setWindowOpacity(alpha / 255.0);
        if (registry().opacityObserver)
            registry().opacityObserver(hwnd, alpha);
    }
    return TRUE;
}

DWORD GetClassLongA(HWND hwnd, int index)
{
    const WindowEntry *entry = entryOf(hwnd);
    if (!entry || index != GCL_STYLE)
        return 0;
    return registry().classStyles.value(classOf(*entry), 0);
}

DWORD SetClassLongA(HWND hwnd, int index, LONG value)
{
    const WindowEntry *entry = entryOf(hwnd);
    if (!entry || index != GCL_STYLE)
        return 0;
    // operator[] creates a zero style for a class not seen before, so the first set on that class
    // returns 0.
    DWORD &style = registry().classStyles[classOf(*entry)];
    const DWORD previous = style;
    style = static_cast<DWORD>(value);
    return previous;
}

LayeredState layeredStateOf(HWND hwnd)
{
    const WindowEntry *entry = entryOf(hwnd);
    return entry ? entry->state : LayeredState{};
}

OpacityObserver setOpacityObserver(OpacityObserver observer)
{
    return std::exchange(registry().opacityObserver, std::move(observer));
}

} // namespace platform
