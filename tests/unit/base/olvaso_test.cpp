// The bounded readers under both text files: how tokens, a byte-order mark
// and integers are read within the bytes a file may still give.
#include "scratch_folder.h"

#include "olvaso.h"

#include <climits>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class Reader : public ScratchFolderTest {};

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
