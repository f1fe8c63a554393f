/*
 * Turns a scrap into blocks of styled inline items and a list of markup problems in one
 * left-to-right scan. A Vocabulary, built once, holds the tags, colours, smileys, picture
 * addresses and embed templates to recognise. Pass::run skips characters that cannot start
 * anything and hands '[', '<', 'h'/'H' and line breaks to bracket, html (and from there embed) and
 * address, each returning the index past what it recognised or 0 for plain text. A recognised
 * element first flushes the pending text run, then moves m_textStart past itself. Open tags live
 * on a stack with per-tag index lists, from which tagChanged recomputes the current style, and
 * problems are merged by position at the end.
 */
#include "MarkupModel.h"

#include "PaletteTables.h"
#include "editing/Markup.h"
#include "resources/StringTable.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <functional>
#include <unordered_map>

namespace preview {

namespace {

// Colour tags take ids from TagFirstColour upward, one per colour after "None", so the number of
// ids is TagFirstColour plus the colour count.
enum TagId { TagB, TagI, TagU, TagP, TagFont, TagFirstColour };

// Up to 8 ASCII characters packed into one number, for looking up a bracket's contents without
// making a string of them; 0 for anything else.
quint64 asciiKey(QStringView text, bool foldCase)
{
    // Eight 8-bit characters fill the 64 bits, so longer text has no key.
    if (text.isEmpty() || text.size() > 8)
        return 0;
    quint64 key = 0;
    for (const QChar c : text) {
        char16_t u = c.unicode();
        // A NUL would make "\0a" and "a" share a key, so it is refused; with no zero bytes,
        // different texts of up to 8 characters always get different keys.
        if (u == 0 || u > 0x7e)
            return 0;
        if (foldCase && u >= u'A' && u <= u'Z')
            u += u'a' - u'A';
        // Each character becomes the next low byte: "hi" gives 0x68, then 0x6869.
        key = key << 8 | u;
    }
    return key;
}

bool isBreak(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

// An embed template of the string table, split at its placeholders.
struct Embed
{
    Inline::Kind kind;
    // For a template "A%x%B%y%C" the literals are A, B and C.
    QStringList literals{}; // literals[k] comes before placeholder k; one more than placeholders
    QStringList names{};    // the placeholders, in their order
    // Index into names of the placeholder that carries the address; -1 when there is none.
    int addressSlot = -1;
    // -1 when the template has no %width% placeholder; width then holds the fixed value.
    int widthSlot = -1;
    int heightSlot = -1;
    // Empty when the template writes no digits for it.
    QString width{}; // as the template writes it, when it has no placeholder for it
    QString height{};
};

Embed makeEmbed(Inline::Kind kind, int id, const QString &addressName)
{
    Embed embed{.kind = kind};
    // Splits the text at each placeholder: "A%x%B" gives literals A and B and names %x%.
    const QString text = strings::load(id);
    static const QRegularExpression placeholder(QStringLiteral("%[a-z0-9]+%"));
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        embed.literals << text.mid(at, match.capturedStart() - at);
        embed.names << match.captured();
        at = match.capturedEnd();
    }
    embed.literals << text.mid(at);
    // An empty addressName never matches, because a placeholder needs at least one character
    // between its percent signs, so the FlashClock embed gets -1.
    embed.addressSlot = int(embed.names.indexOf(addressName));
    embed.widthSlot = int(embed.names.indexOf(QStringLiteral("%width%")));
    embed.heightSlot = int(embed.names.indexOf(QStringLiteral("%height%")));
    static const QRegularExpression width(QStringLiteral(" width=\"([0-9]+)\""));
    static const QRegularExpression height(QStringLiteral(" height=\"([0-9]+)\""));
    // Only digits match, so width="%width%" leaves this empty and the slot is used instead.
    embed.width = width.match(text).captured(1);
    embed.height = height.match(text).captured(1);
    return embed;
}

// What the pass recognises, read once from the lists, the palettes and the string table.
struct Vocabulary
{
    // Keys are made from lower-case names without folding; lookups fold the case of the scrap, so
    // [B] matches too.
    std::unordered_map<quint64, int> tags;        // bracket tag name, lower case -> TagId
    QStringList colours;                          // by TagId - TagFirstColour, as listed
    std::unordered_map<quint64, QString> smileys; // code inside its brackets -> picture
    QHash<QString, QString> pictureAddresses;     // as a picker writes it -> picture
    QStringList alignments;
    QStringList faces;
    std::vector<Embed> embeds;

