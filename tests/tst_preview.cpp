// The markup model: what the scrap's reader sees, and what is wrong with its markup.

#include "editing/Markup.h"
#include "preview/MarkupModel.h"
#include "resources/Palettes.h"
#include "resources/StringTable.h"

#include <QTest>

using namespace preview;

namespace {

// Builds the prefix a dump shows before quoted text: b, i and u for the flags, then the colour,
// then face/size, joined by commas with a closing colon. For example, bold and italic in Times New
// Roman at size 5 gives "b,i,Times New Roman/5:". A size shows only together with a face.
QString styleOf(const Style &style)
{
    QStringList parts;
    if (style.bold)
        parts << QStringLiteral("b");
    if (style.italic)
        parts << QStringLiteral("i");
    if (style.underline)
        parts << QStringLiteral("u");
    if (!style.colour.isEmpty())
        parts << style.colour;
    if (!style.face.isEmpty())
        parts << style.face + QLatin1Char('/') + QString::number(style.size);
    // Returns an empty string rather than a lone colon, so unstyled text dumps as just its quoted
    // text.
    return parts.isEmpty() ? QString() : parts.join(QLatin1Char(',')) + QLatin1Char(':');
}

// Blocks separated by "|", a block's alignment first when it is not Left, its items by blanks.
QString dump(const Analysis &analysis)
{
    QStringList blocks;
    for (const Block &block : analysis.blocks) {
        QStringList items;
        // Left alignment writes no marker.
        if (block.align == Align::Center)
            items << QStringLiteral("center>");
        else if (block.align == Align::Right)
            items << QStringLiteral("right>");
        for (const Inline &item : block.inlines) {
            // Width and height are joined as text, so a value such as 100% stays as written; only
            // the embed cases use this string.
            const QString size = QLatin1Char(' ') + item.width + QLatin1Char('x') + item.height;
            switch (item.kind) {
            case Inline::Text:
                items << styleOf(item.style) + QLatin1Char('"') + item.text + QLatin1Char('"');
                break;
            case Inline::Picture:
                items << QStringLiteral("pic(%1)").arg(item.picture);
                break;
            case Inline::Unknown:
                items << QStringLiteral("img(%1)").arg(item.text);
                break;
            case Inline::Video:
                items << QStringLiteral("video(%1)").arg(item.text);
                break;
            case Inline::FlashMovie:
                items << QStringLiteral("flash(%1)").arg(item.text + size);
                break;
            case Inline::Mp3Player:
                items << QStringLiteral("mp3(%1)").arg(item.text + size);
                break;
            case Inline::FlashClock:
                // Trimmed because a clock has no address before its size.
                items << QStringLiteral("clock(%1)").arg(size.trimmed());
                break;
            }
        }
        blocks << items.join(QLatin1Char(' '));
    }
    return blocks.join(QLatin1Char('|'));
}

// Loads a string-table template by id and fills each placeholder with its value, in the order
// given.
QString filled(int id, std::initializer_list<std::pair<const char16_t *, QString>> values)
{
    QString text = strings::load(id);
    for (const auto &[placeholder, value] : values)
        strings::fill(text, placeholder, value);
    return text;
}

} // namespace

class tst_preview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void analyse_data();
    void analyse();
    void renderingStopsAtTheLimitButTheCheckDoesNot();
    void everyPickerEntryIsItsPicture_data();
    void everyPickerEntryIsItsPicture();
    void theFormattingCommandsOutputIsRecognised();
};

