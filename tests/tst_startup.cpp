/*
 * Tests the startup helpers: clsWinVerMin's eight version predicates against scripted version
 * records, how the version and common-controls calls answer a bad record, and the version
 * resource's strings. scriptVersion supplies the record that later version queries report, and
 * cleanup clears it so that each test starts with none.
 */
#include "app/Main.h"
#include "app/clsWinVerMin.h"
#include "platform/System.h"
#include "resources/VersionRecord.h"

#include <QTest>
#include <cstring>

using namespace platform;

class tst_startup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { scriptVersion(std::nullopt); }

    void predicates_data()
    {
        // Expected answers, in the order 95, NT4, NT+, 2000, 2000+, XP, Vista, Vista+.
        QTest::addColumn<int>("platformId");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Windows 95") << 1 << 4 << 0 << QStringLiteral("10000000");
        QTest::newRow("Windows 98") << 1 << 4 << 10 << QStringLiteral("00000000");
        QTest::newRow("Windows Me") << 1 << 4 << 90 << QStringLiteral("00000000");
        QTest::newRow("NT 4") << 2 << 4 << 0 << QStringLiteral("01100000");
        // Platform 2 at 5.0 sets NT+, 2000 and 2000+, the third, fourth and fifth characters.
        QTest::newRow("2000") << 2 << 5 << 0 << QStringLiteral("00111000");
        QTest::newRow("XP") << 2 << 5 << 1 << QStringLiteral("00101100");
        QTest::newRow("Server 2003") << 2 << 5 << 2 << QStringLiteral("00101000");
        QTest::newRow("Vista") << 2 << 6 << 0 << QStringLiteral("00101011");
        QTest::newRow("7") << 2 << 6 << 1 << QStringLiteral("00101011");
        // A major version past every named one leaves only NT+ and Vista+ true.
        QTest::newRow("a future 10.0") << 2 << 10 << 0 << QStringLiteral("00101001");
    }
    void predicates()
    {
        QFETCH(int, platformId);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, expected);
        OSVERSIONINFOA record;
        record.dwPlatformId = DWORD(platformId);
        record.dwMajorVersion = DWORD(major);
        record.dwMinorVersion = DWORD(minor);
        // Build number and service pack are fixed in every row, so the answers vary only with
        // platform id and version numbers.
        record.dwBuildNumber = 1234;
        std::strcpy(record.szCSDVersion, "Service Pack 9");
        scriptVersion(record);
        QCOMPARE(answers(), expected);
    }

    void failedQueryAnswersFalse()
    {
        // This platform has no version of that system to report.
        QCOMPARE(answers(), QStringLiteral("00000000"));
        OSVERSIONINFOA wrongSize;
        wrongSize.dwOSVersionInfoSize = 100;
        // A record whose size field is 100 is rejected with FALSE.
        QCOMPARE(GetVersionExA(&wrongSize), FALSE);
    }

    void commonControlsInitialise()
    {
        QCOMPARE(initialisedControlClasses(), DWORD(0));
        QVERIFY(InitCommonControlClasses());
        // Nothing is recorded before the call, and afterwards exactly 0x200 is, with no other
        // bits.
        QCOMPARE(initialisedControlClasses(), DWORD(0x200));
    }

    void commonControlsCheckTheirRecord()
    {
        INITCOMMONCONTROLSEX wrongSize;
        wrongSize.dwSize = 12;
        wrongSize.dwICC = 0x4000;
        // Both a wrong dwSize and a null record fail, and the requested 0x4000 class is never
        // recorded.
        QCOMPARE(InitCommonControlsEx(&wrongSize), FALSE);
        QCOMPARE(InitCommonControlsEx(nullptr), FALSE);
        QVERIFY(!(initialisedControlClasses() & 0x4000));
    }

    void versionRecord()
    {
        QCOMPARE(versionrecord::applicationTitle(), QStringLiteral("Quillory 1.0.151"));
        QCOMPARE(QLatin1String(versionrecord::kFileVersion), QLatin1String("1.00.0151"));
        QCOMPARE(QLatin1String(versionrecord::kProductVersion), QLatin1String("1.00.0151"));
        QVERIFY(versionrecord::comments().startsWith(QLatin1String("http://")));
        QVERIFY(versionrecord::comments().contains(QLatin1String("/Community.aspx?cmm=")));
    }

private:
    // Builds one '0' or '1' per predicate, in the order the data rows' expected strings use, so
    // one comparison checks all eight.
    static QString answers()
    {
        const clsWinVerMin v;
        const bool all[] = {v.IsWin95(),       v.IsWinNT4(), v.IsWinNTPlus(), v.IsWin2000(),
                            v.IsWin2000Plus(), v.IsWinXP(),  v.IsWinVista(),  v.IsWinVistaPlus()};
        QString bits;
        for (bool b : all)
            bits += b ? QLatin1Char('1') : QLatin1Char('0');
        return bits;
    }
};

QTEST_MAIN(tst_startup)
#include "tst_startup.moc"
