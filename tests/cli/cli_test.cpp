// The command-line reader as a user runs it: exit status, standard output and
// standard error.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/symbol_files.h"
#include "support/zint_symbol.h"
#include "support/test_paths.h"

namespace ecc200 {
namespace {

// Runs the built command-line program in a child process and checks its exit status and the exact
// text on both output streams. Each test builds an argument list, hands it to the runner and
// inspects the returned record, whose exit code stays -1 unless the child exits normally. The
// expected codes are 0 for success, 1 when the picture holds nothing that decodes, and 2 for bad
// arguments or an unreadable file. Tests that need a real symbol skip when zint is absent.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string readAll(int fd) {
    std::string text;
    char chunk[4096];
    // Ends on 0, when every write end of a pipe is closed or a file is at its end, and also on -1,
    // an error; what was read until then is returned.
    ssize_t n = 0;
    while ((n = read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(n));
    return text;
}

// Runs the reader with these arguments (no shell) and collects what it writes.
RunResult runCli(const std::vector<std::string>& args) {
    RunResult result;
    // The build tree's reader when the environment names none.
    const char* fromEnvironment = std::getenv("ECC200_CLI");
    const std::string cliPath = fromEnvironment != nullptr
                                    ? std::string(fromEnvironment)
                                    : std::string(ECC200_BINARY_DIR) + "/ecc200";
    const char* cli = cliPath.c_str();
    // Standard error goes through a file so that neither pipe can fill up.
    static int runNumber = 0;
    // The process id keeps test processes running side by side apart, the counter separates runs
    // within one process. The name is fixed before the fork, so parent and child agree on it.
    const std::string errPath = testing::scratchPath(
        "cli_stderr_" + std::to_string(getpid()) + "_" + std::to_string(++runNumber) + ".txt");
    int outPipe[2];
    if (pipe(outPipe) != 0) {
        ADD_FAILURE() << "pipe failed";
        return result;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        const int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The child's standard output becomes the pipe and its standard error the file; the
        // original descriptors are then no longer needed and are closed before the program starts.
        dup2(outPipe[1], 1);
        dup2(errFd, 2);
        close(outPipe[0]);
        close(outPipe[1]);
        close(errFd);
        // execv wants an array of mutable char pointers ended by a null. The strings belong to
        // args and cliPath, which outlive the call.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(cli));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(cli, argv.data());
        // Reached only when execv fails. _exit skips the test program's exit handlers and buffered
        // output, which the child inherited, and 127 matches none of the codes the tests expect.
        _exit(127);
    }
    // The parent must drop its own write end, or the read below would never see the end of the
    // pipe and would hang.
    close(outPipe[1]);
    // Drained before waiting: a child with more output than the pipe holds would block on writing,
    // and waitpid would never return.
    result.out = readAll(outPipe[0]);
    close(outPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal has no exit code and is reported as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Opened only after the child has ended, so the file holds all it wrote.
    const int errFd = open(errPath.c_str(), O_RDONLY);
    if (errFd >= 0) {
        result.err = readAll(errFd);
        close(errFd);
    }
    std::remove(errPath.c_str());
    return result;
}

TEST(Cli, PrintsTheMessageBytesAndANewline) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    static const char kBytes[] = "two\nlines \xfe\x00 and a zero";
    // The explicit length keeps the zero byte inside the message; a plain C string would end
    // there.
    const std::string message(kBytes, sizeof kBytes - 1);
    const std::string path = testing::writeZintSymbolBmp(message, {"--binary"}, "cli_symbol_binary.bmp");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-T", "128", path}, std::vector<std::string>{"-T", "0", path}}) {
        const RunResult run = runCli(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The message must come out raw, its zero and newline included, with just one newline
        // added.
        EXPECT_EQ(run.out, message + "\n");
        EXPECT_EQ(run.err, "");
    }
}

// Without -T the picture decoder reads the file, in colour.
TEST(Cli, PictureDecoderPathDecodes) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    const std::string path = testing::writeZintSymbolBmp("through the picture decoder", {}, "cli_symbol_picture.bmp");
    const RunResult run = runCli({"-t", "5000", path});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "through the picture decoder\n");
}

// A negative limit is a usage error, refused before the file is read.
TEST(Cli, NegativeLimitIsAUsageError) {
    if (!testing::zintAvailable()) GTEST_SKIP() << testing::kZintMissingMessage;
    const std::string path = testing::writeZintSymbolBmp("ECC200", {}, "cli_symbol_plain.bmp");
    const RunResult refused = runCli({"-t", "-1", "-T", "128", path});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err.rfind("ecc200: invalid time limit '-1'", 0), 0u) << refused.err;
    const RunResult decoded = runCli({"-t", "5000", "-T", "128", path});
    EXPECT_EQ(decoded.exitCode, 0);
    EXPECT_EQ(decoded.out, "ECC200\n");
}

