#pragma once

#include <QString>
#include <algorithm>

// A text read in order a slice at a time, so that a large one is never copied whole on its way
// out. A slice never ends between the two halves of a surrogate pair, so each converts on its
// own exactly as it would inside the whole text.
class TextSlices
{
public:
    virtual ~TextSlices() = default;
    // The next slice, valid until the following call; empty once the text is used up.
    virtual QStringView next() = 0;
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