    static const Vocabulary &get()
    {
        // A function-local static: made on the first call and shared by every pass after it.
        static const Vocabulary vocabulary;
        return vocabulary;
    }

private:
    Vocabulary()
    {
        tags[asciiKey(u"b", false)] = TagB;
        tags[asciiKey(u"i", false)] = TagI;
        tags[asciiKey(u"u", false)] = TagU;
        const QStringList names = markup::colourNames();
        // The first entry is "None": no colour.
        for (qsizetype k = 1; k < names.size(); ++k) {
            // Every colour name must be ASCII and at most eight characters, or it would get key 0.
            Q_ASSERT(asciiKey(names[k], true) != 0);
            // Colour k in this list gets id TagFirstColour + k, so v.colours[id - TagFirstColour]
            // gives its name back.
            tags[asciiKey(names[k], true)] = TagFirstColour + int(colours.size());
            colours << names[k];
        }
        for (const palettes::Palette *palette :
             {&palettes::frmOrkut, &palettes::frmYahoo, &palettes::frmOther}) {
            for (const palettes::Picture &picture : palette->pictures) {
                if (!picture.picture)
                    continue; // nothing to show: an address like any other
                const QString written = palette->text(picture).trimmed();
                const QString path = QString::fromLatin1(picture.picture);
                // A written text in brackets is a smiley code, keyed by what is inside, case kept;
                // anything else is an address matched exactly. A later palette replaces an earlier
                // one's entry for the same text.
                if (written.startsWith(QLatin1Char('[')) && written.endsWith(QLatin1Char(']')))
                    smileys[asciiKey(QStringView(written).sliced(1, written.size() - 2), false)] =
                        path;
                else
                    pictureAddresses.insert(written, path);
            }
        }
        alignments = markup::alignments();
        faces = markup::fontNames();
        // embed() tries the templates in this order and takes the first one that matches whole.
        embeds.push_back(
            makeEmbed(Inline::FlashMovie, strings::IdFlashEmbed, QStringLiteral("%swf%")));
        embeds.push_back(
            makeEmbed(Inline::Mp3Player, strings::IdMp3Embed, QStringLiteral("%mp3%")));
        embeds.push_back(makeEmbed(Inline::FlashClock, strings::IdClockEmbed, QString()));
    }
};

// The first occurrence of a needle at or after a position, for positions that only grow: each
// part of the scrap is searched once, however many times a search that fails is asked again.
class Finder
{
public:
    // The text must be the same on every call. Example: a search from 5 finds 40; asking from 12
    // returns 40 without searching; asking from 41 searches again.
    qsizetype find(QStringView text, QStringView needle, qsizetype from)
    {
        // Searches again only on the first call, when the position moved back, or when the cached
        // hit lies before from. A failed search from an earlier position stays valid, since
        // nothing further on can match.
        if (m_from < 0 || from < m_from || (m_found >= 0 && m_found < from)) {
            m_from = from;
            m_found = text.indexOf(needle, from);
        }
        return m_found;
    }

private:
    qsizetype m_from = -1;
    qsizetype m_found = -1;
};

// A tag that was opened: where, and how to name it.
struct Open
{
    // A TagId.
    int id;
    // False once closed out of order while entries above it are still open.
    bool alive;
    // True for the <p> and <font> templates, false for bracket tags.
    bool html;
    // Line and column of the opening tag, for the messages.
    int line;
    int column;
    // The span of the opening tag itself in the scrap.
    qsizetype start;
    qsizetype length;
};

class Pass
{
public:
    // One index list per TagId, and one Finder per literal of each embed; literal 0 is matched in
    // place, so its Finder goes unused.
    Pass(QStringView text, qsizetype renderLimit)
        : s(text), n(text.size()), m_renderLimit(renderLimit), v(Vocabulary::get()),
          m_sameTag(size_t(TagFirstColour + v.colours.size())), m_embedFinders(v.embeds.size())
    {
        for (size_t k = 0; k < v.embeds.size(); ++k)
            m_embedFinders[k].resize(size_t(v.embeds[k].literals.size()));
        // The first block exists from the start, so blocks.back() is always valid.
        m_result.blocks.emplace_back();
    }

