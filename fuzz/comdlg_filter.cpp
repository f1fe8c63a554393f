// The file dialogs' filter as clsComDlg converts it and reads the chosen entry back, through the
// public calls with the dialog hook standing in for the user.
//
// Input: a flags byte, the entry the "user" chooses, the FilterIndex passed in, then the filter
// text. Flags: 1 Save instead of Open, 2 cancel, 4 pad the filter to around the longest length
// allowed, 8 read the text as UTF-16, 16 the dialog hands back a list of its own (the second half
// of the text, as raw bytes), 32 the chosen entry is a full 32-bit number (else a small one).
// The padded length is 32760 plus the flag byte's top two bits times 3.

#include "FuzzInput.h"
#include "commondlg/clsComDlg.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"

#include <QStringList>

namespace {

using platform::OPENFILENAME;

constexpr qsizetype kMaxFilterLength = 32766;

// The entry `index` (1-based) of a NUL-separated list of description/pattern pairs, worked out
// from the list's parts rather than by walking it: the description and the pattern joined by
// their NUL, or the empty string when there is no such entry or only NULs follow its start.
QString expectedEntry(const QString &list, qint64 index)
{
    if (list.isEmpty() || index < 1)
        return QStringLiteral("");
    const QStringList parts = list.split(QChar(u'\0'));
    const qint64 description = 2 * (index - 1);
    if (description >= qint64(parts.size()) - 1)
        return QStringLiteral("");
    qsizetype start = 0;
    for (qint64 i = 0; i < description; ++i)
        start += parts[qsizetype(i)].size() + 1;
    bool onlyNuls = true;
    for (qsizetype i = start; i < list.size() && onlyNuls; ++i)
        onlyNuls = list[i] == QChar(u'\0');
    if (onlyNuls)
        return QStringLiteral("");
    return parts[qsizetype(description)] + QChar(u'\0') + parts[qsizetype(description) + 1];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzing::Input input(data, size);
    const std::uint8_t flags = input.byte();
    const bool save = flags & 1;
    const bool cancel = flags & 2;
    const bool pad = flags & 4;
    const bool utf16 = flags & 8;
    const bool ownList = flags & 16;
    const std::int32_t chosen = (flags & 32) ? input.int32() : std::int8_t(input.byte());
    const std::int32_t filterIndex = std::int8_t(input.byte());
    QByteArray payload = input.rest();
    QByteArray handedBack;
    if (ownList) {
        handedBack = payload.mid(payload.size() / 2);
        payload.truncate(payload.size() / 2);
    }
    QString filter = fuzzing::text(payload, utf16);
    if (pad && !filter.isEmpty()) {
        const qsizetype length = 32760 + (flags >> 6) * 3;
        while (filter.size() < length)
            filter += filter;
        filter.truncate(length);
    }

    int calls = 0;
    QByteArray seenList;
    platform::DWORD seenIndex = 0;
    platform::CommDlgHooks hooks;
    const auto answer = [&](OPENFILENAME &ofn) {
        ++calls;
        seenList = ofn.lpstrFilter;
        seenIndex = ofn.nFilterIndex;
        if (cancel)
            return platform::BOOL(0);
        ofn.lpstrFile = QByteArray("/tmp/chosen.txt\0", 16);
        ofn.nFilterIndex = platform::DWORD(chosen);
        if (ownList)
            ofn.lpstrFilter = handedBack;
        return platform::BOOL(1);
    };
    hooks.getOpenFileName = answer;
    hooks.getSaveFileName = answer;
    hooks.unexpected = [](const char *) {
        FUZZ_CHECK(false);
    };
    const platform::ScopedCommDlgHooks scripted(hooks);

    clsComDlg dialog;
    bool chose = false;
    QString outFilter;
    clsComDlg::LONG outIndex = 0;
    try {
        if (save) {
            clsComDlg::SaveFileNameParams p{.Filter = filter, .FilterIndex = filterIndex};
            chose = dialog.VBGetSaveFileName(p);
            outFilter = p.Filter;
            outIndex = p.FilterIndex;
        } else {
            clsComDlg::OpenFileNameParams p{.Filter = filter, .FilterIndex = filterIndex};
            chose = dialog.VBGetOpenFileName(p);
            outFilter = p.Filter;
            outIndex = p.FilterIndex;
        }
    } catch (const platform::RuntimeError &error) {
        // Only a filter over the limit is refused, as Overflow, before any dialog shows.
        FUZZ_CHECK(filter.size() > kMaxFilterLength);
        FUZZ_CHECK(error.number() == platform::ErrOverflow);
        FUZZ_CHECK(calls == 0);
        return 0;
    }
    FUZZ_CHECK(filter.size() <= kMaxFilterLength);
    FUZZ_CHECK(calls == 1);

    // The dialog got the filter with every '|' and ':' turned into NUL, then NUL NUL. Both are
    // ASCII, so this can be done on the encoded bytes, which never hold them inside a character.
    QByteArray expected = platform::toAnsi(filter);
    for (char &c : expected) {
        if (c == '|' || c == ':')
            c = '\0';
    }
    expected.append(2, '\0');
    FUZZ_CHECK(seenList == expected);
    FUZZ_CHECK(seenIndex == platform::DWORD(filterIndex));

    FUZZ_CHECK(chose == !cancel);
    FUZZ_CHECK(!outFilter.isNull());
    if (cancel) {
        FUZZ_CHECK(outFilter.isEmpty());
        FUZZ_CHECK(outIndex == (save ? 0 : -1));
        return 0;
    }
    FUZZ_CHECK(outIndex == chosen);
    const QString list = platform::fromAnsi(ownList ? handedBack : expected);
    FUZZ_CHECK(outFilter == expectedEntry(list, chosen));
    return 0;
}
