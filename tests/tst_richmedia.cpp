/*
 * Tests the main window's rich-media buttons. Each prompted button asks once for an address
 * through the platform prompt; on a non-empty answer it replaces the scrap's selection with the
 * inserted text, keeps the old text as the undo snapshot and gives the scrap box focus. init
 * installs a prompt hook that records every request and hands back scripted answers in order, and
 * cleanup removes the hook and fails if any scripted answer went unused. The clock button inserts
 * a stored embed with no prompt. realPromptDialog removes the hook and drives the real input
 * dialog from a timer.
 */
#include "ToolWindowFixture.h"
#include "platform/Prompts.h"
#include "resources/StringTable.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace toolwindows;

namespace {

// The main window's rich-media buttons by name.
const QString kPicture = QStringLiteral("cmdInsertRich_0");
const QString kVideo = QStringLiteral("cmdInsertRich_1");
const QString kMp3 = QStringLiteral("cmdInsertRich_3");
const QString kFlashClock = QStringLiteral("cmdInsertRich_4");

} // namespace

class tst_richmedia : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<frmMain> m_main;
    // Every request the hook received, in order.
    QList<platform::PromptRequest> m_prompts;
    // Scripted answers taken from the front; once empty, the hook answers with an empty string,
    // the same as Cancel.
    QStringList m_answers;

    void press(const QString &name)
    {
        QTest::mouseClick(child<QAbstractButton>(m_main.get(), name), Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        m_main = showMainWindow();
        QVERIFY(m_main);
        m_prompts.clear();
        m_answers.clear();
        platform::setPromptHook([this](const platform::PromptRequest &request) {
            m_prompts.append(request);
            return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
        });
    }

    void cleanup()
    {
        platform::setPromptHook(nullptr);
        // Checked while the main window still exists, so an unused answer is reported before
        // teardown.
        QVERIFY2(m_answers.isEmpty(), "a scripted answer was never asked for");
        m_main.reset();
        QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    }

    void promptedInsert_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("answer"); // empty: Cancel, or OK with nothing typed
        QTest::addColumn<QString>("inserted");

        QString mp3 = strings::load(strings::IdMp3Embed);
        const QString mp3Address = u"http://host/a b.mp3?x=1&y=\"2\""_qs;
        strings::fill(mp3, u"%mp3%", mp3Address);
        // The expected insertion is the stored embed with %mp3% filled; the check shows that the
        // address's spaces, & and quotes go in as typed, while the template's own &amp; stays.
        QVERIFY(mp3.contains(u"file="_qs + mp3Address + u"&amp;height=20"_qs));

        QTest::newRow("Picture") << kPicture << u"URL of Picture:"_qs << u"http://host/p.jpg"_qs
                                 << u"http://host/p.jpg"_qs;
        // A single blank is inserted as typed, so only a fully empty answer counts as Cancel; the
        // video row shows that surrounding spaces and angle brackets are kept as well.
        QTest::newRow("Picture, one blank")
            << kPicture << u"URL of Picture:"_qs << u" "_qs << u" "_qs;
        QTest::newRow("Picture cancelled")
            << kPicture << u"URL of Picture:"_qs << QString() << QString();
        QTest::newRow("Video") << kVideo << u"URL of Video (YouTube or Google):"_qs
                               << u" v?id=<1> "_qs << u" v?id=<1> "_qs;
        QTest::newRow("Video cancelled")
            << kVideo << u"URL of Video (YouTube or Google):"_qs << QString() << QString();
        QTest::newRow("MP3, address unescaped") << kMp3 << u"URL of MP3:"_qs << mp3Address << mp3;
        QTest::newRow("MP3 cancelled") << kMp3 << u"URL of MP3:"_qs << QString() << QString();
    }

    void promptedInsert()
    {
        QFETCH(QString, answer);
        QFETCH(QString, inserted);
        m_main->txtScrap->setText(u"one SEL two"_qs);
        // Selects "SEL"; after an insert the caret sits just past the new text, e.g. the
        // 17-character picture address gives selStart 4 + 17 = 21.
        m_main->txtScrap->setSelection(4, 3);
        // Preset so that a cancel can be shown to leave the snapshot alone and an insert to
        // replace it with the pre-insert text.
        m_main->strUndo = u"older"_qs;
        m_answers = {answer};

        QFETCH(QString, button);
        press(button);

        QCOMPARE(m_prompts.size(), 1);
        QCOMPARE(m_prompts[0].kind, platform::PromptRequest::Input);
        QFETCH(QString, prompt);
        QCOMPARE(m_prompts[0].text, prompt);
        QCOMPARE(m_prompts[0].caption, u"Quillory"_qs);
        QCOMPARE(m_prompts[0].owner, m_main.get());
        if (answer.isEmpty()) {
            // Nothing at all: not even the snapshot.
            QCOMPARE(m_main->txtScrap->text(), u"one SEL two"_qs);
            QCOMPARE(m_main->txtScrap->selStart(), 4);
            QCOMPARE(m_main->txtScrap->selLength(), 3);
            QCOMPARE(m_main->strUndo, u"older"_qs);
        } else {
            QCOMPARE(m_main->txtScrap->text(), u"one "_qs + inserted + u" two"_qs);
            QCOMPARE(m_main->txtScrap->selStart(), 4 + inserted.size());
            QCOMPARE(m_main->strUndo, u"one SEL two"_qs);
            QVERIFY(m_main->txtScrap->hasFocus());
        }
    }

    void flashClockInsertsItsEmbed()
    {
        m_main->txtScrap->setText(u"one SEL two"_qs);
        m_main->txtScrap->setSelection(4, 3);
        m_main->strUndo = u"older"_qs;

        press(kFlashClock);

        const QString clock = strings::load(strings::IdClockEmbed);
        QVERIFY(clock.startsWith(u"<embed src=\""_qs));
        QVERIFY(clock.endsWith(u" /></embed>"_qs));
        // The clock needs no address, so no prompt may be raised.
        QVERIFY(m_prompts.isEmpty());
        QCOMPARE(m_main->txtScrap->text(), u"one "_qs + clock + u" two"_qs);
        QCOMPARE(m_main->strUndo, u"one SEL two"_qs);
        QVERIFY(m_main->txtScrap->hasFocus());
    }

    // The prompt as the user sees it, without the hook: the real input box, answered with OK or
    // Cancel. OK with nothing typed is the same as Cancel.
    void realPromptDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("after");
        QTest::newRow("typed, OK") << u"http://h/p.gif"_qs << true << u"ab http://h/p.gif"_qs;
        QTest::newRow("nothing typed, OK") << QString() << true << u"ab "_qs;
        QTest::newRow("typed, Cancel") << u"http://h/p.gif"_qs << false << u"ab "_qs;
    }

    void realPromptDialog()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        // Without the hook the real input dialog is shown.
        platform::setPromptHook(nullptr);
        m_main->txtScrap->setText(u"ab "_qs);
        m_main->txtScrap->setSelection(3, 0);

        QString caption, label;
        QTimer answer;
        answer.setInterval(10);
        // The dialog is modal, so press() below returns only after it closes; this timer fires
        // every 10 ms inside that modal loop, stops on finding the dialog, records its caption and
        // label, types the text and presses OK or Cancel.
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            answer.stop();
            caption = dialog->windowTitle();
            label = dialog->labelText();
            QTest::keyClicks(dialog->findChild<QLineEdit *>(), typed);
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        answer.start();

        press(kPicture);

        // A stopped timer proves the dialog was found and answered, not skipped.
        QVERIFY(!answer.isActive());
        QCOMPARE(caption, u"Quillory"_qs);
        QCOMPARE(label, u"URL of Picture:"_qs);
        // Compared against the "after" column: OK with nothing typed leaves "ab " just as Cancel
        // does.
        QTEST(m_main->txtScrap->text(), "after");
    }
};

QTEST_MAIN(tst_richmedia)
#include "tst_richmedia.moc"
