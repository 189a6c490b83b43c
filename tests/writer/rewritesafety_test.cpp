// Safe writing of the family file: encodings kept; unencodable text, control
// characters, what cannot be found or cited refused before a byte is written;
// the small formats of the record writers. (A failed write: saveroad_test.cpp;
// placement, flag blocks, other programs' identifiers, "@": rewritefile_test.cpp.)

#include "writer/rewritefile.h"

#include "model/loadgedcom.h"
#include "support/savefolder.h"
#include "support/censusentries.h"
#include "support/goldenfiles.h"
#include "writer/maketitle.h"
#include "writer/recordwriters.h"
#include "writer/rewritechecks.h"

#include <QStringEncoder>

using namespace qm;
using qmtest::readfile;
using qmtest::writefile;
using qmtest::censusof;
using qmtest::chosen;
using lines = std::vector<std::string>;

namespace {

// tests/data/writer/<name> (UTF-8) with the file's own character set. Every
// case starts from encodings_input.ged: Zoë Brontë, a change stamp, a source with a note.
std::string withcharset(const char* name, const char* charset)
{
    std::string text = qmtest::databytes(QStringLiteral("writer/") + QLatin1String(name));
    return text.replace(text.find("UTF-8"), 5, charset);
}

// UTF-8 text in a file's encoding (the texts' letters are the same in Latin-1 and Windows-1252).
std::string encoded(const std::string& utf8, textencoding enc, bool bom)
{
    QStringEncoder encoder(enc == textencoding::utf16le       ? QStringConverter::Utf16LE
                           : enc == textencoding::utf16be     ? QStringConverter::Utf16BE
                           : enc == textencoding::windows1252 ? QStringConverter::Latin1
                                                              : QStringConverter::Utf8,
                           bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    const QByteArray bytes = encoder.encode(QString::fromStdString(utf8));
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

rewriterequest entry(const gedcomindex& ix)
{
    rewriterequest r;
    r.entry = qmtest::censusof(QString::number(ix.nextsourceid), "Census 1881 Haworth", "Haworth");
    r.entry.sourcetext = QString::fromUtf8("Zo\xC3\xAB Bront\xC3\xAB\tHead");
    r.entry.selection.push_back(qmtest::chosen(1, 0, "Bronte, Zoe", "30", "Cur\xC3\xA9"));
    return r;
}

lines multiline(std::string_view text, std::string_view first, std::string_view cont)
{
    linewriter w(textencoding::utf8, false);
    w.openmemory();
    writemultiline(w, text, first, cont);
    lines out;
    const std::string& bytes = w.memory();
    for (size_t start = 0, at; (at = bytes.find("\r\n", start)) != std::string::npos; start = at + 2)
        out.push_back(bytes.substr(start, at - start));
    return out;
}

// A census entry for source `sourceid` and the individuals chosen.
rewriterequest entryof(const char* sourceid, std::vector<selectionrec> chosen)
{
    rewriterequest r;
    r.entry = censusof(QString::fromLatin1(sourceid), "", "");
    r.entry.selection = std::move(chosen);
    return r;
}

// Refused before a byte is written.
QString refusal(const std::string& input, const rewriterequest& r, const flagtable& defs = {})
{
    std::string out;
    const rewriteresult res = rewritebytes(input, out, *loadgedcombytes(input, defs), settings{}, r);
    EXPECT_TRUE(!res.ok && res.refused && out.empty());
    return res.message;
}

} // namespace

TEST(RewriteEncoding, WritesTheFileBackInItsOwnEncoding)
{
    const qmtest::fixedclock clock(QDateTime(QDate(2026, 12, 4), QTime(13, 5, 9)));
    const struct {
        textencoding enc;
        bool bom;
        const char* charset;
    } cases[] = {{textencoding::utf8, false, "UTF-8"}, {textencoding::utf8, true, "UTF-8"},
                 {textencoding::utf16le, true, "UNICODE"}, {textencoding::utf16le, false, "UNICODE"},
                 {textencoding::utf16be, true, "UNICODE"}, {textencoding::utf16be, false, "UNICODE"},
                 {textencoding::windows1252, false, "ANSI"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "encoding " << static_cast<int>(c.enc) << (c.bom ? " with BOM" : ""));
        const std::string input = encoded(withcharset("encodings_input.ged", c.charset), c.enc, c.bom);
        auto ix = loadgedcombytes(input, {});
        ASSERT_TRUE(ix);
        std::string out;
        const rewriteresult r = rewritebytes(input, out, *ix, settings{}, entry(*ix));
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_TRUE(qmtest::samebytes(encoded(withcharset("encodings.ged", c.charset), c.enc, c.bom), out));

        // Line ends of any kind come back as CR LF.
        std::string lf = withcharset("encodings_input.ged", c.charset);
        for (size_t at; (at = lf.find("\r\n")) != std::string::npos;)
            lf.erase(at, 1);
        std::string outlf;
        ASSERT_TRUE(rewritebytes(encoded(lf, c.enc, c.bom), outlf, *ix, settings{}, entry(*ix)).ok);
        EXPECT_TRUE(qmtest::samebytes(out, outlf));

        // A UTF-16 file of an odd length keeps its stray last byte.
        if (isutf16(c.enc)) {
            std::string odd;
            ASSERT_TRUE(rewritebytes(input + '\x5A', odd, *ix, settings{}, entry(*ix)).ok);
            EXPECT_TRUE(qmtest::samebytes(out + '\x5A', odd));
        }
    }
}

TEST(RewriteRefusal, TextTheEncodingCannotHoldIsRefusedBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    const QString family = dir.filePath(QStringLiteral("family.ged"));
    const std::string input = encoded(withcharset("encodings_input.ged", "ANSI"), textencoding::windows1252, false);
    writefile(family, input);
    auto ix = loadgedcombytes(input, {});
    rewriterequest r = entry(*ix);
    r.entry.place = QString::fromUtf8("\xC5\x81\xC3\xB3""d\xC5\xBA"); // Łódź: Ł is not in Windows-1252

    const rewriteresult res = rewritefile(family, family, *ix, settings{}, r);
    EXPECT_TRUE(!res.ok && res.refused);
    EXPECT_TRUE(res.message.contains(QStringLiteral("place")) && res.message.contains(QStringLiteral("U+0141")))
        << res.message.toStdString();
    EXPECT_EQ(checkencodable(r, settings{}, textencoding::windows1252), res.message);
    EXPECT_TRUE(readfile(family) == input && QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size() == 1);

    // The same text is fine in UTF-8 and UTF-16; for other character sets only ASCII is typed.
    EXPECT_TRUE(checkencodable(r, settings{}, textencoding::utf8).isEmpty()
                && checkencodable(r, settings{}, textencoding::utf16be).isEmpty());
    r.entry.place = QStringLiteral("Haworth");
    EXPECT_FALSE(checkencodable(r, settings{}, textencoding::other8bit).isEmpty()); // the occupation Curé
    EXPECT_TRUE(checkencodable(r, settings{}, textencoding::windows1252).isEmpty());
}

// Control characters never reach the family file; the message names the field.
TEST(RewriteRefusal, ControlCharactersAreRefusedNamingTheField)
{
    const struct {
        void (*put)(censusentry& e);
        const char* field; // "" when the text is taken
    } rows[] = {
        {[](censusentry& e) { e.place = QStringLiteral("Leeds\x1b[31m"); }, "place"},
        {[](censusentry& e) { e.other = QStringLiteral("a") + QChar(0) + u'b'; }, "other information"},
        {[](censusentry& e) { e.title = QStringLiteral("Census\x7f"); }, "title"},
        {[](censusentry& e) { e.sourcetext = QStringLiteral("a\vb"); }, "source text"},
        {[](censusentry& e) { e.notetext = QStringLiteral("a\fb"); }, "note"},
        {[](censusentry& e) { e.selection[0].occupation = QStringLiteral("Cur\u0085"); }, "occupation of Bronte, Zoe"},
        {[](censusentry& e) { e.place = QStringLiteral("a\tb"); }, "place"},
        {[](censusentry& e) {
             e.sourcetext = QStringLiteral("a\tb\r\nc\nd"); // tabs and line breaks of texts are taken
             e.notetext = QStringLiteral("x\ty\r\n");
         },
         ""},
    };
    const auto ix = loadgedcombytes(withcharset("encodings_input.ged", "UTF-8"), {});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        rewriterequest r = entry(*ix);
        row.put(r.entry);
        const QString message = checkencodable(r, settings{}, textencoding::utf8);
        if (*row.field == 0) {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
            continue;
        }
        EXPECT_TRUE(message.startsWith(QStringLiteral("The ") + QString::fromUtf8(row.field)
                                       + QStringLiteral(" holds a control character (U+")))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("Nothing has been changed.")));
    }
}

