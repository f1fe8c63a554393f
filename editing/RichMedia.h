#pragma once

class QWidget;
class Scrap;

// The rich-media commands that insert by themselves: Picture, Video and MP3 ask for an address;
// Flash Clock inserts a fixed embed. (Flash opens its own dialog.) Prompts are modal to owner.
namespace richmedia {

void insertPicture(Scrap &scrap, QWidget *owner);
void insertVideo(Scrap &scrap, QWidget *owner);
void insertMp3(Scrap &scrap, QWidget *owner);
void insertFlashClock(Scrap &scrap);

} // namespace richmedia
