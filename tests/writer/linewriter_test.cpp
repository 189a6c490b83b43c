// The writer of the family file's lines: each encoding, text encoded for the file or
// refused, a file sent on to the disk while written. (A writer dropped without its
// commit: SaveRoadFault; kept lines in each encoding: RewriteEncoding, golden files.)
#include "writer/linewriter.h"

#include "platform/linereader.h"
#include "support/testfiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qm;

TEST(LineWriter, Utf16LinesRoundTripThroughTheReader)
{
    const std::vector<std::string> lines{"0 HEAD", "1 NAME Zo\xC3\xAB \xF0\x9F\x8C\xB3 /Bront\xC3\xAB/", // beyond U+FFFF
                                         "1 NOTE \xE2\x82\xAC"};
    for (textencoding enc : {textencoding::utf16le, textencoding::utf16be}) {
        linewriter w(enc, true);
        w.openmemory();
        w.writeline(lines[0]);
        w.writeline(lines[1]);
        EXPECT_TRUE(w.writetext(lines[2]));
        ASSERT_TRUE(w.commit());
        EXPECT_EQ(w.memory().substr(0, 2), enc == textencoding::utf16le ? "\xFF\xFE" : "\xFE\xFF");
        linereader r;
        r.openbytes(w.memory());
        std::vector<std::string> got;
        for (std::string_view line; r.next(line);)
            got.push_back(std::string(line) + (r.lineend() == "\r\n" ? "" : " (no CR LF)"));
        EXPECT_EQ(got, lines);
        EXPECT_EQ(r.encoding(), enc);
    }
}

TEST(LineWriter, NewTextIsEncodedForTheFile)
{
    linewriter ansi(textencoding::windows1252, false);
    ansi.openmemory();
    EXPECT_TRUE(ansi.writetext("1 NOTE Caf\xC3\xA9 \xE2\x82\xAC"));
    ansi.writeline("1 NOTE kept \xE9 as read");
    EXPECT_EQ(ansi.memory(), "1 NOTE Caf\xE9 \x80\r\n1 NOTE kept \xE9 as read\r\n");
    EXPECT_TRUE(!ansi.writetext("1 NOTE \xC5\x81") && ansi.failed()); // Ł: not in the code page

    linewriter ansel(textencoding::other8bit, false);
    ansel.openmemory();
    EXPECT_TRUE(ansel.writefiletext("2 __X Caf\xC3\xA9")); // a name read from the file goes back as its bytes
    EXPECT_EQ(ansel.memory(), "2 __X Caf\xE9\r\n");
    EXPECT_FALSE(ansel.writetext("1 NOTE Caf\xC3\xA9"));
    linewriter bom(textencoding::utf8, true);
    bom.openmemory();
    EXPECT_TRUE(bom.commit() && bom.memory() == "\xEF\xBB\xBF");
}

// A file flushed to the disk while written: none of it in the family file before the commit, all after.
TEST(LineWriter, NothingReachesTheFileBeforeCommit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("family.ged"));
    qmtest::writefile(path, "old\r\n");
    std::string runs, expect;
    for (int i = 0; i < 1000; ++i)
        runs += "2 NOTE line " + std::to_string(i) + "\r\n";
    linewriter w(textencoding::windows1252, false);
    ASSERT_TRUE(w.open(path));
    for (int k = 0; expect.size() < (24u << 20); ++k) {
        w.writelines(runs, 1000);
        w.writeline("0 @I" + std::to_string(k) + "@ INDI");
        expect += runs + "0 @I" + std::to_string(k) + "@ INDI\r\n";
    }
    EXPECT_EQ(qmtest::readfile(path), "old\r\n");
    ASSERT_TRUE(w.commit());
    EXPECT_TRUE(qmtest::readfile(path) == expect);
}