void tst_preview::analyse_data()
{
    QTest::addColumn<QString>("scrap");
    QTest::addColumn<QString>("rendered");
    // A scrap with no fault must yield the single line in none, not an empty list.
    QTest::addColumn<QStringList>("problems");
    // What the first problem selects in the scrap.
    QTest::addColumn<QString>("selected");

    const QStringList none = {QStringLiteral("No problems found.")};
    // An address with this prefix, followed by a number and .gif, maps to a Yahoo picture.
    const QString yahoo = QStringLiteral("http://l.yimg.com/us.yimg.com/i/mesg/emoticons7/");

    QTest::newRow("plain text") << QStringLiteral("hello") << QStringLiteral("\"hello\"") << none
                                << QString();
    QTest::newRow("empty") << QString() << QString() << none << QString();
    // Tag names match in any case, and the blanks inside a tagged span stay in its text.
    QTest::newRow("bold, italic, underline in any case")
        << QStringLiteral("[B] a [/B][i]b[/I][U]c[/u]")
        << QStringLiteral("b:\" a \" i:\"b\" u:\"c\"") << none << QString();
    QTest::newRow("nested") << QStringLiteral("[B]a[I]b[U]c[/U][/I][/B]")
                            << QStringLiteral("b:\"a\" b,i:\"b\" b,i,u:\"c\"") << none << QString();
    // Colour names match in any case and are shown in lower case; closing the inner colour
    // restores the outer one.
    QTest::newRow("colours, innermost wins")
        << QStringLiteral("[red]a[Navy]b[/navy]c[/RED]")
        << QStringLiteral("red:\"a\" navy:\"b\" red:\"c\"") << none << QString();
    QTest::newRow("None is no colour") << QStringLiteral("[none]a[/none]")
                                       << QStringLiteral("\"[none]a[/none]\"") << none << QString();
    // [/)] is read as a smiley, not as a closing tag.
    QTest::newRow("smiley codes")
        << QStringLiteral("a[:)]b[8)][/)]")
        << QStringLiteral("\"a\" pic(:/pictures/orkut/3.gif) \"b\" pic(:/pictures/orkut/0.gif) "
                          "pic(:/pictures/orkut/8.gif)")
        << none << QString();
    // A blank inside the brackets, an unknown name or an attribute leaves the brackets as text. A
    // lone [ just before [B] joins the text before it, while [B] still opens.
    QTest::newRow("other brackets are text")
        << QStringLiteral("[b ][x][[B]]a[/B][link=x]")
        << QStringLiteral("\"[b ][x][\" b:\"]a\" \"[link=x]\"") << none << QString();
    // A paragraph opens its own block and its closing tag ends it, so y starts a third block; the
    // alignment value matches in any case.
    QTest::newRow("paragraph and font")
        << QStringLiteral("x<p align=\"Center\"><font face=\"Comic Sans MS\" size=\"7\"> hi"
                          "</font></p>y")
        << QStringLiteral("\"x\"|center> Comic Sans MS/7:\" hi\"|\"y\"") << none << QString();
    // A line break inside a paragraph starts a new block with the same alignment, and the break
    // right after </p> adds no empty block.
    QTest::newRow("a paragraph's lines keep its alignment")
        << QStringLiteral("<p align=\"right\">a\r\nb</p>\r\nc")
        << QStringLiteral("right> \"a\"|right> \"b\"|\"c\"") << none << QString();
    // Each CRLF ends a block: two in a row leave an empty block between them, and a final one
    // leaves an empty last block.
    QTest::newRow("line breaks") << QStringLiteral("a\r\n\r\nb\r\n")
                                 << QStringLiteral("\"a\"||\"b\"|") << none << QString();
    QTest::newRow("nesting across line breaks")
        << QStringLiteral("[B]a\r\n[I]b\r\n[/I]c[/B]")
        << QStringLiteral("b:\"a\"|b,i:\"b\"|b:\"c\"") << none << QString();
    // Only the paragraph alignments and font forms accepted in these rows are read as markup; the
    // rest, script included, shows as text.
    QTest::newRow("other HTML is text")
        << QStringLiteral("<b>x</b><script>alert(1)</script><p align=\"Justify\">")
        << QStringLiteral("\"<b>x</b><script>alert(1)</script><p align=\"Justify\">\"") << none
        << QString();
    QTest::newRow("Yahoo address")
        << QLatin1Char(' ') + yahoo + QLatin1String("5.gif ")
        << QStringLiteral("\" \" pic(:/pictures/yahoo/5.gif) \" \"") << none << QString();
    QTest::newRow("Yahoo number 0 has no picture")
        << QLatin1Char(' ') + yahoo + QLatin1String("0.gif ")
        << QLatin1String("\" \" img(") + yahoo + QLatin1String("0.gif) \" \"") << none << QString();
    QTest::newRow("Other address")
        << QStringLiteral(" http://img241.imageshack.us/img241/8177/heartym7.gif")
        << QStringLiteral("\" \" pic(:/pictures/other/heartym7.gif)") << none << QString();
    // Picture extensions match in any case and may carry a query. A name without a scheme stays
    // text, joined to the blank before it.
    QTest::newRow("other pictures")
        << QStringLiteral("http://a.example/x.PNG https://b.example/y.jpeg?s=1 c.gif")
        << QStringLiteral("img(http://a.example/x.PNG) \" \" img(https://b.example/y.jpeg?s=1) "
                          "\" c.gif\"")
        << none << QString();
    // A tag right after a video address ends that address.
    QTest::newRow("videos")
        << QStringLiteral("http://www.youtube.com/watch?v=1[B]http://video.google.com/v?d=2[/B]")
        << QStringLiteral("video(http://www.youtube.com/watch?v=1) "
                          "video(http://video.google.com/v?d=2)")
        << none << QString();
    // The web page address stays text. [B] stands at column 4 + 23 + 1 = 28 and, with nothing
    // after it, adds no item.
    QTest::newRow("other addresses are text")
        << QStringLiteral("see http://example.com/page[B]")
        << QStringLiteral("\"see http://example.com/page\"")
        << QStringList{QStringLiteral("Line 1, column 28: [B] is not closed.")}
        << QStringLiteral("[B]");
    // The whole embed is one mp3 item: the [B] and & in its address are not read as markup. Its
    // 200x20 size is not among the filled values.
    QTest::newRow("MP3 player, its address holding a tag")
        << QLatin1String("a") +
               filled(strings::IdMp3Embed, {{u"%mp3%", QStringLiteral("http://m.example/[B]a&b")}})
        << QStringLiteral("\"a\" mp3(http://m.example/[B]a&b 200x20)") << none << QString();
    QTest::newRow("Flash movie") << filled(strings::IdFlashEmbed,
                                           {{u"%swf%", QStringLiteral("http://f.example/m.swf")},
                                            {u"%height%", QStringLiteral("100%")},
                                            {u"%width%", QStringLiteral("300")}})
                                 << QStringLiteral("flash(http://f.example/m.swf 300x100%)") << none
                                 << QString();
    // The clock runs to the scrap's end, so [U] stays open and adds no item.
    QTest::newRow("Flash clock") << QLatin1String("[U]") + strings::load(strings::IdClockEmbed)
                                 << QStringLiteral("clock(200x200)")
                                 << QStringList{QStringLiteral(
                                        "Line 1, column 1: [U] is not closed.")}
                                 << QStringLiteral("[U]");
    QTest::newRow("an embed cut short is text")
        << QStringLiteral("<embed type=\"application/x-shockwave-flash\" src=\"x\">")
        << QStringLiteral("\"<embed type=\"application/x-shockwave-flash\" src=\"x\">\"") << none
        << QString();
    // Cut to 60 characters, with a CRLF in the source, the embed is not recognised and its text
    // splits at the line break.
    QTest::newRow("an embed's value ends at its line")
        << filled(strings::IdFlashEmbed, {{u"%swf%", QStringLiteral("a\r\nb")}}).left(60)
        << QStringLiteral("\"<embed type=\"application/x-shockwave-flash\" src=\"a\"|\"b\" quali\"")
        << none << QString();

    // Columns count from 1, so after "x " the tag stands at column 3; the problem selects the tag
    // itself.
    QTest::newRow("not closed") << QStringLiteral("x [B]y") << QStringLiteral("\"x \" b:\"y\"")
                                << QStringList{QStringLiteral(
                                       "Line 1, column 3: [B] is not closed.")}
                                << QStringLiteral("[B]");
    // The message keeps the tag as written, here in lower case.
    QTest::newRow("no opening") << QStringLiteral("a\r\nb [/i]") << QStringLiteral("\"a\"|\"b \"")
                                << QStringList{QStringLiteral(
                                       "Line 2, column 3: [/i] has no opening tag.")}
                                << QStringLiteral("[/i]");
    // "[B] a [I] b " is 12 characters, so [/B] stands at column 13. It ends the bold while the
    // italic runs on, and the later [/I] closes the italic without a second problem.
    QTest::newRow("out of order") << QStringLiteral("[B] a [I] b [/B] [/I]")
                                  << QStringLiteral("b:\" a \" b,i:\" b \" i:\" \"")
                                  << QStringList{QStringLiteral(
                                         "Line 1, column 13: [/B] closes [I] out of order.")}
                                  << QStringLiteral("[/B]");
    // [/red] at column 5 + 1 + 6 + 1 + 1 = 14 drops the red but keeps the blue, so c joins b in
    // one blue item.
    QTest::newRow("a closing inside an unrelated colour")
        << QStringLiteral("[red]a[blue]b[/red]c[/blue]") << QStringLiteral("red:\"a\" blue:\"bc\"")
        << QStringList{QStringLiteral("Line 1, column 14: [/red] closes [blue] out of order.")}
        << QStringLiteral("[/red]");
    // Closing a colour that is not open counts as having no opening, and the problems come in the
    // order of their place in the scrap.
    QTest::newRow("a closing of another colour")
        << QStringLiteral("[blue] x [/red]") << QStringLiteral("blue:\" x \"")
        << QStringList{QStringLiteral("Line 1, column 1: [blue] is not closed."),
                       QStringLiteral("Line 1, column 10: [/red] has no opening tag.")}
        << QStringLiteral("[blue]");
    QTest::newRow("several unclosed, across lines, as written")
        << QStringLiteral("[b]\r\n  [Red][i]\r\n[/I]") << QStringLiteral("|b:\"  \"|")
        << QStringList{QStringLiteral("Line 1, column 1: [b] is not closed."),
                       QStringLiteral("Line 2, column 3: [Red] is not closed.")}
        << QStringLiteral("[b]");
    // <p align="Left"> is 16 characters long, so <font> stands at column 17; Left alignment shows
    // no marker in the dump.
    QTest::newRow("Apply without a selection")
        << QStringLiteral("<p align=\"Left\"><font face=\"Arial\" size=\"2\"> ")
        << QStringLiteral("Arial/2:\" \"")
        << QStringList{QStringLiteral("Line 1, column 1: <p> is not closed."),
                       QStringLiteral("Line 1, column 17: <font> is not closed.")}
        << QStringLiteral("<p align=\"Left\">");
    // </FONT> is 7 characters and the paragraph opening is 16, so [B] stands at column 24 and the
    // </p> after it at column 27.
    QTest::newRow("HTML closings")
        << QStringLiteral("</FONT><p align=\"Left\">[B]</p>") << QString()
        << QStringList{QStringLiteral("Line 1, column 1: </FONT> has no opening tag."),
                       QStringLiteral("Line 1, column 24: [B] is not closed."),
                       QStringLiteral("Line 1, column 27: </p> closes [B] out of order.")}
        << QStringLiteral("</FONT>");
    // Each emoji takes two UTF-16 units but only one column, so [B] is at column 3, not 5.
    QTest::newRow("columns count characters")
        << QStringLiteral("\U0001F600\U0001F600[B]") << QStringLiteral("\"\U0001F600\U0001F600\"")
        << QStringList{QStringLiteral("Line 1, column 3: [B] is not closed.")}
        << QStringLiteral("[B]");

    // Up to 1024 characters there is no problem. At 1025, the problem selects the part past the
    // limit, here c.
    const QString a1023(1023, QLatin1Char('a'));
    QTest::newRow("1023 characters")
        << a1023 << QLatin1Char('"') + a1023 + QLatin1Char('"') << none << QString();
    QTest::newRow("1024 characters")
        << a1023 + QLatin1Char('b') << QLatin1Char('"') + a1023 + QLatin1String("b\"") << none
        << QString();
    QTest::newRow("1025 characters")
        << a1023 + QLatin1String("bc") << QLatin1Char('"') + a1023 + QLatin1String("bc\"")
        << QStringList{QStringLiteral("The scrap is 1025 characters long; the network takes 1024. "
                                      "The rest starts at line 1, column 1025.")}
        << QStringLiteral("c");
    QTest::newRow("a line break cut at 1024")
        << a1023 + QLatin1String("\r\nb") << QLatin1Char('"') + a1023 + QLatin1String("\"|\"b\"")
        << QStringList{QStringLiteral("The scrap is 1026 characters long; the network takes 1024. "
                                      "The rest starts at line 2, column 1.")}
        << QStringLiteral("b");
    // The 3 characters of [B], 1019 more, a CRLF and b make 1025. The [B] problem comes first, so
    // it is the one selected.
    QTest::newRow("a line break just before 1024, with a problem before it")
        << QLatin1String("[B]") + a1023.left(1019) + QLatin1String("\r\nb")
        << QLatin1String("b:\"") + a1023.left(1019) + QLatin1String("\"|b:\"b\"")
        << QStringList{QStringLiteral("Line 1, column 1: [B] is not closed."),
                       QStringLiteral("The scrap is 1025 characters long; the network takes 1024. "
                                      "The rest starts at line 2, column 1.")}
        << QStringLiteral("[B]");
}

