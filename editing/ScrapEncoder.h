#pragma once

#include <QByteArray>
#include <QStringView>

// A scrap file's bytes for a text that arrives a slice at a time: exactly what the system's code
// page conversion (platform::toAnsi, UTF-8 here) makes of the whole text, an unpaired surrogate
// becoming '?', with a surrogate pair that two slices share encoded as one character. Text from
// a document's own store may also turn each U+2029, the store's line break, into CR LF.
//
// It is written for speed, since a large Save spends its time here: plain ASCII, most of any
// scrap, goes sixteen characters at a time.
class ScrapEncoder
{
public:
    enum class Breaks { AsText, ParagraphSeparatorIsCrLf };
    explicit ScrapEncoder(Breaks breaks = Breaks::AsText) : m_breaks(breaks) {}

    // Appends the bytes of text to out. A high surrogate at the end waits for the next call.
    void append(QStringView text, QByteArray &out);
    // Appends what is still waiting: a high surrogate that no low one followed.
    void finish(QByteArray &out);

private:
    Breaks m_breaks;
    char16_t m_pendingHigh = 0;
};