    Analysis run();

private:
    // A surrogate pair counts as one character: with the line at 100 and one pair before it,
    // position 105 is column 105 - 100 - 1 + 1 = 5. Needs m_pairs counted up to at.
    qsizetype column(qsizetype at) const { return at - m_lineStart - m_pairs + 1; }
    void countPairs(qsizetype from, qsizetype to);
    // Only positions before the limit make blocks; the checks go on past it.
    bool rendering(qsizetype at) const { return at < m_renderLimit; }
    // The index of the break ending the current line, or n.
    qsizetype lineEnd();

    qsizetype bracket(qsizetype at);
    qsizetype html(qsizetype at);
    qsizetype embed(qsizetype at);
    qsizetype address(qsizetype at);

    void open(int id, bool html, qsizetype start, qsizetype end);
    void close(int id, qsizetype start, qsizetype end);
    void tagChanged(int id, qsizetype at);
    QString written(const Open &tag) const;
    void problem(qsizetype start, qsizetype length, const std::function<QString()> &text);

    void flushText(qsizetype end);
    // An element from at to end: the text before it ends there.
    void add(qsizetype at, qsizetype end, Inline item);
    void tag(int id, bool closing, bool html, qsizetype at, qsizetype end);
    void newBlock(Align align);
    std::vector<Inline> &inlines();
    Align currentAlign() const;

    QStringView s;
    qsizetype n;
    qsizetype m_renderLimit;
    const Vocabulary &v;

    int m_line = 1;
    qsizetype m_lineStart = 0;
    // Counted by the main loop for pairs it steps over, and by countPairs for elements passed over
    // whole.
    qsizetype m_pairs = 0; // surrogate pairs between the line's start and the scan
    qsizetype m_textStart = 0;

    // Open tags innermost last; a tag closed out of order stays as a dead entry until every
    // tag above it has gone, so that no closing ever searches the stack.
    std::vector<Open> m_open;
    // Entries are pushed in stack order, so back() is always the innermost live one of that tag.
    std::vector<std::vector<size_t>> m_sameTag; // by TagId: the live entries of m_open
    std::vector<std::vector<Finder>> m_embedFinders;
    // After a paragraph's end the next block starts with whatever comes next.
    bool m_blockPending = false;
    Align m_pendingAlign = Align::Left;
    qsizetype m_lineEnd = -1; // where the line at m_lineStart ends, once asked
    Style m_style;