void tst_preview::analyse()
{
    QFETCH(QString, scrap);
    QFETCH(QString, rendered);
    QFETCH(QStringList, problems);
    QFETCH(QString, selected);

    // The render limit is the scrap's whole length, so every row renders all of it.
    const Analysis analysis = preview::analyse(scrap, scrap.size());
    QCOMPARE(dump(analysis), rendered);
    QCOMPARE(problemTexts(analysis), problems);
    // In these rows the count equals the listed problems; only the flood below lists fewer than it
    // counts.
    QCOMPARE(analysis.problemCount, qsizetype(analysis.problems.size()));
    if (!analysis.problems.empty()) {
        const Problem &first = analysis.problems.front();
        // A problem's start and length mark its text in the scrap.
        QCOMPARE(scrap.mid(first.start, first.length), selected);
    }
}

void tst_preview::renderingStopsAtTheLimitButTheCheckDoesNot()
{
    const QString scrap = QStringLiteral("[B]abc[/B]de\r\nfg[I]h\r\n[U]");
    const Analysis analysis = preview::analyse(scrap, 12);
    QVERIFY(!analysis.renderedAll);
    QCOMPARE(dump(analysis), QStringLiteral("b:\"abc\" \"de\""));
    QCOMPARE(problemTexts(analysis),
             (QStringList{QStringLiteral("Line 2, column 3: [I] is not closed."),
                          QStringLiteral("Line 3, column 1: [U] is not closed.")}));

    // A flood of problems is counted whole and listed in part.
    const QString flooded =
        QString(5000, QLatin1Char('[')) + QStringLiteral("[B][/I]").repeated(2000);
    // 5000 brackets plus 2000 copies of the 7-character [B][/I] make 19000 characters. 2000
    // unclosed [B], 2000 [/I] without an opening and the length problem give 4001.
    const Analysis flood = preview::analyse(flooded);
    QCOMPARE(flood.problemCount, 4001);
    QCOMPARE(qsizetype(flood.problems.size()), kListedProblems);
    QCOMPARE(flood.problems[0].text,
             QStringLiteral("The scrap is 19000 characters long; the network takes 1024. The rest "
                            "starts at line 1, column 1025."));
    // The last of the 5000 brackets is text, so the first [B] is at column 5001 and its [/I] at
    // column 5004.
    QCOMPARE(flood.problems[1].text, QStringLiteral("Line 1, column 5001: [B] is not closed."));
    QCOMPARE(flood.problems[2].text,
             QStringLiteral("Line 1, column 5004: [/I] has no opening tag."));
}

