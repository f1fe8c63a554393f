#pragma once

#include <QString>
#include <span>

// The three emoticon palettes as data: the pictures, their codes and addresses, and the picker
// window each is shown in. One picker window shows any of them; the markup check reads the same
// tables.
namespace palettes {

struct Picture
{
    int index;           // the control array index
    const char *tooltip; // nullptr: none
    const char *picture; // resource path; nullptr: an empty spot that still takes clicks
    int left, top;       // twips, in the client area
    int width, height;   // pixels: the picture's own size, which the control takes
    const char *code;    // the smiley code a pick inserts (Orkut only)
};

struct Palette
{
    const char *formName; // the window's name
    const char *title;
    int clientWidth, clientHeight; // twips
    const char *arrayName;         // the picture controls are named arrayName_<index>
    int closeLeft, closeTop, closeWidth, closeHeight; // twips
    int fadeStep;
    // The double-click notification picks twice more (after the click that preceded it).
    bool doubleClickPicks;
    std::span<const Picture> pictures;
    // The text a pick of the picture inserts.
    QString (*text)(const Picture &picture);
};

extern const Palette frmOrkut;
extern const Palette frmYahoo;
extern const Palette frmOther;

} // namespace palettes
