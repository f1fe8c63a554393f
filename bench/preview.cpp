// The Preview's costs: the markup check of a large scrap, a full update of a small one, and
// typing into a large scrap with the Preview open against typing without it.
//
//     bench_preview [rounds]      (default 15)
//
// With the Preview open a keystroke only schedules the update, which follows once typing
// pauses; that update (reading the whole scrap, checking it and rendering its start) is timed
// on its own.

#include "BenchSupport.h"
#include "app/frmMain.h"
#include "dialogs/ToolWindows.h"
#include "dialogs/frmPreview.h"
#include "editing/ScrapBox.h"
#include "preview/MarkupModel.h"

#include <QApplication>
#include <QTest>
#include <QTextCursor>
#include <memory>

namespace {

using namespace bench;

// One pass of pending events only; deferred deletes are left alone.
void settle()
{
    QCoreApplication::processEvents();
}

// Gives null if the window never becomes active. The scrap is put in after showing, and one settle
// lets the window react to the new text before any timing starts.
std::unique_ptr<frmMain> mainWindowWith(const QString &scrap)
{
    auto window = std::make_unique<frmMain>();
    window->showCentred();
    QApplication::setActiveWindow(window.get());
    if (!QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    window->scrap().replaceWholeText(scrap);
    settle();
    return window;
}

// Null when the tool windows report no Preview or it is not a frmPreview, which main treats as a
// failure.
frmPreview *openPreview(frmMain &window)
{
    window.toolWindows().openPreview();
    settle();
    return qobject_cast<frmPreview *>(window.toolWindows().preview());
}

// With `first`, the window is made active and the cursor moved to the middle of the document
// before timing starts, so the move and its repaint are not counted. Only the key press and one
// event pass are timed. For 16 MiB the cursor lands near character 8 Mi, away from both ends of
// the scrap.
double typeOne(frmMain &window, bool first)
{
    ScrapBox *box = window.txtScrap;
    if (first) {
        QApplication::setActiveWindow(&window);
        QTextCursor cursor(box->document());
        cursor.setPosition(box->document()->characterCount() / 2);
        box->setTextCursor(cursor);
        settle();
    }
    return timeMs([&] {
        QTest::keyClick(box, 'a');
        settle();
    });
}

} // namespace

int main(int argc, char *argv[])
{
    prepareHeadlessRun();
    QApplication app(argc, argv);
    // At least 3 rounds, so each median rests on several figures; an unreadable argument gives 0
    // and so 3.
    const int rounds = argc > 1 ? std::max(3, QByteArray(argv[1]).toInt()) : 15;

    const QString large = QString::fromUtf8(sampleScrap(16 * MiB));
    const QString small = QString::fromUtf8(sampleScrap(1 * KiB));

    std::vector<double> check;
    // The check runs on the bare string with no window, so this figure holds none of the editor's
    // or the Preview's own work.
    for (int round = 0; round < rounds; ++round)
        check.push_back(timeMs([&] { preview::analyse(large); }));

    std::unique_ptr<frmMain> smallWindow = mainWindowWith(small);
    std::unique_ptr<frmMain> plainWindow = mainWindowWith(large);
    // Two windows with the same large scrap differ only in that this one gets a Preview, so their
    // typing times compare directly.
    std::unique_ptr<frmMain> previewWindow = mainWindowWith(large);
    if (!smallWindow || !plainWindow || !previewWindow) {
        std::fprintf(stderr, "bench_preview: a main window did not become active\n");
        return 1;
    }
    frmPreview *smallPreview = openPreview(*smallWindow);
    frmPreview *largePreview = openPreview(*previewWindow);
    if (!smallPreview || !largePreview) {
        std::fprintf(stderr, "bench_preview: the Preview did not open\n");
        return 1;
    }

    std::vector<double> smallUpdate, typingPlain, typingPreview, largeUpdate;
    for (int round = 0; round < rounds; ++round) {
        settle(); // what the other windows left to do is not the update's
        smallUpdate.push_back(timeMs([&] {
            smallPreview->updateNow();
            settle();
        }));
        // Side by side, each round in turn first; a few keys each, as typing comes.
        for (int k = 0; k < 2; ++k) {
            // Which window types first alternates by round: round 0 starts with the plain window,
            // round 1 with the Preview window, and so on.
            const bool plain = (k + round) % 2 == 0;
            // Five keys per window per round; only the first moves the cursor back to the middle.
            for (int key = 0; key < 5; ++key)
                (plain ? typingPlain : typingPreview)
                    .push_back(typeOne(plain ? *plainWindow : *previewWindow, key == 0));
        }
        // The typing must have left an update waiting. Without one, the timed updateNow below
        // would not be the deferred update that follows a pause.
        if (!largePreview->isUpdatePending()) {
            std::fprintf(stderr, "bench_preview: typing did not schedule an update\n");
            return 1;
        }
        // Timed after the typing so that it covers the whole pending update on the large scrap.
        largeUpdate.push_back(timeMs([&] {
            largePreview->updateNow();
            settle();
        }));
    }

    const double checkMs = median(check);
    const double smallMs = median(smallUpdate);
    const double plainMs = median(typingPlain);
    const double previewMs = median(typingPreview);
    const double largeMs = median(largeUpdate);
    std::printf("Preview: median ms (%d rounds)\n\n", rounds);
    std::printf("%-52s %10.3f\n", "markup check, 16 MiB", checkMs);
    std::printf("%-52s %10.3f\n", "full update, 1 KiB (read, check, render, list)", smallMs);
    std::printf("%-52s %10.3f\n", "typing one character, 16 MiB, no Preview", plainMs);
    std::printf("%-52s %10.3f\n", "typing one character, 16 MiB, Preview open", previewMs);
    std::printf("%-52s %10.3f\n\n", "update after a typing pause, 16 MiB", largeMs);

    summary("preview", QStringLiteral("markup check at 16 MiB"), fixed(checkMs, 1) + u" ms"_qs,
            QStringLiteral("< 150 ms"), checkMs < 150);
    summary("preview", QStringLiteral("full update at 1 KiB"), fixed(smallMs, 2) + u" ms"_qs,
            QStringLiteral("< 5 ms"), smallMs < 5);
    summary("preview", QStringLiteral("typing one character at 16 MiB, Preview open"),
            fixed(previewMs, 3) + u" ms"_qs, QStringLiteral("< 16 ms"), previewMs < 16);
    // Passes when typing with the Preview open takes at most twice as long as typing without it.
    summary("preview", QStringLiteral("typing at 16 MiB, Preview open vs not"),
            fixed(previewMs / plainMs) + u"x ("_qs + fixed(previewMs, 3) + u" vs "_qs +
                fixed(plainMs, 3) + u" ms)"_qs,
            QStringLiteral("<= 2x"), previewMs <= 2 * plainMs);
    // Printed directly, with no limit and no pass or fail.
    std::printf("SUMMARY preview: update after a typing pause at 16 MiB = %s ms (for reference)\n",
                qPrintable(fixed(largeMs, 1)));
    // The windows are closed and their events run before `app` is destroyed.
    smallWindow->close();
    plainWindow->close();
    previewWindow->close();
    settle();
    return 0;
}
