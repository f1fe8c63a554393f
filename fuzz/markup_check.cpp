// The markup model on any scrap: no crash, problems that point into the scrap in order, and a
// cost that stays linear.
//
// Input: a flags byte, then the scrap. Flags: 1 read the scrap as UTF-16, 2 render only part of
// it, 4 the watchdog: the scrap repeated to 32 Ki and to 256 Ki characters. A linear pass takes
// about eight times as long at the larger size and a few milliseconds; a quadratic one 64 times,
// and seconds. The machine may be busy, so only both together fail.

#include "FuzzInput.h"
#include "preview/MarkupModel.h"

#include <chrono>

namespace {

void checkAnalysis(const QString &scrap, const preview::Analysis &analysis)
{
    FUZZ_CHECK(analysis.problemCount >= qsizetype(analysis.problems.size()));
    FUZZ_CHECK(qsizetype(analysis.problems.size()) <= preview::kListedProblems);
    FUZZ_CHECK(!analysis.blocks.empty());
    qsizetype previous = 0;
    for (const preview::Problem &problem : analysis.problems) {
        FUZZ_CHECK(problem.line >= 1 && problem.column >= 1);
        FUZZ_CHECK(problem.start >= previous);
        FUZZ_CHECK(problem.length >= 0 && problem.start + problem.length <= scrap.size());
        FUZZ_CHECK(!problem.text.isEmpty());
        previous = problem.start;
    }
    if (scrap.size() <= preview::kNetworkLimit)
        FUZZ_CHECK(analysis.problemCount == 0 || analysis.problems.front().start < scrap.size());
}

double secondsFor(const QString &scrap)
{
    const auto start = std::chrono::steady_clock::now();
    const preview::Analysis analysis = preview::analyse(scrap);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    checkAnalysis(scrap, analysis);
    return took.count();
}

QString repeatedTo(const QString &unit, qsizetype size)
{
    QString text;
    text.reserve(size + unit.size());
    while (text.size() < size)
        text += unit;
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzing::Input input(data, size);
    const std::uint8_t flags = input.byte();
    const QString scrap = fuzzing::text(input.rest(), flags & 1);
    const qsizetype renderLimit = (flags & 2) ? scrap.size() / 2 : preview::kRenderLimit;
    checkAnalysis(scrap, preview::analyse(scrap, renderLimit));

    if ((flags & 4) && !scrap.isEmpty()) {
        // The smaller size twice, to warm up; then the best of two at each size.
        const QString small = repeatedTo(scrap, 32 * 1024);
        const QString large = repeatedTo(scrap, 256 * 1024);
        secondsFor(small);
        const double smallTime = std::min(secondsFor(small), secondsFor(small));
        const double largeTime = std::min(secondsFor(large), secondsFor(large));
        if (largeTime > 1.0 && largeTime > 32 * smallTime) {
            std::fprintf(stderr, "not linear: %.1f ms at 32 Ki, %.1f ms at 256 Ki\n",
                         smallTime * 1e3, largeTime * 1e3);
            std::abort();
        }
    }
    return 0;
}
