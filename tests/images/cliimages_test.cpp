// quillmark-cli add-entry with images: new image files and existing
// multimedia records linked to the entry's new source, and the refusals.
#include "support/clirun.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

using namespace qmtest;

namespace {

// Each test gets a writable copy of the sample family file, a scans folder holding a.png and
// b.jpg, and the copy's bytes in `before`, so every refusal can be checked to leave the file as it
// was.
class CliImages : public qmtest::clitest {
protected:
    void SetUp() override
    {
        // The base fixture's SetUp runs first because `dir` and `file` used below are not declared
        // in this class.
        clitest::SetUp();
        QDir(dir.path()).mkdir(QStringLiteral("scans"));
        ASSERT_TRUE(QFile::copy(qmtest::samplefile(), file));
        // QFile::copy can carry over the source's permissions, so the copy is made readable and
        // writable by its owner before add-entry rewrites it.
        QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Taken after the permission change and before any run; expectrefused compares the file
        // against it byte for byte.
        before = readfile(file);
        // Each begins as a picture of its type, which is all the tool looks at.
        writefile(scan("a.png"), "\x89PNG\r\n\x1A\nnot really an image");
        writefile(scan("b.jpg"), "\xFF\xD8\xFF\xE0not really an image");
    }

    QString scan(const char* name) const { return dir.filePath(QStringLiteral("scans/") + QString::fromLatin1(name)); }
    // Serialises a one-element JSON list and strips the brackets, giving the path as a JSON string
    // literal with its quotes. For example, C:\a becomes ["C:\\a"] and then "C:\\a", so
    // backslashes in Windows paths survive inside the entry JSON.
    static std::string quoted(const QString& path) { return QJsonDocument::fromVariant(QVariantList{path}).toJson(QJsonDocument::Compact).mid(1).chopped(1).toStdString(); }

    using result = qmtest::clitextrun;
    // `images` is spliced into entry.json as raw text, so a caller can pass any JSON value, which
    // is how the last refusal sends an object instead of a list.
    result addentry(const std::string& images)
    {
        const QString entry = dir.filePath(QStringLiteral("entry.json"));
        writefile(entry, R"({"year": 1881, "place": "Hebden Bridge", "reference": "RG11/4426/52",
                             "individuals": [{"id": 11, "age": "28"}], "images": )" + images + "}");
        return cli(QStringLiteral("add-entry"), {file, QStringLiteral("--entry"), entry});
    }

    void expectrefused(const std::string& images, const std::string& message)
    {
        const result r = addentry(images);
        EXPECT_EQ(r.status, 2) << images;
        // A refusal is exit status 2 with the tool's name and one newline around the message on
        // stderr.
        EXPECT_EQ(r.err, "quillmark-cli: " + message + "\n") << images;
        EXPECT_EQ(readfile(file), before);
    }

    std::string before;
};

TEST_F(CliImages, NewImagesAreNumberedAndRecordedExistingOnesLinked)
{
    // Two new files around existing record @O2@. The sample already holds @O2@, so the new files
    // become @O3@ and @O4@; the second title's outer spaces are trimmed.
    const result r = addentry(R"([{"file": )" + quoted(scan("a.png")) + R"(, "title": "Ashworth 1881"},
                                  {"object": 2},
                                  {"file": )" + quoted(scan("b.jpg")) + R"(, "title": " Ashworth 1881 "}])");
    ASSERT_EQ(r.status, 0) << r.err;
    // The count covers the linked existing record as well as the two new ones.
    EXPECT_EQ(r.json().value(QStringLiteral("images")).toInt(), 3);
    const std::string text = readfile(file);
    // The new source links the three in order, the new ones with their _ASID.
    EXPECT_NE(text.find("1 OBJE @O3@\r\n2 _ASID 1\r\n1 OBJE @O2@\r\n1 OBJE @O4@\r\n2 _ASID 1\r\n"), std::string::npos);
    const std::string native = QDir::toNativeSeparators(scan("a.png")).toStdString();
    // The _FILE path is written with native separators, and _DATE is the census date of the
    // entry's year 1881.
    EXPECT_NE(text.find("0 @O3@ OBJE\r\n1 FORM png\r\n1 TITL Ashworth 1881\r\n1 _FILE " + native
                        + "\r\n1 _DATE 3 APR 1881\r\n"),
              std::string::npos);
    // A .jpg file is recorded with FORM jpeg.
    EXPECT_NE(text.find("0 @O4@ OBJE\r\n1 FORM jpeg\r\n1 TITL Ashworth 1881\r\n"), std::string::npos);
}

TEST_F(CliImages, RefusedImagesWriteNothing)
{
    expectrefused(R"([{"object": 9}])", "there is no multimedia record @O9@ in the family file");
    // The object number given as a number and as a string names the same record, so the second is
    // a duplicate.
    expectrefused(R"([{"object": 1}, {"object": "1"}])",
                  "This image has already been selected to be linked to the new census source being created and "
                  "therefore can not be selected again.");
    // A relative path matching an existing record's _FILE is refused with that record's title.
    expectrefused(R"([{"file": "Media\\Census 1891 Hebden Bridge RG12-3622-103.JPG"}])",
                  "This image is already loaded into Family Historian and has the title Census 1891 Hebden Bridge. Go "
                  "back to the previous screen and select the 'Link current image' button");
    expectrefused(R"([{"file": )" + quoted(scan("a.png")) + R"(}, {"file": )" + quoted(scan("a.png")) + "}]",
                  "This image has already been selected to be part of this census entry");
    expectrefused(R"([{"file": )" + quoted(scan("gone.png")) + "}]",
                  QDir::toNativeSeparators(scan("gone.png")).toStdString() + ": no such image file");
    // Images are numbered from 1 in this message.
    expectrefused(R"([{"object": 1, "file": "x.png"}])", "image 1 of the list must have either \"object\" or \"file\"");
    // A file no preview can read, as the Add a new image... dialog refuses it.
    writefile(scan("words.png"), "just words");
    expectrefused(R"([{"file": )" + quoted(scan("words.png")) + "}]",
                  QDir::toNativeSeparators(scan("words.png")).toStdString()
                      + ": A problem occurred when trying to preview this file. (the file does not hold a picture of "
                        "its type)");
    expectrefused(R"({"object": 1})", "\"images\" must be a list");
}

} // namespace
