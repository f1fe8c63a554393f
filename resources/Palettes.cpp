/*
 * Defines the three palettes as constant data. Each Picture holds a control index, a tooltip, a
 * bundled picture, a position in twips and a size in pixels. Each Palette ties one table to its
 * window's size, its close button, a fade step, a double-click rule and a text function. A pick
 * hands the chosen Picture to that function, which builds the inserted text from the Picture
 * alone: the network palette returns the picture's own code, and the other two build an address
 * from its index. The tables are constexpr arrays at namespace scope, so the spans in the Palette
 * records stay valid for the whole run.
 */
#include "Palettes.h"

#include "Addresses.h"

#include <array>

namespace palettes {

namespace {

// The network's smiley codes, 15 x 15 each, in a 3 x 3 grid.
constexpr std::array<Picture, 9> kOrkut = {{
    {0, "Cool", ":/pictures/orkut/0.gif", 720, 720, 15, 15, "[8)]"},
    {1, "Sad", ":/pictures/orkut/1.gif", 240, 1200, 15, 15, "[:(]"},
    {2, "Angry", ":/pictures/orkut/2.gif", 1200, 720, 15, 15, "[:x]"},
    {3, "Smile", ":/pictures/orkut/3.gif", 240, 240, 15, 15, "[:)]"},
    {4, "Wink", ":/pictures/orkut/4.gif", 720, 240, 15, 15, "[;)]"},
    {5, "BigSmile", ":/pictures/orkut/5.gif", 1200, 240, 15, 15, "[:D]"},
    {6, "Surprise", ":/pictures/orkut/6.gif", 240, 720, 15, 15, "[:o]"},
    {7, "Funny", ":/pictures/orkut/7.gif", 720, 1200, 15, 15, "[:P]"},
    {8, "Confuse", ":/pictures/orkut/8.gif", 1200, 1200, 15, 15, "[/)]"},
}};

// The messenger's emoticons by number, 18 pixels high and as wide as each picture. Index 0 has
// no picture: an empty spot right of the Close button that inserts number 0.
constexpr std::array<Picture, 89> kYahoo = {{
    {0, nullptr, nullptr, 2760, 4800, 18, 18, nullptr},
    {1, "Smiling", ":/pictures/yahoo/1.gif", 120, 120, 19, 18, nullptr},
    {2, "Sad", ":/pictures/yahoo/2.gif", 480, 120, 19, 18, nullptr},
    {3, "Wink", ":/pictures/yahoo/3.gif", 840, 120, 19, 18, nullptr},
    {4, "Big Grin", ":/pictures/yahoo/4.gif", 1200, 120, 19, 18, nullptr},
    {5, "Batting eyelashes", ":/pictures/yahoo/5.gif", 1560, 120, 17, 18, nullptr},
    {6, "Hug", ":/pictures/yahoo/6.gif", 1740, 120, 30, 18, nullptr},
    {7, "Confused", ":/pictures/yahoo/7.gif", 2280, 120, 24, 18, nullptr},
    {8, "Love Struck", ":/pictures/yahoo/8.gif", 2640, 120, 19, 18, nullptr},
    {9, "Blushing", ":/pictures/yahoo/9.gif", 3000, 120, 19, 18, nullptr},
    {10, "Tongue", ":/pictures/yahoo/10.gif", 120, 480, 19, 18, nullptr},
    {11, "Kiss", ":/pictures/yahoo/11.gif", 480, 480, 19, 18, nullptr},
    {12, "Broken Heart", ":/pictures/yahoo/12.gif", 840, 480, 19, 18, nullptr},
    {13, "Surprised", ":/pictures/yahoo/13.gif", 1200, 480, 17, 18, nullptr},
    {14, "Angry", ":/pictures/yahoo/14.gif", 1440, 480, 24, 18, nullptr},
    {15, "Smug", ":/pictures/yahoo/15.gif", 1920, 480, 19, 18, nullptr},
    {16, "Cool", ":/pictures/yahoo/16.gif", 2280, 480, 19, 18, nullptr},
    {17, "Worried", ":/pictures/yahoo/17.gif", 2640, 480, 19, 18, nullptr},
    {18, "Whew", ":/pictures/yahoo/18.gif", 3000, 480, 19, 18, nullptr},
    {19, "Devil", ":/pictures/yahoo/19.gif", 120, 840, 19, 18, nullptr},
    {20, "Crying", ":/pictures/yahoo/20.gif", 465, 840, 22, 18, nullptr},
    {21, "Laughing", ":/pictures/yahoo/21.gif", 840, 840, 19, 18, nullptr},
    {22, "Straight Face", ":/pictures/yahoo/22.gif", 1200, 840, 19, 18, nullptr},
    {23, "Raised Eyebrow", ":/pictures/yahoo/23.gif", 1560, 840, 17, 18, nullptr},
    {24, "Rolling on the floor laughing", ":/pictures/yahoo/24.gif", 1800, 840, 24, 18, nullptr},
    {25, "Angel", ":/pictures/yahoo/25.gif", 2190, 840, 19, 18, nullptr},
    {26, "Nerd", ":/pictures/yahoo/26.gif", 2640, 840, 19, 18, nullptr},
    {27, "Talk to the hand", ":/pictures/yahoo/27.gif", 3000, 840, 33, 18, nullptr},
    {28, "Sleepy", ":/pictures/yahoo/28.gif", 120, 1200, 24, 18, nullptr},
    {29, "Rolling Eyes", ":/pictures/yahoo/29.gif", 480, 1200, 17, 18, nullptr},
    {30, "Loser", ":/pictures/yahoo/30.gif", 720, 1200, 30, 18, nullptr},
    {31, "Sick", ":/pictures/yahoo/31.gif", 1200, 1200, 19, 18, nullptr},
    {32, "Don't tell anyone", ":/pictures/yahoo/32.gif", 1560, 1200, 19, 18, nullptr},
    {33, "Not talking", ":/pictures/yahoo/33.gif", 1920, 1200, 19, 18, nullptr},
    {34, "Clown", ":/pictures/yahoo/34.gif", 2280, 1200, 19, 18, nullptr},
    {35, "Silly", ":/pictures/yahoo/35.gif", 2640, 1200, 19, 18, nullptr},
    {36, "Party", ":/pictures/yahoo/36.gif", 3000, 1200, 33, 18, nullptr},
    {37, "Yawn", ":/pictures/yahoo/37.gif", 120, 1560, 19, 18, nullptr},
    {38, "Drooling", ":/pictures/yahoo/38.gif", 480, 1560, 19, 18, nullptr},
    {39, "Thinking", ":/pictures/yahoo/39.gif", 840, 1560, 19, 18, nullptr},
    {40, "D'oh", ":/pictures/yahoo/40.gif", 1200, 1560, 19, 18, nullptr},
    {41, "Applause", ":/pictures/yahoo/41.gif", 1560, 1560, 17, 18, nullptr},
    {42, "Nailbiting", ":/pictures/yahoo/42.gif", 1800, 1560, 24, 18, nullptr},
    {43, "Hypnotized", ":/pictures/yahoo/43.gif", 2280, 1560, 19, 18, nullptr},
    {44, "Liar", ":/pictures/yahoo/44.gif", 2640, 1560, 24, 18, nullptr},
    {45, "Waiting", ":/pictures/yahoo/45.gif", 3000, 1560, 33, 18, nullptr},
    {46, "Sigh", ":/pictures/yahoo/46.gif", 120, 1920, 19, 18, nullptr},
    {47, "Phbbbt", ":/pictures/yahoo/47.gif", 480, 1920, 24, 18, nullptr},
    {48, "Cowboy", ":/pictures/yahoo/48.gif", 840, 1920, 19, 18, nullptr},
    {49, "Pig", ":/pictures/yahoo/49.gif", 120, 2880, 19, 18, nullptr},
    {50, "Cow", ":/pictures/yahoo/50.gif", 480, 2880, 19, 18, nullptr},
    {51, "Monkey", ":/pictures/yahoo/51.gif", 840, 2880, 19, 18, nullptr},
    {52, "Chicken", ":/pictures/yahoo/52.gif", 1200, 2880, 19, 18, nullptr},
    {53, "Rose", ":/pictures/yahoo/53.gif", 1560, 2880, 19, 18, nullptr},
    {54, "Good Luck", ":/pictures/yahoo/54.gif", 1920, 2880, 19, 18, nullptr},
    {55, "Flag", ":/pictures/yahoo/55.gif", 2280, 2880, 24, 18, nullptr},
    {56, "Pumpkin", ":/pictures/yahoo/56.gif", 2760, 2880, 19, 18, nullptr},
    {57, "Coffee", ":/pictures/yahoo/57.gif", 3120, 2880, 22, 18, nullptr},
    {58, "Idea", ":/pictures/yahoo/58.gif", 45, 3240, 22, 18, nullptr},
    {59, "Skull", ":/pictures/yahoo/59.gif", 480, 3240, 19, 18, nullptr},
    {60, "Bug", ":/pictures/yahoo/60.gif", 840, 3240, 22, 18, nullptr},
    {61, "Alien", ":/pictures/yahoo/61.gif", 1200, 3240, 19, 18, nullptr},
    {62, "Frustrated", ":/pictures/yahoo/62.gif", 1560, 3240, 19, 18, nullptr},
    {63, "Praying", ":/pictures/yahoo/63.gif", 1920, 3240, 19, 18, nullptr},
    {64, "Money Eyes", ":/pictures/yahoo/64.gif", 2280, 3240, 19, 18, nullptr},
    {65, "Whistling", ":/pictures/yahoo/65.gif", 2640, 3240, 24, 18, nullptr},
    {66, "Feeling beat up", ":/pictures/yahoo/66.gif", 3000, 3240, 22, 18, nullptr},
    {67, "Peace sign", ":/pictures/yahoo/67.gif", 60, 3600, 28, 18, nullptr},
    {68, "Shame on you", ":/pictures/yahoo/68.gif", 480, 3600, 24, 18, nullptr},
    {69, "Dancing", ":/pictures/yahoo/69.gif", 840, 3600, 28, 18, nullptr},
    {70, "Bring it on", ":/pictures/yahoo/70.gif", 1320, 3600, 32, 18, nullptr},
    {71, "hee hee", ":/pictures/yahoo/71.gif", 1800, 3600, 19, 18, nullptr},
    {72, "Hiro", ":/pictures/yahoo/72.gif", 2160, 3600, 19, 18, nullptr},
    {73, "Billy", ":/pictures/yahoo/73.gif", 2520, 3600, 19, 18, nullptr},
    {74, "April", ":/pictures/yahoo/74.gif", 2880, 3600, 19, 18, nullptr},
    {75, "Yin Yang", ":/pictures/yahoo/75.gif", 360, 3960, 19, 18, nullptr},
    {76, "Chatterbox", ":/pictures/yahoo/76.gif", 840, 3960, 40, 18, nullptr},
    {77, "Not worthy", ":/pictures/yahoo/77.gif", 1440, 3960, 40, 18, nullptr},
    {78, "Oh go on", ":/pictures/yahoo/78.gif", 2040, 3960, 34, 18, nullptr},
    {79, "Star", ":/pictures/yahoo/79.gif", 2640, 3960, 24, 18, nullptr},
    {100, "On the Phone", ":/pictures/yahoo/100.gif", 1200, 1920, 36, 18, nullptr},
    {101, "Call me", ":/pictures/yahoo/101.gif", 1800, 1920, 32, 18, nullptr},
    {102, "At wits end", ":/pictures/yahoo/102.gif", 2280, 1920, 30, 18, nullptr},
    {103, "Waving", ":/pictures/yahoo/103.gif", 3000, 1920, 33, 18, nullptr},
    {104, "Timeout", ":/pictures/yahoo/104.gif", -65, 2280, 36, 18, nullptr},
    {105, "Day Dreaming", ":/pictures/yahoo/105.gif", 480, 2280, 44, 18, nullptr},
    {106, "I don't know", ":/pictures/yahoo/106.gif", 480, 4320, 32, 18, nullptr},
    {107, "Not listening", ":/pictures/yahoo/107.gif", 1200, 4320, 44, 18, nullptr},
    {108, "Puppy dog eyes ", ":/pictures/yahoo/108.gif", 2160, 4320, 40, 18, nullptr},
}};

// Extra pictures on an image host; the addresses live with the program's other addresses. The
// Angel's square overlaps Star and Quote End by a few pixels.
constexpr std::array<Picture, 8> kOther = {{
    {0, "Thumbs Up", ":/pictures/other/tupzh0.gif", 240, 240, 19, 19, nullptr},
    {1, "Thumbs Down", ":/pictures/other/tdownwv0.gif", 720, 240, 19, 19, nullptr},
    {2, "Heart", ":/pictures/other/heartym7.gif", 1200, 240, 16, 16, nullptr},
    {3, "Quote Start", ":/pictures/other/quote3ci6.jpg", 240, 720, 15, 9, nullptr},
    {4, "Quote End", ":/pictures/other/quote4rg9.jpg", 720, 720, 13, 9, nullptr},
    {5, "Star", ":/pictures/other/starxy7.gif", 1200, 720, 16, 16, nullptr},
    {6, "Email", ":/pictures/other/mail3zn8.gif", 240, 1080, 18, 16, nullptr},
    {7, "Angel", ":/pictures/other/angelua5.gif", 720, 840, 50, 50, nullptr},
}};

// Only kOrkut fills code; the other tables hold nullptr there. This function must therefore stay
// paired with that table alone. Each code is plain ASCII, which fromLatin1 reads byte for byte.
QString orkutText(const Picture &picture)
{
    return QString::fromLatin1(picture.code);
}

// A blank on either side keeps the address apart from the words around it.
QString yahooText(const Picture &picture)
{
    // The number comes from the Picture's index, not from its position in the table. Indices jump
    // from 79 to 100, so the entry at position 80 yields 100. The empty spot at position 0 yields
    // 0. For index 5 the text is a blank, the base, then "5.gif" and a closing blank.
    return QLatin1Char(' ') + addresses::yahooEmoticonBase() + QString::number(picture.index) +
           QLatin1String(".gif ");
}

QString otherText(const Picture &picture)
{
    // Only a leading blank is added here. The index selects folder and file in the address table,
    // where position and index coincide for all eight pictures. An index outside that table would
    // insert just the blank.
    return QLatin1Char(' ') + addresses::otherPicture(picture.index);
}

} // namespace

// A 3 x 3 grid with left edges and tops both at 240, 720 and 1200 twips. Table order follows the
// control index, not the grid: Smile (3) sits top-left and Cool (0) sits in the centre. The close
// button starts at 1680 and ends at 2025, inside the 2160-twip client height. This is the only
// palette with doubleClickPicks set, so a double-click inserts the code three times in all: once
// for the first click and twice for the double-click notification. A fadeStep of 1 walks the
// opacity levels 0 to 99 one at a time.
const Palette frmOrkut = {.formName = "frmOrkut",
                          .title = "Orkut",
                          .clientWidth = 1665,
                          .clientHeight = 2160,
                          .arrayName = "imgOrkut",
                          .closeLeft = 480,
                          .closeTop = 1680,
                          .closeWidth = 855,
                          .closeHeight = 345,
                          .fadeStep = 1,
                          .doubleClickPicks = true,
                          .pictures = kOrkut,
                          .text = &orkutText};

// A fadeStep of 4 fades through levels 0, 4, … 96, which is 25 steps before full opacity. The
// close button spans left 1320 to 2295, so index 0's empty spot at left 2760 on the same top,
// 4800, lies to its right. The button ends at 5145, inside the 5295-twip client height. Pictures
// stand in rows mostly 360 twips apart. Numbers 49 to 57 and 100 to 108 are placed in rows of
// their own, not in number order. Each width is the picture's own, so the spacing within a row is
// set by left alone.
const Palette frmYahoo = {.formName = "frmYahoo",
                          .title = "Yahoo  Smilies...",
                          .clientWidth = 3495,
                          .clientHeight = 5295,
                          .arrayName = "imgYahoo",
                          .closeLeft = 1320,
                          .closeTop = 4800,
                          .closeWidth = 975,
                          .closeHeight = 345,
                          .fadeStep = 4,
                          .doubleClickPicks = false,
                          .pictures = kYahoo,
                          .text = &yahooText};

// The layout matches frmOrkut's but is 120 twips taller (2280 against 2160), with the close button
// moved down by the same 120, to 1800. The controls are named imgOthers_<index>, not after the
// form. Rows start at 240, 720 and 1080; the 50 x 50 Angel starts at 840, between the last two
// rows.
const Palette frmOther = {.formName = "frmOther",
                          .title = "More Smilies...",
                          .clientWidth = 1665,
                          .clientHeight = 2280,
                          .arrayName = "imgOthers",
                          .closeLeft = 480,
                          .closeTop = 1800,
                          .closeWidth = 855,
                          .closeHeight = 345,
                          .fadeStep = 1,
                          .doubleClickPicks = false,
                          .pictures = kOther,
                          .text = &otherText};

} // namespace palettes