TEST(RewriteMessages, EachModeHasItsOwnFailureText)
{
    for (const auto& [mode, says] : {std::pair{rewritemode::censusdates, "Dates were not changed"},
                                     std::pair{rewritemode::flagchanges, "Flags were not changed"},
                                     std::pair{rewritemode::attachimages, "Images not attached"}})
        EXPECT_EQ(rewritefailuremessage(mode, QStringLiteral("Disk full")),
                  QStringLiteral("An error occurred (Disk full): %1 and program will close when you press OK").arg(QLatin1String(says)));
}


TEST(RecordFormats, MultiLineTextsSplitAtEveryKindOfLineBreakOneLineValuesNever)
{
    EXPECT_EQ(multiline("a\r\nb\nc\rd", "4 TEXT ", "5 CONT "), (lines{"4 TEXT a", "5 CONT b", "5 CONT c", "5 CONT d"}));
    EXPECT_EQ(multiline("one\r\n\r\nthree", "4 TEXT ", "5 CONT "), (lines{"4 TEXT one", "5 CONT ", "5 CONT three"}));
    EXPECT_EQ(multiline("note\r\n", "3 NOTE ", "4 CONT "), (lines{"3 NOTE note"}));
    EXPECT_EQ(multiline("note\n\n", "3 NOTE ", "4 CONT "), (lines{"3 NOTE note", "4 CONT "}));
    EXPECT_EQ(multiline("", "1 TEXT ", "2 CONT "), (lines{"1 TEXT "}));
    EXPECT_EQ(multiline("", "1 CONT ", "1 CONT "), lines{});
    EXPECT_EQ(multiline("  kept as typed  ", "1 NOTE ", "2 CONT "), (lines{"1 NOTE   kept as typed  "}));

    EXPECT_EQ(oneline(QStringLiteral(" Leeds\r\nYorkshire\nEngland\r ")), "Leeds Yorkshire England");
    EXPECT_EQ(censusyear(QStringLiteral("30 MAR 1851"), 0), "1851");
    EXPECT_EQ(censusyear(QStringLiteral("1851"), 0), "1851");
    EXPECT_EQ(censusyear(QStringLiteral("MAR 18511"), 1851), "1851");
    EXPECT_EQ((std::vector<int>{newnotenumber(-1), newnotenumber(0), newnotenumber(12)}), (std::vector<int>{1, 1, 13}));
}

