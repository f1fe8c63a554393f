#pragma once

// Shared by the benchmarks: sample scraps, timing, medians and the printed report.
//
// Every benchmark prints a table, then one line per figure that starts with "SUMMARY" and says
// whether the figure meets its target. The machine may be shared and noisy, so figures are
// medians of many interleaved runs, and ratios compare runs made side by side.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace bench {

// Headless runs draw two harmless warnings from Qt, often: the offscreen platform cannot raise
// windows, and XDG_RUNTIME_DIR is unset. Everything else still gets through.
inline void quietKnownNoise()
{
    static QtMessageHandler next = nullptr;
    next = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (message.contains(QLatin1String("does not support raise()")) ||
                message.contains(QLatin1String("XDG_RUNTIME_DIR")))
                return;
            next(type, context, message);
        });
}

// Every benchmark runs headless with the fades at full speed unless told otherwise; call before
// the application object is made.
inline void prepareHeadlessRun()
{
    quietKnownNoise();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QUILLORY_FADE_PACE_MS"))
        qputenv("QUILLORY_FADE_PACE_MS", "0");
}

inline constexpr qsizetype KiB = 1024;
inline constexpr qsizetype MiB = 1024 * KiB;

// Scrap-like text of exactly `bytes` UTF-8 bytes: words of mixed length, a few accented letters,
// a CR LF about every 80 characters. The same size always gives the same text.
inline QByteArray sampleScrap(qsizetype bytes)
{
    static const char *const kWords[] = {
        "oi",          "tudo",       "bem",           "saudade", "amigo",
        "[B]",         "festa",      "ontem",         "foi",     "demais",
        "voc\xC3\xAA", "n\xC3\xA3o", "sabe",          "como",    "a\xC3\xA7\xC3\xA3o",
        "beijos",      "[/B]",       "caf\xC3\xA9",   "muito",   "legal",
        "te",          "vejo",       "amanh\xC3\xA3", "!!",      "scrap",
        "kkkk",        "foto",       "linda",         ":-)",     "abra\xC3\xA7o",
        "de",          "novo"};
    constexpr int kWordCount = int(sizeof(kWords) / sizeof(kWords[0]));
    QByteArray text;
    text.reserve(bytes + 16);
    quint32 seed = 0x2545F491u ^ quint32(bytes);
    qsizetype lineLength = 0;
    while (text.size() < bytes) {
        seed = seed * 1664525u + 1013904223u;
        const char *word = kWords[(seed >> 16) % kWordCount];
        const qsizetype length = qsizetype(std::strlen(word));
        if (lineLength > 0 && lineLength + 1 + length > 80) {
            text += "\r\n";
            lineLength = 0;
        } else if (lineLength > 0) {
            text += ' ';
            ++lineLength;
        }
        text += word;
        lineLength += length;
    }
    // Cut to size without splitting a character or a line break.
    qsizetype cut = bytes;
    while (cut > 0 && cut < text.size() &&
           ((uchar(text[cut]) & 0xC0) == 0x80 || text[cut] == '\n'))
        --cut;
    text.truncate(cut);
    while (text.size() < bytes)
        text += 'x';
    return text;
}

// Text of exactly `bytes` bytes on one line. Without blanks it is a pasted data blob: letters
// and digits with no break opportunity anywhere. With blanks it is sampleScrap's text with each
// CR LF made two blanks.
inline QByteArray sampleOneLine(qsizetype bytes, bool blanks)
{
    if (blanks)
        return sampleScrap(bytes).replace("\r\n", "  ");
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray text(bytes, Qt::Uninitialized);
    quint32 seed = 0x9E3779B9u ^ quint32(bytes);
    for (char &c : text) {
        seed = seed * 1664525u + 1013904223u;
        c = kDigits[(seed >> 16) % 62];
    }
    return text;
}

// The same bytes in lines of 80 characters: each 79th and 80th byte becomes CR LF.
inline QByteArray inLines(QByteArray text)
{
    for (qsizetype at = 78; at + 1 < text.size(); at += 80) {
        text[at] = '\r';
        text[at + 1] = '\n';
    }
    return text;
}

inline QString sizeName(qsizetype bytes)
{
    return bytes >= MiB ? QString::number(bytes / MiB) + QLatin1String(" MiB")
                        : QString::number(bytes / KiB) + QLatin1String(" KiB");
}

using Clock = std::chrono::steady_clock;

inline double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

template <typename F> double timeMs(F &&f)
{
    const auto start = Clock::now();
    f();
    return millisecondsSince(start);
}

inline double quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const auto low = size_t(std::floor(at));
    const auto high = size_t(std::ceil(at));
    return values[low] + (values[high] - values[low]) * (at - double(low));
}

inline double median(const std::vector<double> &values)
{
    return quantile(values, 0.5);
}

// One figure with its target, printed as the benchmark's closing lines.
inline void summary(const char *benchmark, const QString &figure, const QString &value,
                    const QString &target, bool met)
{
    std::printf("SUMMARY %s: %s = %s (target %s: %s)\n", benchmark, qPrintable(figure),
                qPrintable(value), qPrintable(target), met ? "met" : "MISSED");
    std::fflush(stdout);
}

inline QString fixed(double value, int decimals = 2)
{
    return QString::number(value, 'f', decimals);
}

} // namespace bench
