#pragma once

#include <QString>
#include <algorithm>

// A text read in order a slice at a time, so that a large one is never copied whole on its way
// out. A slice may be the text's own memory (QString::fromRawData), valid as long as the text
// and these slices are, so that another thread can convert it while the next one is read. A
// slice may end between the two halves of a surrogate pair: whoever converts the slices keeps the
// first half for the next one, as ScrapEncoder does.
class TextSlices
{
public:
    // How long a slice usually is: short enough that its bytes are still in the cache when
    // they are written.
    static constexpr qsizetype kLength = 256 * 1024;

    virtual ~TextSlices() = default;
    // The next slice; empty once the text is used up.
    virtual QString next() = 0;
    // Whether U+2029 in a slice is a line break (the text's CR LF), as in a text document's own
    // store, rather than a character of the text.
    virtual bool paragraphSeparatorIsLineBreak() const { return false; }
};

// The slices of a string that is already whole, which must outlive them.
class StringSlices : public TextSlices
{
public:
    explicit StringSlices(QStringView text, qsizetype sliceLength = kLength)
        : m_rest(text), m_sliceLength(std::max<qsizetype>(sliceLength, 1))
    {
    }

    QString next() override
    {
        const qsizetype length = std::min(m_sliceLength, m_rest.size());
        const QString slice = QString::fromRawData(m_rest.data(), length);
        m_rest = m_rest.sliced(length);
        return slice;
    }

private:
    QStringView m_rest;
    qsizetype m_sliceLength;
};
