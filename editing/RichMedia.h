#pragma once

class QWidget;
class Scrap;

// The rich-media buttons that insert by themselves: Picture, Video and MP3 ask for an address;
// Flash Clock inserts a fixed embed. (Flash opens its own dialog.)
namespace richmedia {

enum Button { Picture = 0, Video = 1, Flash = 2, Mp3 = 3, FlashClock = 4 };

// Runs the button's command; prompts are modal to owner.
void insert(Scrap &scrap, QWidget *owner, int button);

} // namespace richmedia
