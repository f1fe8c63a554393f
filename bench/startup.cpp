// Start-up time: Quillory against a bare Qt program with a window of the same make-up, each a
// separate process timed from its start until it quits once its window is shown and painted.
//
//     bench_startup [runs]      (default 41 runs of each, interleaved, after 3 warm-up runs)

#include "BenchSupport.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// The process environment, handed to each child by posix_spawn so the variables set in main reach
// both probes.
extern char **environ;

namespace {

using bench::Clock;

// The folder holding this executable, found through the /proc/self/exe link, so the two probe
// programs are looked up beside it whatever the working directory is.
std::filesystem::path here()
{
    return std::filesystem::canonical("/proc/self/exe").parent_path();
}

// Wall time from spawning the program to its exit, in milliseconds; negative on failure.
double timedRun(const std::vector<std::string> &command)
{
    // posix_spawn takes a NULL-terminated array of C strings; these point into command's strings,
    // which outlive the call.
    std::vector<char *> argv;
    for (const std::string &arg : command)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both output streams of the child go to /dev/null, so nothing it prints mixes with the table.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The clock starts before the spawn, so process creation counts toward the time.
    const auto start = Clock::now();
    pid_t pid = 0;
    // argv[0] must be a full path here, because posix_spawn, unlike posix_spawnp, does not search
    // PATH.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    // A run counts only if the child ended through exit with status 0; a crash or a signal yields
    // -1.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return bench::millisecondsSince(start);
}

// Runs the app with --count and returns the first line it prints, at most 255 characters, such as
// "3 4 1 1 2 640 480"; empty when the pipe cannot be opened or nothing is read.
std::string makeUp(const std::string &app)
{
    const std::string command = app + " --count 2>/dev/null";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::array<char, 256> line{};
    const bool got = std::fgets(line.data(), int(line.size()), pipe) != nullptr;
    pclose(pipe);
    return got ? std::string(line.data()) : std::string();
}

} // namespace

int main(int argc, char *argv[])
{
    // At least 3 runs; a non-numeric argument reads as 0 and so becomes 3.
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 41;
    // Set before any spawn, so both programs inherit the same offscreen platform, fade pace and
    // muted platform logging.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QUILLORY_FADE_PACE_MS", "0", 1);
    setenv("QT_LOGGING_RULES", "qt.qpa.*=false", 1);

    const std::string app = (here() / "bench_startup_app").string();
    const std::string bare = (here() / "bench_startup_bare").string();
    const std::string counts = makeUp(app);
    std::vector<std::string> bareCommand{bare};
    {
        // strtol moves rest past each number and returns 0 once the text runs out, so bareCommand
        // always ends up with the path plus seven entries.
        char *rest = const_cast<char *>(counts.c_str());
        for (int i = 0; i < 7; ++i)
            bareCommand.emplace_back(std::to_string(std::strtol(rest, &rest, 10)));
    }
    // Index 7 is the height; a 0 there means the line was empty or too short.
    if (counts.empty() || bareCommand[7] == "0") {
        std::fprintf(stderr, "bench_startup: could not read the main window's make-up\n");
        return 1;
    }
    std::printf("Start-up to the main window shown and painted (offscreen, fade pace 0)\n");
    std::printf("main window: %s labels, %s buttons, %s lists, %s text boxes, %s others, "
                "%sx%s\n\n",
                bareCommand[1].c_str(), bareCommand[2].c_str(), bareCommand[3].c_str(),
                bareCommand[4].c_str(), bareCommand[5].c_str(), bareCommand[6].c_str(),
                bareCommand[7].c_str());

    const std::vector<std::string> appCommand{app};
    // Three warm-up pairs whose times are thrown away.
    for (int i = 0; i < 3; ++i) {
        timedRun(appCommand);
        timedRun(bareCommand);
    }
    std::vector<double> appTimes, bareTimes, ratios;
    for (int i = 0; i < runs; ++i) {
        // Alternate which goes first, so a drift in the machine's load favours neither.
        double a = 0, b = 0;
        if (i % 2 == 0) {
            a = timedRun(appCommand);
            b = timedRun(bareCommand);
        } else {
            b = timedRun(bareCommand);
            a = timedRun(appCommand);
        }
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "bench_startup: a probe failed; run %s by hand to see why\n",
                         a < 0 ? app.c_str() : bare.c_str());
            return 1;
        }
        appTimes.push_back(a);
        bareTimes.push_back(b);
        // Each paired ratio compares two runs made back to back, under nearly the same load.
        ratios.push_back(a / b);
    }

    std::printf("%-22s %6s %9s %9s %9s\n", "program", "runs", "min ms", "median ms", "p90 ms");
    const auto row = [runs](const char *name, const std::vector<double> &t) {
        std::printf("%-22s %6d %9.1f %9.1f %9.1f\n", name, runs, bench::quantile(t, 0),
                    bench::median(t), bench::quantile(t, 0.9));
    };
    row("Quillory", appTimes);
    row("bare Qt, same widgets", bareTimes);
    std::printf("\n");

    // The pass mark uses the ratio of medians and passes at 1.3 or below; the median of paired
    // ratios is only printed beside it.
    const double ratio = bench::median(appTimes) / bench::median(bareTimes);
    bench::summary("startup", QStringLiteral("start-up vs bare Qt program (ratio of medians)"),
                   bench::fixed(ratio) + QLatin1String("x (") +
                       bench::fixed(bench::median(appTimes), 1) + QLatin1String(" ms vs ") +
                       bench::fixed(bench::median(bareTimes), 1) +
                       QLatin1String(" ms; median of paired ratios ") +
                       bench::fixed(bench::median(ratios)) + QLatin1String("x)"),
                   QStringLiteral("<= 1.3x"), ratio <= 1.3);
    return 0;
}
