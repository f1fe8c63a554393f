#pragma once

#include "TextSlices.h"

#include <QString>
#include <optional>

// Scrap files: exactly the scrap's text in the system's code page (UTF-8 here), CR LF line breaks
// as the scrap has them, and nothing else. Files that are not valid UTF-8 were written by older
// systems in their single-byte code page and are read that way.
namespace scrapfile {

struct Failure
{
    int number;
    QString description;
};

struct ReadResult
{
    QString text;
    std::optional<Failure> failure;
};

ReadResult read(const QString &fileName);

// Replaces the file's content atomically: afterwards it holds exactly the new bytes, or after a
// failure exactly its old ones. The file keeps its permissions, and a symbolic link is written
// through to its target rather than replaced.
std::optional<Failure> write(const QString &fileName, TextSlices &text);
std::optional<Failure> write(const QString &fileName, const QString &text);

// The message boxes' texts for a failure.
QString readFailureMessage(const QString &fileName, const Failure &failure);
QString writeFailureMessage(const QString &fileName, const Failure &failure);

} // namespace scrapfile
