#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// The scrap as its reader will see it, and what is wrong with its markup. One pass, linear in the
// scrap's length, understands only what the program itself writes: the B, I, U and colour tags,
// the smiley codes, the paragraph-and-font template, the three embeds and picture and video
// addresses. Everything else is text, shown as written.
namespace preview {

// The network takes this many characters of a scrap (counted as the counter counts them).
inline constexpr qsizetype kNetworkLimit = 1024;
// Rendering stops here; the check always covers the whole scrap.
inline constexpr qsizetype kRenderLimit = 64 * 1024;
// Problems past this many are counted, not listed.
inline constexpr qsizetype kListedProblems = 1000;

enum class Align { Left, Center, Right };

struct Style
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString colour; // as the colour list writes it; empty: the default
    QString face;   // empty: the default
    int size = 0;   // HTML size 1-7; 0: the default

    bool operator==(const Style &) const = default;
};

struct Inline
{
    enum Kind {
        Text,       // text: what is shown
        Picture,    // picture: a built-in palette picture
        Unknown,    // text: the address of a picture the preview cannot show
        Video,      // text: the video page's address
        FlashMovie, // text: the movie's address; width and height as written
        Mp3Player,  // text: the MP3 address; width and height as written
        FlashClock, // width and height as written
    };
    Kind kind = Text;
    Style style;
    QString text{};
    QString picture{};
    QString width{};
    QString height{};
};

// A line, or a paragraph of the template: the one level of structure the scrap has.
struct Block
{
    Align align = Align::Left;
    std::vector<Inline> inlines;
};

struct Problem
{
    int line = 0;   // 1-based
    int column = 0; // 1-based, in characters of the line
    // What to select in the scrap (UTF-16 units, a line break as two).
    qsizetype start = 0;
    qsizetype length = 0;
    QString text{};
};

struct Analysis
{
    std::vector<Block> blocks;
    bool renderedAll = true; // false: the blocks stop at kRenderLimit
    // In the order of their place in the scrap; at most kListedProblems of them.
    std::vector<Problem> problems;
    qsizetype problemCount = 0;
};

// renderLimit: how much of the scrap becomes blocks (the tests render everything).
Analysis analyse(QStringView scrap, qsizetype renderLimit = kRenderLimit);

// One line per listed problem, or the one line that says there is none.
QStringList problemTexts(const Analysis &analysis);

} // namespace preview