TEST(MakeTitle, PlaceholdersBracketsAndSpaces)
{
    const auto title = [](const QString& templ, const QString& other) {
        return maketitle(templ, QStringLiteral("1851"), QStringLiteral("30 MAR 1851"),
                         QStringLiteral("Warrington, Lancashire"), QStringLiteral("43 Knutsford Road"), other,
                         QStringLiteral("HO107/2204/151"), QStringLiteral("UK"));
    };
    const struct {
        QString templ;
        const char* other;
        const char* title;
    } cases[] = {
        {defaulttitletemplate(), "John Smith", "Census 1851 Warrington, Lancashire HO107/2204/151 (John Smith)"},
        {QStringLiteral("{COUNTRY} {DATE} {ADDR}"), "", "UK 30 MAR 1851 43 Knutsford Road"},
        // An empty {OTHER} leaves no brackets but keeps the space before them.
        {defaulttitletemplate(), "", "Census 1851 Warrington, Lancashire HO107/2204/151 "},
        {QStringLiteral("{year} {YEAR}"), "", "{year} 1851"}, // case counts
        // Nested empty brackets go and spaces collapse, also where removed brackets bring them together.
        {QStringLiteral("A (({OTHER}))    B"), "", "A B"},
        {QStringLiteral("A ( ) B"), "", "A ( ) B"},
        {QStringLiteral("A () () B"), "", "A B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(title(c.templ, QString::fromLatin1(c.other)), QString::fromLatin1(c.title)) << c.templ.toStdString();

    EXPECT_EQ(maketitle(QStringLiteral("{YEAR}({OTHER})"), {}, {}, {}, {}, {}, {}, {}), QStringLiteral("{No Title}"));
    EXPECT_EQ(maketitle(QString(), {}, {}, {}, {}, {}, {}, {}), QStringLiteral("{No Title}"));
    // A value holding a later placeholder is replaced too; an earlier one stays as typed.
    EXPECT_EQ(maketitle(QStringLiteral("{PLACE}"), {}, {}, QStringLiteral("at {REF}"), {}, {}, QStringLiteral("RG9/1"), {}),
              QStringLiteral("at RG9/1"));
    EXPECT_EQ(maketitle(QStringLiteral("{REF}"), QStringLiteral("1851"), {}, {}, {}, {}, QStringLiteral("{YEAR}"), {}),
              QStringLiteral("{YEAR}"));
}

TEST(RewriteEdges, WhatCannotBeFoundOrWrittenStopsTheRun)
{
    const std::string input = "0 HEAD\r\n0 @I1@ INDI\r\n0 @S1@ SOUR\r\n0 TRLR\r\n";
    QString says = refusal(input, entryof("2", {chosen(1, 0), chosen(9, -1)}));
    EXPECT_TRUE(says.contains(QStringLiteral("Someone (9)"))) << says.toStdString();

    rewriterequest a = entryof("5", {});
    a.mode = rewritemode::attachimages;
    a.entry.title = QStringLiteral("Census 1881");
    a.entry.chosenimages = {imagechoice{3, {}, {}, {}, {}, false, 0, {}}};
    EXPECT_TRUE(refusal(input, a).contains(QStringLiteral("(ID: 5)")));

    // A flag name the file's character set cannot hold.
    rewriterequest names{rewritemode::flagchanges, {}, {}, {{0, 0, true}}};
    says = refusal("0 HEAD\r\n1 CHAR ANSI\r\n0 @I1@ INDI\r\n0 TRLR\r\n", names,
                   {{"__SPIS_1881", "Spis ludno\xC5\x9B\x63i", "1881", 0, "UK"}});
    EXPECT_TRUE(says.startsWith(QStringLiteral("The flag Spis"))) << says.toStdString();
}

// An identifier that cannot tell records apart, or a number that is not left,
// refuses the change before anything is written.
TEST(RewriteIdentifiers, ThatCannotServeAreRefused)
{
    const struct {
        const char* records;
        bool fullentry, sharednote;
        const char* refusal; // the start of the message, "" when none
    } rows[] = {
        {"0 @I1@ INDI\r\n0 @I01@ INDI\r\n0 @S1@ SOUR\r\n", true, false,
         "The record number 1 of Lee, Ann belongs to two records"},
        {"0 @I1@ INDI\r\n0 @S1@ SOUR\r\n0 @S1@ SOUR\r\n", false, false, "The source number 1 belongs to two records"},
        {"0 @I1@ INDI\r\n0 @S2147483647@ SOUR\r\n", true, false,
         "The family file has no record number left for a new source"},
        {"0 @I1@ INDI\r\n0 @S1@ SOUR\r\n0 @N2147483647@ NOTE\r\n", false, true,
         "The family file has no record number left for a new note"},
        {"0 @I1@ INDI\r\n0 @S1@ SOUR\r\n0 @N7@ NOTE\r\n", false, true, ""},
        {"0 @I1@ INDI\r\n0 @S0001@ SOUR\r\n0 @O0003@ OBJE\r\n", false, false, ""}, // other programs' identifiers
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.records);
        const auto ix = loadgedcombytes(std::string("0 HEAD\r\n") + row.records + "0 TRLR\r\n", {});
        settings s;
        s.fullentry = row.fullentry;
        s.sharednote = row.sharednote;
        const std::string source = row.fullentry ? std::to_string(ix->nextsourceid) : "1";
        const QString refusal = checkidentifiers(*ix, s, entryof(source.c_str(), {chosen(1, 0, "Lee, Ann", "30")}));
        const QString expected = QString::fromUtf8(row.refusal);
        EXPECT_TRUE(refusal.left(expected.size()) == expected && refusal.isEmpty() == expected.isEmpty())
            << refusal.toStdString();
    }
}
