#pragma once

// Run-time errors that leave an operation towards its caller, with the numbers and descriptions
// the program shows in its messages.

#include <QString>
#include <stdexcept>

namespace platform {

class RuntimeError : public std::runtime_error
{
public:
    RuntimeError(int number, const QString &description)
        : std::runtime_error(description.toStdString()), m_number(number),
          m_description(description)
    {
    }

    int number() const noexcept { return m_number; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

enum ErrorNumber : int {
    ErrInvalidArgument = 5,
    ErrOverflow = 6,
    ErrFileNotFound = 53,
    ErrFileAlreadyOpen = 55,
    ErrDiskFull = 61,
    ErrPermissionDenied = 70,
    ErrPathNotFound = 76,
    ErrPathFileAccess = 75,
    ErrDeviceIO = 57,
};

[[noreturn]] inline void throwOverflow()
{
    throw RuntimeError(ErrOverflow, QStringLiteral("Overflow"));
}

[[noreturn]] inline void throwInvalidArgument()
{
    throw RuntimeError(ErrInvalidArgument, QStringLiteral("Invalid procedure call or argument"));
}

} // namespace platform