    Analysis m_result;
    std::vector<Problem> m_found; // met during the pass, in order
    qsizetype m_foundCount = 0;
};

qsizetype Pass::lineEnd()
{
    // m_lineStart only grows, so a cached end before it belongs to an earlier line; each line is
    // scanned once.
    if (m_lineEnd < m_lineStart) {
        m_lineEnd = m_lineStart;
        while (m_lineEnd < n && !isBreak(s[m_lineEnd].unicode()))
            ++m_lineEnd;
    }
    return m_lineEnd;
}

void Pass::countPairs(qsizetype from, qsizetype to)
{
    // k + 1 < to keeps both halves of a counted pair inside [from, to).
    for (qsizetype k = from; k + 1 < to; ++k)
        if (s[k].isHighSurrogate() && s[k + 1].isLowSurrogate())
            ++m_pairs;
}

Analysis Pass::run()
{
    // The characters that may start something; everything else is text.
    static constexpr auto kMayStart = [] {
        // The string literal includes its terminating NUL, which would mark index 0, so that entry
        // is cleared below.
        std::array<bool, 128> table{};
        for (const char16_t c : u"[<hH\r\n")
            table[c] = true;
        table[0] = false;
        return table;
    }();
    const char16_t *const data = s.utf16();
    qsizetype i = 0;
    while (i < n) {
        // Skips ASCII characters not in the table and any non-ASCII unit except a high surrogate,
        // which stops the loop so that pairs are counted for columns.
        while (i < n && (data[i] < 128 ? !kMayStart[data[i]] : (data[i] & 0xFC00) != 0xD800))
            ++i;
        if (i >= n)
            break;
        const char16_t c = data[i];
        qsizetype end = 0;
        switch (c) {
        case u'\r':
        case u'\n': {
            // CR LF is one break; a CR or LF alone is one as well.
            const qsizetype length = (c == u'\r' && i + 1 < n && s[i + 1] == u'\n') ? 2 : 1;
            flushText(i);
            // Breaks past the render limit add no block.
            if (rendering(i)) {
                // A paragraph that just ended has started its block already.
                m_blockPending = false;
                m_result.blocks.push_back({currentAlign(), {}});
            }
            i += length;
            ++m_line;
            m_lineStart = i;
            m_pairs = 0;
            m_textStart = i;
            continue;
        }
        case u'[':
            end = bracket(i);
            break;
        case u'<':
            end = html(i);
            break;
        case u'h':
        case u'H':
            end = address(i);
            break;
        default:
            // A valid pair moves the column by one; a lone high surrogate falls through and is
            // passed as one unit.
            if (QChar::isHighSurrogate(c) && i + 1 < n && s[i + 1].isLowSurrogate()) {
                ++m_pairs;
                i += 2;
                continue;
            }
            break;
        }
        // 0 means not recognised: only the first character is passed, and m_textStart stays, so
        // the character stays part of the text run.
        i = end > 0 ? end : i + 1;
    }
    flushText(n);
    m_result.renderedAll = n <= m_renderLimit;

    // Whatever is still open was never closed, in the order it was opened.
    std::vector<Problem> unclosed;
    qsizetype unclosedCount = 0;
    for (const Open &tag : m_open) {
        if (!tag.alive)
            continue;
        // Counted even past the cap, so problemCount stays exact.
        if (++unclosedCount <= kListedProblems)
            unclosed.push_back({tag.line, tag.column, tag.start, tag.length,
                                QStringLiteral("Line %1, column %2: %3 is not closed.")
                                    .arg(tag.line)
                                    .arg(tag.column)
                                    .arg(written(tag))});
    }
    std::vector<Problem> &problems = m_result.problems;
    // Both lists are sorted by start, m_found because positions only grow and unclosed in opening
    // order, so merging keeps scrap order; on equal starts m_found comes first. Each holds up to
    // kListedProblems, so the total is trimmed below.
    problems.resize(m_found.size() + unclosed.size());
    std::merge(m_found.begin(), m_found.end(), unclosed.begin(), unclosed.end(), problems.begin(),
               [](const Problem &a, const Problem &b) { return a.start < b.start; });
    m_result.problemCount = m_foundCount + unclosedCount;

    if (n > kNetworkLimit) {
        // Where the rest starts; a line break cut in two leaves the rest on the next line.
        qsizetype rest = kNetworkLimit;
        // n > kNetworkLimit makes s[rest] and s[rest - 1] valid; a cut between CR and LF moves
        // past the LF.
        if (s[rest] == u'\n' && s[rest - 1] == u'\r')
            ++rest;
        int line = 1;
        qsizetype column = 1;
        for (qsizetype k = 0; k < rest; ++k) {
            const char16_t c = s[k].unicode();
            if (c == u'\n' || (c == u'\r' && (k + 1 >= n || s[k + 1] != u'\n'))) {
                ++line;
                column = 1;
            } else if (c != u'\r' &&
                       !(QChar::isHighSurrogate(c) && k + 1 < n && s[k + 1].isLowSurrogate())) {
                ++column;
            }
        }
        const Problem tooLong{line, int(column), rest, n - rest,
                              QStringLiteral("The scrap is %1 characters long; the network takes "
                                             "%2. The rest starts at line %3, column %4.")
                                  .arg(n)
                                  .arg(kNetworkLimit)
                                  .arg(line)
                                  .arg(column)};
        // upper_bound puts it after any problem with the same start.
        problems.insert(
            std::upper_bound(problems.begin(), problems.end(), tooLong,
                             [](const Problem &a, const Problem &b) { return a.start < b.start; }),
            tooLong);
        ++m_result.problemCount;
    }
    // Merging and the length problem can exceed the cap; problemCount keeps the full number.
    if (qsizetype(problems.size()) > kListedProblems)
        problems.resize(size_t(kListedProblems));
    return std::move(m_result);
}

qsizetype Pass::bracket(qsizetype at)
{
    // The longest name the pass knows fits in eight characters: look no further for the ']'.
    const qsizetype last = std::min(n, at + 10);
    qsizetype close = at + 1;
    // Another '[' or a line break ends the search too.
    while (close < last && s[close] != u']' && s[close] != u'[' && !isBreak(s[close].unicode()))
        ++close;
    if (close >= last || s[close] != u']')
        return 0;
    const QStringView inner = s.sliced(at + 1, close - at - 1);
    const qsizetype end = close + 1;

    // Smileys come first and are matched with case kept; text longer than eight characters or not
    // ASCII gets key 0.
    if (const auto smiley = v.smileys.find(asciiKey(inner, false)); smiley != v.smileys.end()) {
        add(at, end,
            {.kind = Inline::Picture,
             .style = m_style,
             .text = inner.toString(),
             .picture = smiley->second});
        return end;
    }
    const bool closing = inner.startsWith(u'/');
    const auto tag = v.tags.find(asciiKey(closing ? inner.sliced(1) : inner, true));
    if (tag == v.tags.end())
        return 0;
    this->tag(tag->second, closing, false, at, end);
    return end;
}

qsizetype Pass::html(qsizetype at)
{
    // Every tag the pass knows starts "<p", "</", "<f" or "<e".
    if (at + 1 >= n)
        return 0;
    // A quick check of the second character before any prefix comparison.
    switch (s[at + 1].unicode()) {
    case u'p':
    case u'P':
    case u'/':
    case u'f':
    case u'F':
    case u'e':
        break;
    default:
        return 0;
    }
    const QStringView rest = s.sliced(at);
    const auto startsWith = [&](QStringView prefix) {
        return rest.startsWith(prefix, Qt::CaseInsensitive);
    };
    // A quoted value of the template, one of the list's entries; returns the index past its
    // closing quote, or 0.
    const auto listed = [&](qsizetype from, const QStringList &entries, qsizetype &entry) {
        // The value may run up to 40 units before its closing quote; entry is left at the index
        // that matched, and the match ignores case.
        const qsizetype last = std::min(n, from + 40);
        qsizetype quote = from;
        while (quote < last && s[quote] != u'"')
            ++quote;
        if (quote >= last)
            return qsizetype(0);
        const QStringView value = s.sliced(from, quote - from);
        for (entry = 0; entry < entries.size(); ++entry)
            if (value.compare(entries[entry], Qt::CaseInsensitive) == 0)
                return quote + 1;
        return qsizetype(0);
    };

    qsizetype entry = 0;
    if (startsWith(u"<p align=\"")) {
        const qsizetype quote = listed(at + 10, v.alignments, entry);
        // The closing quote must be followed at once by '>'.
        if (quote == 0 || quote >= n || s[quote] != u'>')
            return 0;
        tag(TagP, false, true, at, quote + 1);
        return quote + 1;
    }
    if (startsWith(u"</p>")) {
        tag(TagP, true, true, at, at + 4);
        return at + 4;
    }
    if (startsWith(u"<font face=\"")) {
        const qsizetype quote = listed(at + 12, v.faces, entry);
        const QStringView size = u"size=\"";
        // After the face: a space, size=", one digit from 1 to 7, a quote and '>', as in <font
        // face="X" size="3">; the bound keeps s[digit + 2] inside the scrap. tagChanged reads this
        // exact shape back.
        if (quote == 0 || quote + 1 + size.size() + 2 >= n || s[quote] != u' ' ||
            !s.sliced(quote + 1).startsWith(size, Qt::CaseInsensitive))
            return 0;
        const qsizetype digit = quote + 1 + size.size();
        if (s[digit] < u'1' || s[digit] > u'7' || s[digit + 1] != u'"' || s[digit + 2] != u'>')
            return 0;
        tag(TagFont, false, true, at, digit + 3);
        return digit + 3;
    }
    if (startsWith(u"</font>")) {
        tag(TagFont, true, true, at, at + 7);
        return at + 7;
    }
    return embed(at);
}

qsizetype Pass::embed(qsizetype at)
{
    for (size_t k = 0; k < v.embeds.size(); ++k) {
        const Embed &e = v.embeds[k];
        // The first literal must match here, case kept; the rest are searched for in order.
        if (!s.sliced(at).startsWith(e.literals[0]))
            continue;
        qsizetype pos = at + e.literals[0].size();
        QStringList values;
        bool matched = true;
        for (qsizetype slot = 0; slot < e.names.size(); ++slot) {
            const QString &next = e.literals[slot + 1];
            // The Finder of each slot keeps a line that starts a template but never completes it
            // from being searched again from each later start.
            const qsizetype found = m_embedFinders[k][size_t(slot + 1)].find(s, next, pos);
            // A value never runs over a line break: the templates are one line each.
            if (found < 0 || found > lineEnd()) {
                matched = false;
                break;
            }
            values << s.sliced(pos, found - pos).toString();
            pos = found + next.size();
        }
        if (!matched)
            continue;
        // The main loop does not see inside the embed, so its pairs are counted here for later
        // columns.
        countPairs(at, pos);
        const auto value = [&](int slot, const QString &fixed) {
            // A placeholder's value when the template has one, else the value written in the
            // template.
            return slot >= 0 ? values[slot] : fixed;
        };
        add(at, pos,
            {.kind = e.kind,
             .style = m_style,
             .text = value(e.addressSlot, QString()),
             .width = value(e.widthSlot, e.width),
             .height = value(e.heightSlot, e.height)});
        return pos;
    }
    return 0;
}

qsizetype Pass::address(qsizetype at)
{
    const QStringView rest = s.sliced(at);
    qsizetype scheme = 0;
    if (rest.startsWith(u"http://", Qt::CaseInsensitive))
        scheme = 7;
    else if (rest.startsWith(u"https://", Qt::CaseInsensitive))
        scheme = 8;
    else
        return 0;
    qsizetype end = at + scheme;
    // The address runs until white space, a line break, a bracket, an angle bracket or a quote.
    while (end < n) {
        const char16_t c = s[end].unicode();
        if (c == u' ' || c == u'\t' || isBreak(c) || c == u'[' || c == u']' || c == u'<' ||
            c == u'>' || c == u'"')
            break;
        ++end;
    }
    const QStringView token = s.sliced(at, end - at);
    qsizetype pathEnd = token.size();
    for (qsizetype k = scheme; k < token.size(); ++k)
        if (token[k] == u'?' || token[k] == u'#') {
            pathEnd = k;
            break;
        }
    const QStringView path = token.first(pathEnd);
    Inline item{.style = m_style, .text = token.toString()};
    if (path.endsWith(u".gif", Qt::CaseInsensitive) ||
        path.endsWith(u".jpg", Qt::CaseInsensitive) ||
        path.endsWith(u".jpeg", Qt::CaseInsensitive) ||
        path.endsWith(u".png", Qt::CaseInsensitive)) {
        // Looked up by the whole address exactly; an unknown one becomes Unknown and is shown as
        // text.
        const QString picture = v.pictureAddresses.value(item.text);
        item.kind = picture.isEmpty() ? Inline::Unknown : Inline::Picture;
        item.picture = picture;
    } else {
        qsizetype hostEnd = scheme;
        // The host ends at the first '/' or, before a port, ':'.
        while (hostEnd < pathEnd && token[hostEnd] != u'/' && token[hostEnd] != u':')
            ++hostEnd;
        QString host = token.sliced(scheme, hostEnd - scheme).toString().toLower();
        if (host.startsWith(QLatin1String("www.")))
            host.remove(0, 4);
        const bool video =
            host == QLatin1String("youtube.com") || host.endsWith(QLatin1String(".youtube.com")) ||
            host == QLatin1String("youtu.be") || host.startsWith(QLatin1String("video.google."));
        item.kind = video ? Inline::Video : Inline::Text;
    }
    countPairs(at, end);
    // Any other address is text; it is passed over whole, so that no part of it is read twice.
    if (item.kind != Inline::Text)
        add(at, end, std::move(item));
    return end;
}

void Pass::tag(int id, bool closing, bool html, qsizetype at, qsizetype end)
{
    // The tag itself is never text: the run before it is flushed and the next starts after it.
    flushText(at);
    m_textStart = end;
    if (closing)
        close(id, at, end);
    else
        open(id, html, at, end);
}

void Pass::open(int id, bool html, qsizetype start, qsizetype end)
{
    // The index is taken before the push, so it is the new entry's position.
    m_sameTag[size_t(id)].push_back(m_open.size());
    m_open.push_back({id, true, html, m_line, int(column(start)), start, end - start});
    tagChanged(id, start);
}

void Pass::close(int id, qsizetype start, qsizetype end)
{
    std::vector<size_t> &same = m_sameTag[size_t(id)];
    // With no live tag of this kind the closing is only reported; stack and style stay as they
    // are.
    if (same.empty()) {
        problem(start, end - start, [&] {
            return QStringLiteral("Line %1, column %2: %3 has no opening tag.")
                .arg(m_line)
                .arg(column(start))
                .arg(s.sliced(start, end - start));
        });
        return;
    }
    const size_t index = same.back();
    same.pop_back();
    // Dead entries are popped at each close, so m_open.back() is always live and names the tag
    // that should have been closed.
    if (index != m_open.size() - 1)
        problem(start, end - start, [&] {
            return QStringLiteral("Line %1, column %2: %3 closes %4 out of order.")
                .arg(m_line)
                .arg(column(start))
                .arg(s.sliced(start, end - start), written(m_open.back()));
        });
    // Example: b then i open; closing b marks entry 0 dead under live entry 1; closing i then pops
    // both. Only dead entries are popped, so the indices in m_sameTag stay valid.
    m_open[index].alive = false;
    while (!m_open.empty() && !m_open.back().alive)
        m_open.pop_back();
    tagChanged(id, start);
}

QString Pass::written(const Open &tag) const
{
    if (!tag.html)
        return s.sliced(tag.start, tag.length).toString();
    // "<p" or "<font" as written, without the template's attributes.
    const qsizetype name = tag.id == TagP ? 1 : 4;
    return QLatin1Char('<') + s.sliced(tag.start + 1, name) + QLatin1Char('>');
}

void Pass::tagChanged(int id, qsizetype at)
{
    // Style is only tracked where blocks are made.
    if (!rendering(at))
        return;
    const auto innermost = [this](int tag) -> const Open * {
        const std::vector<size_t> &same = m_sameTag[size_t(tag)];
        // The pointer stands in for "any open": assigning it to a bool style field gives true when
        // non-null.
        return same.empty() ? nullptr : &m_open[same.back()];
    };
    switch (id) {
    case TagB:
        m_style.bold = innermost(TagB);
        break;
    case TagI:
        m_style.italic = innermost(TagI);
        break;
    case TagU:
        m_style.underline = innermost(TagU);
        break;
    case TagP:
        // Opening or closing a paragraph starts a block aligned by the innermost paragraph still
        // open.
        newBlock(currentAlign());
        break;
    case TagFont:
        if (const Open *font = innermost(TagFont)) {
            // <font face="F" size="N">: the face between the first quotes, N before the end.
            const QStringView tag = s.sliced(font->start, font->length);
            // The face starts after <font face=" (12 units); the template check in html() ensures
            // it is one of the listed faces, stored as the list spells it.
            const qsizetype faceStart = 12;
            const qsizetype faceEnd = tag.indexOf(u'"', faceStart);
            const QStringView face = tag.sliced(faceStart, faceEnd - faceStart);
            for (const QString &listed : v.faces)
                if (face.compare(listed, Qt::CaseInsensitive) == 0)
                    m_style.face = listed;
            // The size digit sits before the closing "> , as in size="3">.
            m_style.size = tag[tag.size() - 3].unicode() - u'0';
        } else {
            m_style.face.clear();
            m_style.size = 0;
        }
        break;
    default: {
        // The innermost colour of all those open.
        const Open *inner = nullptr;
        int innerId = 0;
        // Entries of m_open lie in one vector, so the higher address is the one opened later, that
        // is, innermost.
        for (int colour = TagFirstColour; colour < int(m_sameTag.size()); ++colour)
            if (const Open *tag = innermost(colour); tag && (!inner || tag > inner)) {
                inner = tag;
                innerId = colour;
            }
        m_style.colour = inner ? v.colours[innerId - TagFirstColour] : QString();
        break;
    }
    }
}

Align Pass::currentAlign() const
{
    const std::vector<size_t> &paragraphs = m_sameTag[TagP];
    if (paragraphs.empty())
        return Align::Left;
    const Open &p = m_open[paragraphs.back()];
    // <p align="X">: X between the quotes.
    const QStringView value = s.sliced(p.start + 10, p.length - 12);
    for (qsizetype k = 0; k < v.alignments.size(); ++k)
        if (value.compare(v.alignments[k], Qt::CaseInsensitive) == 0)
            return Align(std::min<qsizetype>(k, 2)); // the list reads Left, Center, Right
    return Align::Left;
}

void Pass::problem(qsizetype start, qsizetype length, const std::function<QString()> &text)
{
    // Past the listed ones a problem is only counted: its text would cost more than finding it.
    if (++m_foundCount <= kListedProblems)
        m_found.push_back({m_line, int(column(start)), start, length, text()});
}

void Pass::flushText(qsizetype end)
{
    // Text past the render limit is never added; m_textStart is moved by the callers, not here.
    const qsizetype stop = std::min(end, m_renderLimit);
    if (stop > m_textStart) {
        std::vector<Inline> &items = inlines();
        const QStringView text = s.sliced(m_textStart, stop - m_textStart);
        // Text next to text of the same style joins the last item, so a run split by unrecognised
        // characters stays one item.
        if (!items.empty() && items.back().kind == Inline::Text && items.back().style == m_style)
            items.back().text += text;
        else
            items.push_back({.style = m_style, .text = text.toString()});
    }
}

void Pass::add(qsizetype at, qsizetype end, Inline item)
{
    flushText(at);
    // The text position moves past the element even when it is not rendered.
    m_textStart = end;
    if (rendering(at))
        inlines().push_back(std::move(item));
}

std::vector<Inline> &Pass::inlines()
{
    // A pending block opens only when something goes into it, so a paragraph tag followed by
    // nothing leaves no empty block.
    if (std::exchange(m_blockPending, false))
        m_result.blocks.push_back({m_pendingAlign, {}});
    return m_result.blocks.back().inlines;
}

void Pass::newBlock(Align align)
{
    Block &last = m_result.blocks.back();
    // An empty block no paragraph is waiting on, like one after a line break, just takes the new
    // alignment.
    if (last.inlines.empty() && !m_blockPending) {
        last.align = align;
    } else {
        m_blockPending = true;
        m_pendingAlign = align;
    }
}

} // namespace

Analysis analyse(QStringView scrap, qsizetype renderLimit)
{
    // Each call uses a fresh pass; only the Vocabulary is shared.
    return Pass(scrap, renderLimit).run();
}

QStringList problemTexts(const Analysis &analysis)
{
    QStringList texts;
    for (const Problem &problem : analysis.problems)
        texts << problem.text;
    // An analysis with counted but unlisted problems always has some listed ones, since listing
    // stops only after kListedProblems.
    if (texts.isEmpty())
        texts << QStringLiteral("No problems found.");
    return texts;
}

} // namespace preview