void tst_preview::everyPickerEntryIsItsPicture_data()
{
    QTest::addColumn<const palettes::Palette *>("palette");
    QTest::newRow("Orkut") << &palettes::frmOrkut;
    QTest::newRow("Yahoo") << &palettes::frmYahoo;
    QTest::newRow("Other") << &palettes::frmOther;
}

void tst_preview::everyPickerEntryIsItsPicture()
{
    QFETCH(const palettes::Palette *, palette);
    for (const palettes::Picture &entry : palette->pictures) {
        if (!entry.picture)
            continue; // Yahoo's number 0, above
        // Between words, as a pick in the middle of a sentence leaves it.
        const QString scrap = QLatin1String("a") + palette->text(entry) + QLatin1String(" b");
        const Analysis analysis = preview::analyse(scrap);
        QCOMPARE(analysis.problemCount, 0);
        // The scrap holds no line break, so it forms one block.
        QCOMPARE(analysis.blocks.size(), size_t(1));
        const std::vector<Inline> &items = analysis.blocks.front().inlines;
        const auto picture = std::find_if(items.begin(), items.end(), [](const Inline &item) {
            return item.kind == Inline::Picture;
        });
        QVERIFY2(picture != items.end(), entry.tooltip);
        QCOMPARE(picture->picture, QString::fromLatin1(entry.picture));
        // Three items: the picture and the text on each side of it.
        QCOMPARE(items.size(), size_t(3));
    }
}

