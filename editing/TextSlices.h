#pragma once

#include <QString>
#include <algorithm>

// A text read in order a slice at a time, so that a large one is never copied whole on its way
// out. A slice may end between the two halves of a surrogate pair: whoever converts the slices
// keeps the first half for the next one, as ScrapEncoder does.
class TextSlices
{
public:
    virtual ~TextSlices() = default;
    // The next slice, valid until the following call; empty once the text is used up.
    virtual QStringView next() = 0;
    // Whether U+2029 in a slice is a line break (the text's CR LF), as in a text document's own
    // store, rather than a character of the text.
    virtual bool paragraphSeparatorIsLineBreak() const { return false; }
};

// The slices of a string that is already whole.
class StringSlices : public TextSlices
{
public:
    explicit StringSlices(QStringView text, qsizetype sliceLength = 256 * 1024)
        : m_rest(text), m_sliceLength(std::max<qsizetype>(sliceLength, 2))
    {
    }

    QStringView next() override
    {
        qsizetype length = std::min(m_sliceLength, m_rest.size());
        if (length < m_rest.size() && m_rest[length - 1].isHighSurrogate() &&
            m_rest[length].isLowSurrogate())
            --length;
        const QStringView slice = m_rest.first(length);
        m_rest = m_rest.sliced(length);
        return slice;
    }

private:
    QStringView m_rest;
    qsizetype m_sliceLength;
};
