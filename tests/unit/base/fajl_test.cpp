// The bounded readers under both text files: what may be opened, and how
// tokens, a byte-order mark and integers are read within the bytes a file
// may still give.
#include "scratch_folder.h"

#include "olvaso.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Reader : public ScratchFolderTest {};

void ignore_signal(int) {}

// `content` as file "in", read through a Bemenet allowed `bound` bytes.
class Input {
public:
    Input(const std::string &content, long long bound)
    {
        write_file("in", content);
        in_ = {std::fopen("in", "rb"), bound};
    }
    ~Input()
    {
        if (in_.f)
            std::fclose(in_.f);
    }
    Bemenet &get() { return in_; }

private:
    Bemenet in_;
};

// Every token left, as (the bytes kept, the full length), with a buffer of
// `cap` bytes. A write past the buffer fails the test.
std::vector<std::pair<std::string, std::size_t>> tokens(Bemenet &in, std::size_t cap)
{
    std::vector<std::pair<std::string, std::size_t>> v;
    for (;;) {
        std::vector<char> buf(cap + 8, '#');
        std::size_t len = 12345;
        const bool got = olvaso_token(in, buf.data(), cap, &len);
        for (std::size_t i = cap; i < buf.size(); i++)
            if (buf[i] != '#') {
                ADD_FAILURE() << "byte " << i << " written past a buffer of " << cap;
                break;
            }
        if (!got) {
            EXPECT_EQ(len, 0u) << "the length at the end of the file";
            return v;
        }
        v.emplace_back(std::string(buf.data()), len);
    }
}

} // namespace

// Only a regular file opens, and never after a wait: a FIFO with no writer
// would block a plain open until one came. Each open runs in a child that
// an alarm ends, so that a blocking open fails instead of hanging the tests.
TEST_F(Reader, OpensRegularFilesOnlyAndNeverWaits)
{
    write_file("plain", "hello");
    ASSERT_EQ(symlink("plain", "link"), 0);
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    ASSERT_EQ(mkdir("folder", 0755), 0);
    ASSERT_EQ(symlink("/dev/zero", "zero"), 0);
    struct Case {
        const char *path;
        Link link;
        int error; // 0: opens
    };
    const Case cases[] = {
        {"plain", Link::KOVET, 0},          {"link", Link::KOVET, 0},
        {"missing", Link::KOVET, ENOENT},   {"fifo", Link::KOVET, EINVAL},
        {"folder", Link::KOVET, EINVAL},    {"zero", Link::KOVET, EINVAL},
        // The files of a shared folder: a link there is refused, whatever it names.
        {"plain", Link::NEM_KOVET, 0},      {"link", Link::NEM_KOVET, ELOOP},
        {"fifo", Link::NEM_KOVET, EINVAL},
    };
    for (const Case &c : cases) {
        // 0: as wanted; 1: opened what it should refuse; 2: refused what it
        // should open, or another errno; 3: the status is not the file's;
        // 4: a descriptor left open; 5: the stream differs.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(5);
            const int before = open_descriptors();
            struct stat st;
            errno = 0;
            const int fd = fajl_nyit(c.path, &st, c.link);
            const int err = errno;
            if (c.error != 0 && fd >= 0)
                _exit(1);
            if (c.error == 0 && fd < 0)
                _exit(2);
            if (c.error != 0 && err != c.error)
                _exit(2);
            if (fd >= 0 && (!S_ISREG(st.st_mode) || st.st_size != 5))
                _exit(3);
            if (fd >= 0)
                close(fd);
            if (open_descriptors() != before)
                _exit(4);
            std::FILE *f = c.link == Link::KOVET ? olvaso_nyit(c.path) : nullptr;
            if (c.link == Link::KOVET && (f != nullptr) != (c.error == 0))
                _exit(5);
            if (f)
                std::fclose(f);
            _exit(open_descriptors() == before ? 0 : 4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const char *how = c.link == Link::KOVET ? " (a link followed)" : " (no link followed)";
        ASSERT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) << c.path << how << ": the open blocked";
        ASSERT_TRUE(WIFEXITED(status)) << c.path << how;
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.path << how << " (see the codes above)";
    }
}

// A token keeps what fits its buffer, NUL-terminated, and tells its whole
// length; the bound ends a token as the end of the file would.
TEST_F(Reader, TokensKeepWhatFitsAndStopAtTheBound)
{
    struct Case {
        const char *label;
        std::string content;
        std::size_t cap;
        long long bound;
        std::vector<std::pair<std::string, std::size_t>> want;
    };
    const Case cases[] = {
        {"words and white space", "alma  korte\n\tszilva\r\n", 16, 1000,
         {{"alma", 4}, {"korte", 5}, {"szilva", 6}}},
        {"white space only", " \n\t\r ", 16, 1000, {}},
        {"a token exactly as long as fits", "abc d", 4, 1000, {{"abc", 3}, {"d", 1}}},
        {"a longer token keeps its start and its length", "abcdefghij x", 4, 1000,
         {{"abc", 10}, {"x", 1}}},
        {"a one-byte buffer keeps nothing but counts", "abc", 1, 1000, {{"", 3}}},
        {"high bytes belong to the token", "\xc3\xa1rv\xff y", 16, 1000, {{"\xc3\xa1rv\xff", 5}, {"y", 1}}},
        {"the bound inside a token", "abcdef ghi", 16, 4, {{"abcd", 4}}},
        {"the bound on the separator", "ab cd", 16, 3, {{"ab", 2}}},
        {"the bound just past the next token", "ab cd", 16, 5, {{"ab", 2}, {"cd", 2}}},
        {"no bytes allowed", "ab", 16, 0, {}},
    };
    for (const Case &c : cases) {
        Input in(c.content, c.bound);
        EXPECT_EQ(tokens(in.get(), c.cap), c.want) << c.label;
    }
}

