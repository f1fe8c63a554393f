#pragma once

#include "resources/VersionRecordValues.h"

#include <QString>

// The program's version record: its numbers and the string entries that describe it.
namespace versionrecord {

// The "Comments" entry: the community page address.
QString comments();

// "Quillory 1.0.151": major, minor and revision in plain decimal.
QString applicationTitle();

} // namespace versionrecord
