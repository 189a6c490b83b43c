/*
 * Tests drive linereader over bytes in memory: openbytes, then next until it returns false, with
 * lineend read after each line and encoding and hasbom read at the end. They check that CR LF, LF,
 * CR and LF CR each end a line, and that NUL and high bytes pass through. They check that
 * setmaxline cuts long lines without losing the next one, and that the header's CHAR line or a
 * UTF-8 BOM picks the encoding. A last test checks that runs taken with nextcrlflines give the
 * same lines as reading one line at a time across buffer boundaries.
 */
#include "platform/linereader.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace qm;

namespace {

// What one whole read yields: the lines without their ends, and each line's end as read, which is
// empty for a last line that has no end. It also keeps the encoding found and whether a BOM was
// there.
struct readlines {
    std::vector<std::string> lines;
    std::vector<std::string> ends;
    textencoding enc;
    bool bom;
};

// maxline 0 leaves lines uncut. The overlong-line test shows this with a note line of 3 MiB plus 7
// bytes.
readlines readall(const std::string& bytes, size_t maxline = 0)
{
    linereader r;
    r.setmaxline(maxline);
    r.openbytes(bytes);
    readlines out;
    std::string_view line;
    // lineend is read right after next, so each end pairs with the line just returned.
    while (r.next(line)) {
        out.lines.emplace_back(line);
        out.ends.emplace_back(r.lineend());
    }
    out.enc = r.encoding();
    out.bom = r.hasbom();
    return out;
}

} // namespace

TEST(LineReader, LinesAndTheirEnds)
{
    using v = std::vector<std::string>;
    // Each case holds the bytes, the lines expected and their ends. LF followed by CR is one end,
    // but LF followed by CR LF is an end and then an empty line. The last case gives its length,
    // 16, so the embedded NUL is kept.
    const std::vector<std::tuple<std::string, v, v>> cases{
        {"0 HEAD\r\n1 A\n1 B\r1 C\n\r1 D", {"0 HEAD", "1 A", "1 B", "1 C", "1 D"}, {"\r\n", "\n", "\r", "\n\r", ""}},
        {"A\n\r\nB\r\n", {"A", "", "B"}, {"\n", "\r\n", "\r\n"}}, // LF, then an empty line ended by CR LF
        {"", {}, {}},
        {"\r\n\r\n", {"", ""}, {"\r\n", "\r\n"}},
        {"x", {"x"}, {""}},
        {std::string("1 NAME A\0B /\xe9/\r\n", 16), {std::string("1 NAME A\0B /\xe9/", 14)}, {"\r\n"}},
    };
    for (const auto& [bytes, lines, ends] : cases) {
        const auto r = readall(bytes);
        EXPECT_EQ(std::make_tuple(r.lines, r.ends), std::make_tuple(lines, ends));
    }
}

TEST(LineReader, CutsOverlongLinesWhenAsked)
{
    // "1 NOTE " is 7 bytes, so the note line is 3 MiB plus 7. With maxline 1000 it comes out as
    // 1000 bytes, and the rest is passed over so the next line is still "0 TRLR".
    std::string bytes = "0 HEAD\r\n1 NOTE " + std::string(3u * 1024 * 1024, 'x') + "\r\n0 TRLR\r\n";
    const auto r = readall(bytes, 1000);
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(std::make_tuple(r.lines[1].size(), r.lines[2]), std::make_tuple(size_t(1000), std::string("0 TRLR")));
    EXPECT_EQ(readall(bytes).lines[1].size(), 3u * 1024 * 1024 + 7);
}