// A byte-order mark at the start is skipped whole; anything that only
// begins like one is left to be read, and costs nothing of the bound.
TEST_F(Reader, AByteOrderMarkIsSkippedOnlyWhole)
{
    struct Case {
        const char *label;
        std::string content;
        long long bound;
        std::vector<std::pair<std::string, std::size_t>> want;
    };
    const Case cases[] = {
        {"a mark", "\xef\xbb\xbf" "A B", 1000, {{"A", 1}, {"B", 1}}},
        {"no mark", "A B", 1000, {{"A", 1}, {"B", 1}}},
        {"a mark and nothing else", "\xef\xbb\xbf", 1000, {}},
        {"two bytes of a mark", "\xef\xbb" "A", 1000, {{"\xef\xbb" "A", 3}}},
        {"one byte of a mark", "\xef" "A", 1000, {{"\xef" "A", 2}}},
        {"a mark not at the start", "A\xef\xbb\xbf", 1000, {{"A\xef\xbb\xbf", 4}}},
        {"two bytes of a mark, the bound just the token", "\xef\xbb" "X Y", 3, {{"\xef\xbb" "X", 3}}},
        {"no mark, a one-byte bound", "A", 1, {{"A", 1}}},
        {"the mark counts against the bound", "\xef\xbb\xbf" "AB", 4, {{"A", 1}}},
    };
    for (const Case &c : cases) {
        Input in(c.content, c.bound);
        olvaso_bom(in.get());
        EXPECT_EQ(tokens(in.get(), 16), c.want) << c.label;
    }
}

// Integers read like "%d", clamped to an int however many digits they
// have; what follows the digits is left for the next read.
TEST_F(Reader, IntegersClampAndLeaveTheRestUnread)
{
    struct Case {
        const char *label;
        std::string content;
        long long bound;
        bool ok;
        int value;
        std::vector<std::pair<std::string, std::size_t>> rest;
    };
    const std::string thirty_nines(30, '9');
    const Case cases[] = {
        {"plain", "42", 1000, true, 42, {}},
        {"white space and a minus", " \n -17 x", 1000, true, -17, {{"x", 1}}},
        {"a plus", "+8", 1000, true, 8, {}},
        {"leading zeros", "007", 1000, true, 7, {}},
        {"the largest int", "2147483647", 1000, true, INT_MAX, {}},
        {"one above it", "2147483648", 1000, true, INT_MAX, {}},
        {"the smallest int", "-2147483648", 1000, true, INT_MIN, {}},
        {"one below it", "-2147483649", 1000, true, INT_MIN, {}},
        {"thirty digits", thirty_nines, 1000, true, INT_MAX, {}},
        {"thirty digits, negative", "-" + thirty_nines, 1000, true, INT_MIN, {}},
        // 2^64 + 5: a reader that let the digits wrap around would give 5.
        {"past 64 bits", "18446744073709551621", 1000, true, INT_MAX, {}},
        {"letters right after the digits", "42abc", 1000, true, 42, {{"abc", 3}}},
        {"no number", "abc", 1000, false, -1, {{"abc", 3}}},
        {"empty", "", 1000, false, -1, {}},
        {"the bound inside the digits", "12345 6", 3, true, 123, {}},
        {"the bound before the digits", "   7", 3, false, -1, {}},
    };
    for (const Case &c : cases) {
        Input in(c.content, c.bound);
        int value = -1;
        EXPECT_EQ(olvaso_egesz(in.get(), &value), c.ok) << c.label;
        EXPECT_EQ(value, c.value) << c.label;
        EXPECT_EQ(tokens(in.get(), 16), c.rest) << c.label << ": what is left";
    }
}

// A read of n bytes gives fewer only at the end of the file: not when the
// bytes come in pieces, nor when a signal interrupts the wait for the next
// piece. The bounded read of a whole file stops at its bound to the byte.
TEST_F(Reader, ReadsUpToTheCountAcrossPiecesAndSignals)
{
    struct sigaction handler {}, old_handler;
    handler.sa_handler = ignore_signal; // no SA_RESTART: the wait ends with EINTR
    ASSERT_EQ(sigaction(SIGUSR1, &handler, &old_handler), 0);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        close(fds[0]);
        (void)!write(fds[1], "abc", 3);
        usleep(50 * 1000);
        kill(getppid(), SIGUSR1);
        usleep(50 * 1000);
        (void)!write(fds[1], "def", 3);
        _exit(0);
    }
    close(fds[1]);
    char buf[10] = {};
    const ssize_t n = fajl_olvas(fds[0], buf, sizeof buf);
    close(fds[0]);
    waitpid(writer, nullptr, 0);
    sigaction(SIGUSR1, &old_handler, nullptr);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0), "abcdef");

    const std::string long_file(10000, 'z');
    write_file("long", long_file);
    for (long long bound : {4LL, 4096LL, 5000LL, 20000LL}) {
        Leiro fd;
        fd.fd = open("long", O_RDONLY);
        ASSERT_GE(fd.fd, 0);
        std::string got;
        ASSERT_TRUE(fajl_mind_olvas(fd.fd, bound, &got)) << bound;
        EXPECT_EQ(got, long_file.substr(0, static_cast<std::size_t>(bound))) << bound;
    }
}