void tst_preview::theFormattingCommandsOutputIsRecognised()
{
    // Every colour of the list wrapped around a word, and each format tag: no problem, each
    // word in its style.
    QString scrap;
    // Every colour name except the first.
    const QStringList colours = markup::colourNames().mid(1);
    for (const QString &colour : colours) {
        const markup::Wrap wrap = markup::colourTag(colour);
        scrap += wrap.opening + QLatin1Char('w') + wrap.closing;
    }
    for (const markup::Format format :
         {markup::Format::Bold, markup::Format::Italic, markup::Format::Underline}) {
        const markup::Wrap wrap = markup::formatTag(format);
        // The marker follows each format's closing. The reported [B], [I] and [U] stand 13 columns
        // apart, one from each format's piece.
        scrap += wrap.opening + QLatin1Char('w') + wrap.closing + wrap.marker;
    }
    const markup::Wrap paragraph =
        markup::paragraph(QStringLiteral("Right"), QStringLiteral("Times New Roman"), 5);
    scrap += paragraph.opening + QLatin1Char('w') + paragraph.closing;
    const Analysis analysis = preview::analyse(scrap);
    QCOMPARE(problemTexts(analysis),
             (QStringList{QStringLiteral("Line 1, column 331: [B] is not closed."),
                          QStringLiteral("Line 1, column 344: [I] is not closed."),
                          QStringLiteral("Line 1, column 357: [U] is not closed.")}));
    // The colour and format words form one block, and the paragraph forms a second.
    QCOMPARE(analysis.blocks.size(), size_t(2));
    const std::vector<Inline> &items = analysis.blocks.front().inlines;
    // One item per colour plus one per format word.
    QCOMPARE(items.size(), size_t(colours.size() + 3));
    for (qsizetype k = 0; k < colours.size(); ++k)
        QCOMPARE(items[size_t(k)].style.colour, colours[k]);
    // From the second block on, the bold, italic and underline left open carry into the
    // right-aligned paragraph.
    QCOMPARE(dump(analysis).section(QLatin1Char('|'), 1),
             QStringLiteral("right> b,i,u,Times New Roman/5:\" w\""));
}

QTEST_GUILESS_MAIN(tst_preview)
#include "tst_preview.moc"