TEST(Cli, MissingBmpFileIsReportedOnceByTheReader) {
    const std::string path = testing::scratchPath("cli_missing.bmp");
    std::remove(path.c_str());
    const RunResult run = runCli({"-T", "128", path});
    EXPECT_EQ(run.exitCode, 2);
    // Equality, not a search: the line must appear once, with nothing from the command line added
    // to it.
    EXPECT_EQ(run.err, "can't open " + path + "\n");
    EXPECT_EQ(run.out, "");
}

TEST(Cli, MissingPictureFileIsUnreadable) {
    const std::string path = testing::scratchPath("cli_missing.png");
    std::remove(path.c_str());
    const RunResult run = runCli({path});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "ecc200: " + path + ": cannot open: No such file or directory\n");
    EXPECT_EQ(run.out, "");
}

// A limit of 0 leaves no time to search, but the file is still read, so a
// missing one is still reported.
TEST(Cli, ZeroLimitStillReadsTheFile) {
    const std::string path = testing::scratchPath("cli_missing_zero.bmp");
    std::remove(path.c_str());
    const RunResult missing = runCli({"-t", "0", "-T", "128", path});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err, "can't open " + path + "\n");

    const std::string blank = testing::writeBlankBmp(300, 200, "cli_blank_zero.bmp");
    const RunResult none = runCli({"-t", "0", "-T", "128", blank});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.out, "");
}

TEST(Cli, BlankPictureIsNotDecoded) {
    const std::string path = testing::writeBlankBmp(300, 200, "cli_blank.bmp");
    // Covers long and short options, with values both as separate arguments and after "=", and
    // thresholds that are positive, zero and negative.
    const std::vector<std::vector<std::string>> runs = {
        {"-T", "128", path},
        {"--threshold", "0", "-t", "2000", path},
        {"--threshold=-3", "--timeout=100", path},
        {path},  // through the picture decoder
    };
    for (const auto& args : runs) {
        SCOPED_TRACE(args.front());
        const RunResult run = runCli(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("no symbol found in " + path), std::string::npos) << run.err;
    }
}

TEST(Cli, UsageErrorsExitWithTwo) {
    const std::string path = testing::writeBlankBmp(8, 8, "cli_usage.bmp");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"-t"},
        {"-t", "abc", path},
        {"-t", "12x", path},
        {"-t", "99999999999", path},
        {"-t", "-5", path},
        {"-T", path},  // the file name is taken as the threshold, no FILE is left
        {"--threshold"},
        {"-x", path},
        {"--frobnicate", path},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const std::string& a : args) joined += a + " ";
        SCOPED_TRACE(joined);
        const RunResult run = runCli(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        // One line naming the mistake, then the hint; not the whole help.
        const std::string hint = "\nTry 'ecc200 --help'.\n";
        EXPECT_EQ(run.err.rfind("ecc200: ", 0), 0u) << run.err;
        ASSERT_GE(run.err.size(), hint.size()) << run.err;
        EXPECT_EQ(run.err.substr(run.err.size() - hint.size()), hint);
        EXPECT_EQ(run.err.find('\n'), run.err.size() - hint.size()) << run.err;
    }
}

TEST(Cli, HelpAndVersion) {
    const RunResult help = runCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Requested help goes to standard output, whereas the usage text after an error goes to
    // standard error.
    EXPECT_NE(help.out.find("usage: ecc200"), std::string::npos);
    EXPECT_NE(help.out.find("--threshold"), std::string::npos);
    const RunResult version = runCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // rfind with position 0 tests for a prefix, so the version number itself is left open.
    EXPECT_EQ(version.out.rfind("ecc200 ", 0), 0u);
}

// "--" ends the options, so a file whose name starts with '-' can be read.
TEST(Cli, DoubleDashEndsOptions) {
    const RunResult run = runCli({"-T", "128", "--", "-no-such-file.bmp"});
    EXPECT_EQ(run.exitCode, 2);
    // Being named in the open error proves that the argument was taken as a file; read as an
    // option it would have brought up the usage text.
    EXPECT_EQ(run.err, "can't open -no-such-file.bmp\n");
}

}  // namespace
}  // namespace ecc200