// With no CHAR line in the header, windows1252 is chosen. ANSI gives windows1252, and ANSEL gives
// other8bit even with LF ends and leading spaces. A BOM wins over CHAR ANSI and is not part of the
// first line.
TEST(LineReader, FindsTheCharacterSet)
{
    EXPECT_EQ(readall("0 HEAD\r\n1 CHAR UTF-8\r\n0 TRLR\r\n").enc, textencoding::utf8);
    EXPECT_EQ(readall("0 HEAD\r\n1 CHAR ANSI\r\n").enc, textencoding::windows1252);
    EXPECT_EQ(readall("0 HEAD\r\n0 TRLR\r\n").enc, textencoding::windows1252);
    EXPECT_EQ(readall("0 HEAD\n  1 CHAR ANSEL\n").enc, textencoding::other8bit);
    // A CHAR line of a later record is not the header's.
    EXPECT_EQ(readall("0 HEAD\r\n0 @I1@ INDI\r\n1 CHAR UTF-8\r\n").enc, textencoding::windows1252);
    const auto bom = readall("\xEF\xBB\xBF" "0 HEAD\r\n1 CHAR ANSI\r\n");
    EXPECT_EQ(std::make_tuple(bom.enc, bom.bom, bom.lines.at(0)), std::make_tuple(textencoding::utf8, true, "0 HEAD"));
}

// Lines of many lengths over several 1 MiB buffers, mostly CR LF, with lines that stop a run (a "0"
// or a blank first, other ends, empty, over the limit): read singly or in runs, they come as written.
TEST(LineReader, LinesAndRunsAcrossBufferBoundaries)
{
    std::string bytes;
    std::vector<std::string> written, ends;
    // Line i ends with LF when i%41 is 9, otherwise with CR when i%43 is 8, otherwise with CR LF.
    // For example, i=9 is "2 DATE 9" plus nine x, ended by LF. Every 11th line starts a "0"
    // record, some lines get two leading spaces, and some get 300 more x.
    for (int i = 0; bytes.size() < 3u * 1024 * 1024; ++i) {
        const char* end = i % 41 == 9 ? "\n" : (i % 43 == 8 ? "\r" : "\r\n");
        std::string line = (i % 11 == 0 ? "0 @I" : "2 DATE ") + std::to_string(i) + std::string(i % 97, 'x');
        if (i % 53 == 7)
            line = "  " + line;
        if (i % 67 == 5 && end[0] == '\r' && end[1] == '\n') // an empty line only before CR LF: "\n" "\r" is one end
            line.clear();
        if (i % 89 == 3)
            line += std::string(300, 'x');
        written.push_back(line);
        ends.push_back(end);
        bytes += line + ends.back();
    }
    const auto whole = readall(bytes);
    EXPECT_EQ(std::make_tuple(whole.lines, whole.ends), std::make_tuple(written, ends));
    // maxline 200 cuts the lines lengthened by 300 x. The single read into cut is the reference
    // for both limits.
    for (const size_t maxline : {size_t(0), size_t(200)}) {
        SCOPED_TRACE(maxline);
        const auto cut = readall(bytes, maxline);
        linereader r;
        r.setmaxline(maxline);
        r.openbytes(bytes);
        std::vector<std::string> lines, lineends;
        size_t runs = 0;
        for (std::string_view line; r.next(line);) {
            lines.emplace_back(line);
            lineends.emplace_back(r.lineend());
            int64_t count = 0;
            // nextcrlflines returns the CR LF lines that follow, each with its end, stopping
            // before a line that begins with a character from "0 \t". count tells how many lines
            // the run holds, and they are split off here one by one.
            std::string_view run = r.nextcrlflines("0 \t", count);
            runs += count > 0;
            for (int64_t k = 0; k < count; ++k) {
                const size_t end = run.find("\r\n");
                ASSERT_NE(end, std::string_view::npos);
                lines.emplace_back(run.substr(0, end));
                lineends.emplace_back("\r\n");
                ASSERT_TRUE(lines.back().empty() || (lines.back()[0] != '0' && lines.back()[0] != ' '));
                run.remove_prefix(end + 2);
            }
            EXPECT_TRUE(run.empty());
        }
        // More than 1000 runs shows that lines really come in runs and not only one at a time.
        EXPECT_GT(runs, 1000u);
        EXPECT_EQ(std::make_tuple(lines, lineends), std::make_tuple(cut.lines, cut.ends));
        // linenumber counts the lines taken in runs too, so at the end it equals every line read.
        EXPECT_EQ(r.linenumber(), static_cast<int64_t>(cut.lines.size()));
    }
}
