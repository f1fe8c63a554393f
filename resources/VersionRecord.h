#pragma once

#include "resources/VersionRecordValues.h"

#include <QString>

// The program's version record: its numbers and the string entries that describe it.
namespace versionrecord {

// The "Comments" entry: the community page address.
QString comments();

// The application's title, "Quillory": it captions every prompt and message box.
QString productName();

// "Quillory 1.0.151": major, minor and revision in plain decimal.
QString applicationTitle();

} // namespace versionrecord
