#pragma once

#include <QString>

// Every web address the program knows. Only the community page is ever opened (by the browser,
// from the main window's link); the others are only written into scraps.
namespace addresses {

// The product's community on the social network: the link, the signature line of Copy and the
// version record's comments.
QString communityPage();

// The Flash MP3 player movie on an image-hosting service.
QString mp3PlayerHost();
QString mp3PlayerAccount();
// The site that generates the Flash clock.
QString clockGeneratorHost();
// The Flash maker's site, whose download page the clock embed names.
QString flashPlayerHost();

// The messenger's emoticon pictures: base + number + ".gif".
QString yahooEmoticonBase();
// The extra pictures: host, then a two-level folder of the service's own numbering per picture.
QString otherPicturesHost();
QString otherPicture(int index);

} // namespace addresses
