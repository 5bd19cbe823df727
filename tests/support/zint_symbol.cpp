#include "support/zint_symbol.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

extern char** environ;

namespace ecc200::testing {

const char* const kZintMissingMessage =
    "zint is not installed (Debian package zint); set ECC200_ZINT to its path to run this test";

// Positions outside the matrix read as light, so a caller can look past an edge without a range
// check.
bool ModuleMatrix::at(int row, int col) const {
    if (row < 0 || col < 0 || row >= rows || col >= cols) return false;
    return dark[static_cast<size_t>(row) * cols + col] != 0;
}

void ModuleMatrix::set(int row, int col, bool isDark) {
    if (row < 0 || col < 0 || row >= rows || col >= cols) return;
    dark[static_cast<size_t>(row) * cols + col] = isDark ? 1 : 0;
}

namespace {

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// An empty ECC200_ZINT counts as unset. The plain name has no slash, so posix_spawnp searches PATH
// for it.
std::string zintProgram() {
    const char* fromEnv = std::getenv("ECC200_ZINT");
    return (fromEnv && *fromEnv) ? fromEnv : "zint";
}

// A temporary file that is removed when it goes out of scope.
struct TempFile {
    std::string path;
    int fd = -1;

    bool create() {
        const char* dir = std::getenv("TMPDIR");
        std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/ecc200-zint-XXXXXX";
        // mkstemp replaces the X characters in place, so it needs a writable, null-terminated
        // copy. The path is stored only after success, which leaves the destructor nothing to
        // unlink otherwise.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        fd = mkstemp(buf.data());
        if (fd < 0) return false;
        path = buf.data();
        return true;
    }
    // A single write may accept only part of the bytes, so the loop resumes at the count already
    // done and retries after a signal.
    bool writeAll(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    // Opens the path afresh instead of using fd: the child's duplicate shares fd's offset, which
    // stands at the end once the child has written.
    std::string readAll() const {
        std::string text;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return text;
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
        std::fclose(f);
        return text;
    }
    ~TempFile() {
        if (fd >= 0) ::close(fd);
        if (!path.empty()) ::unlink(path.c_str());
    }
};

struct RunResult {
    bool started = false;
    int exitCode = -1;  // -1 when killed by a signal
    std::string out;
    std::string err;
};

// Runs argv[0] found on PATH with the given arguments, standard input from
// /dev/null and both output streams captured.
RunResult runProgram(const std::vector<std::string>& argv) {
    RunResult result;
    // With files instead of pipes the child can't block on a full buffer, so the parent may wait
    // for its exit before reading either stream.
    TempFile outFile, errFile;
    if (!outFile.create() || !errFile.create()) return result;

    std::vector<char*> args;
    // These pointers borrow from argv's strings, which must stay unchanged until the spawn call
    // returns.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outFile.fd, 1);
    posix_spawn_file_actions_adddup2(&actions, errFile.fd, 2);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return result;

    int status = 0;
    // A signal can interrupt the wait while the child still runs; only other errors give up.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return result;
    }
    result.started = true;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A program that could not be executed by the child exits with 127.
    if (result.exitCode == 127) result.started = false;
    result.out = outFile.readAll();
    result.err = errFile.readAll();
    return result;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool parseZintDump(const std::string& text, ModuleMatrix& out, std::string* error) {
    out = ModuleMatrix();
    std::vector<std::vector<uint8_t>> bitRows;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::vector<uint8_t> bits;
        for (char c : line) {
            if (c == ' ' || c == '\r' || c == '\t') continue;
            int v = hexValue(c);
            if (v < 0) {
                setError(error, "line " + std::to_string(lineNumber) + " is not a hex row: " + line);
                return false;
            }
            // The highest bit is the leftmost module: A is 10 and yields 1, 0, 1, 0.
            for (int b = 3; b >= 0; --b) bits.push_back(static_cast<uint8_t>((v >> b) & 1));
        }
        // Blank lines add no row, so the row numbers in later messages can differ from lineNumber,
        // which counts text lines.
        if (bits.empty()) continue;
        if (!bitRows.empty() && bits.size() != bitRows.front().size()) {
            setError(error, "row " + std::to_string(bitRows.size()) + " has a different length");
            return false;
        }
        bitRows.push_back(std::move(bits));
    }
    if (bitRows.empty()) {
        setError(error, "no module rows in zint's output");
        return false;
    }
    // The bottom row of a Data Matrix symbol is solid: its run of dark
    // modules is the width; everything after it is padding.
    const std::vector<uint8_t>& bottom = bitRows.back();
    size_t cols = 0;
    while (cols < bottom.size() && bottom[cols]) ++cols;
    // A hex digit carries four modules, so padding takes at most three bits. Ten columns need
    // three digits: a bottom row of FFC gives cols = 10 with 2 bits left over. Four or more left
    // over mean the dark run ended early.
    if (cols == 0 || bottom.size() - cols >= 4) {
        setError(error, "the bottom row is not a solid finder row");
        return false;
    }
    for (size_t r = 0; r < bitRows.size(); ++r) {
        for (size_t c = cols; c < bitRows[r].size(); ++c) {
            if (bitRows[r][c]) {
                setError(error, "row " + std::to_string(r) + " has modules beyond the solid bottom row");
                return false;
            }
        }
    }
    // The output is filled only after every check has passed, so a failed parse leaves the empty
    // matrix set at the start.
    out.rows = static_cast<int>(bitRows.size());
    out.cols = static_cast<int>(cols);
    out.dark.resize(static_cast<size_t>(out.rows) * out.cols);
    for (int r = 0; r < out.rows; ++r)
        for (int c = 0; c < out.cols; ++c) out.dark[static_cast<size_t>(r) * out.cols + c] = bitRows[r][c];
    return true;
}

bool zintAvailable() {
    // The static initialiser runs the probe on the first call only; changing ECC200_ZINT later
    // doesn't alter the answer.
    static const bool available = [] {
        RunResult r = runProgram({zintProgram(), "--version"});
        return r.started && r.exitCode == 0 && r.out.find("Zint") != std::string::npos;
    }();
    return available;
}

namespace {

// Runs zint with argv; false (with the reason) when it did not make a symbol.
bool runZint(const std::vector<std::string>& argv, RunResult& r, std::string* error) {
    r = runProgram(argv);
    if (!r.started) {
        setError(error, "cannot run " + argv[0]);
        return false;
    }
    // zint's exit codes below 5 are warnings; the symbol is still made.
    if (r.exitCode < 0 || r.exitCode >= 5) {
        setError(error, "zint failed (exit " + std::to_string(r.exitCode) + "): " + r.err + r.out);
        return false;
    }
    return true;
}

// Runs zint with argv and parses its dump into out.
bool runZintDump(const std::vector<std::string>& argv, ModuleMatrix& out, std::string* error) {
    RunResult r;
    if (!runZint(argv, r, error)) return false;
    std::string parseError;
    if (!parseZintDump(r.out, out, &parseError)) {
        setError(error, "zint's output: " + parseError);
        return false;
    }
    return true;
}

}  // namespace

// The data travels in a file, so it may hold any byte, including zero, which an argument could not
// carry. The TempFile must live until runZintDump returns, because its destructor removes the file
// zint reads.
bool zintEncode(const std::string& data, const std::vector<std::string>& extraArgs,
                ModuleMatrix& out, std::string* error) {
    out = ModuleMatrix();
    TempFile input;
    if (!input.create() || !input.writeAll(data)) {
        setError(error, "cannot write zint's input file");
        return false;
    }
    std::vector<std::string> argv = {zintProgram(), "-b", "71", "--dump"};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    argv.push_back("--input=" + input.path);
    return runZintDump(argv, out, error);
}

// The first segment uses --eci and --data, the later ones a numbered option: a second segment with
// eci 9 and data AB becomes --seg1=9,AB. The data is passed as C strings here, so it must not
// contain a zero byte.
bool zintEncodeSegments(const std::vector<ZintSegment>& segments, const std::vector<std::string>& extraArgs,
                        ModuleMatrix& out, std::string* error) {
    out = ModuleMatrix();
    if (segments.empty() || segments.size() > 10) {
        setError(error, "zint takes 1 to 10 segments");
        return false;
    }
    std::vector<std::string> argv = {zintProgram(), "-b", "71", "--dump"};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    argv.push_back("--eci=" + std::to_string(segments[0].eci));
    argv.push_back("--data=" + segments[0].data);
    for (size_t i = 1; i < segments.size(); ++i) {
        argv.push_back("--seg" + std::to_string(i) + "=" + std::to_string(segments[i].eci) + "," + segments[i].data);
    }
    return runZintDump(argv, out, error);
}

bool zintDrawFile(int symbology, const std::string& data, const std::vector<std::string>& extraArgs,
                  const std::string& outPath, std::string* error) {
    std::vector<std::string> argv = {zintProgram(), "-b", std::to_string(symbology)};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    argv.push_back("--data=" + data);
    argv.push_back("--output=" + outPath);
    RunResult r;
    return runZint(argv, r, error);
}

}  // namespace ecc200::testing
