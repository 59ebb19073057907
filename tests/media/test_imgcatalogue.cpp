/*
 * Tests the image catalogue. ImgData.txt, a CP932 text of comma-separated file and key pairs, is
 * read into installation().ImgTable and queried by record number or by a name that contains a
 * record's key. Each test writes the file into the fixture's program folder through put or
 * catalogue. It then calls ImgFileByName, ImgFileByNumber or LoadImgData, which find the file
 * through the shared Installation and load the table on first use. A table with no record counts
 * as unloaded, so look-ups keep retrying; once a record is in, the file is not read again. A Qt
 * message handler collects the loader's warnings, to check that each failure reason is logged
 * once.
 */
#include "media/imgcatalogue.h"

#include "media/fieldreader.h"
#include "support/installation.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class ImgCatalogue : public testutil::ProgramFolderTest {
protected:
    // Each string becomes one line of ImgData.txt in the program folder, encoded through
    // testutil::cp932Lines so non-ASCII keys reach the reader as bytes.
    void catalogue(const QStringList& lines) { put(u"ImgData.txt"_s, testutil::cp932Lines(lines)); }
};

// Seven records, numbered 1 to 7 in file order. Quoted fields may hold commas. again.jpg repeats
// the key of 04.jpg, and long.jpg's key starts with short.jpg's, so which file a name gets depends
// on record order.
const QStringList sample = {
    u"04.jpg,ロゼッタナ"_s,
    u"pleasures.jpg,  PLEASURES  "_s,
    u"\"paren.jpg\",\"(05)\""_s,
    u"long.jpg,E.D. Givenchy Rouge"_s,
    u"short.jpg,E.D. Givenchy"_s,
    u"again.jpg,ロゼッタナ"_s,
    u"\"comma,name.jpg\",\"Chanel, No 5\""_s,
};

} // namespace

TEST_F(ImgCatalogue, LookUpByName)
{
    catalogue(sample);
    struct Case {
        QString name;
        QString file;
    } cases[] = {
        {u"(04) ロゼッタナ"_s, u"04.jpg"_s},          // list form
        {u"04 ロゼッタナ"_s, u"04.jpg"_s},            // result-box form; first record wins over again.jpg
        {u"Pleasures"_s, u"pleasures.jpg"_s},        // letter case ignored, key trimmed
        {u"  pleasures intense "_s, u"pleasures.jpg"_s},
        {u"(05) ルミナーレ"_s, QString()},             // parentheses stay in keys, so "(05)" never matches
        {u"E.D. Givenchy Rouge"_s, u"long.jpg"_s},
        {u"E.D. Givenchy"_s, u"short.jpg"_s},
        {u"Chanel, No 5"_s, u"comma,name.jpg"_s},
        {u"Unknown"_s, QString()},
        {QString(), QString()},
    };
    // "E.D. Givenchy Rouge" contains both long.jpg's and short.jpg's keys, and long.jpg comes
    // first, so it wins. "E.D. Givenchy" lacks " Rouge", so only short.jpg's key fits it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // A deep copy: a write through the shared text would change a plain copy too.
        const QString copy(c.name.constData(), c.name.size());
        EXPECT_EQ(media::ImgFileByName(installation(), c.name), c.file);
        EXPECT_EQ(c.name, copy) << "the look-up changed the caller's text";
    }
}

TEST_F(ImgCatalogue, LookUpByNumber)
{
    catalogue(sample);
    struct Case {
        int n;
        QString file;
    } cases[] = {
        {1, u"04.jpg"_s}, {3, u"paren.jpg"_s}, {7, u"comma,name.jpg"_s},
        {0, QString()},   {-1, QString()},     {8, QString()},
        {32767, QString()}, {-32768, QString()},
    };
    // 0, negatives, 8 (one past the last record) and both limits of a 16-bit short give an empty
    // name, not a row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(media::ImgFileByNumber(installation(), c.n), c.file);
    }
    // The table keeps an empty row 0 ahead of the seven records, so column[0] has 8 entries and
    // record n sits at row n.
    ASSERT_EQ(installation().ImgTable.column[0].size(), 8);
    EXPECT_EQ(installation().ImgTable.column[0].at(0), QString()) << "row 0 is present and empty";
    EXPECT_EQ(installation().ImgTable.column[1].at(0), QString());
}

TEST_F(ImgCatalogue, EmptyKeyMatchesEveryName)
{
    // The key "  " is trimmed to empty, and an empty key is contained in every name. "Other"
    // therefore stops at any.jpg, record 2, before reaching b.jpg, while "Key" still gets a.jpg
    // because record 1 is checked first.
    catalogue({u"a.jpg,Key"_s, u"any.jpg,\"  \""_s, u"b.jpg,Other"_s});
    EXPECT_EQ(media::ImgFileByName(installation(), u"Other"_s), u"any.jpg"_s);
    EXPECT_EQ(media::ImgFileByName(installation(), u"Key"_s), u"a.jpg"_s);
}

TEST_F(ImgCatalogue, LoadedOnFirstUseAndRetriedWhileMissingOrEmpty)
{
    // No file exists yet: the look-up returns empty and leaves the table unloaded, so a later call
    // looks again.
    EXPECT_EQ(media::ImgFileByNumber(installation(), 1), QString());
    EXPECT_FALSE(installation().ImgTable.isLoaded());
    // A zero-byte file also yields no record and keeps the table unloaded.
    put(u"ImgData.txt"_s, QByteArray());
    EXPECT_EQ(media::ImgFileByName(installation(), u"ロゼッタナ"_s), QString());
    EXPECT_FALSE(installation().ImgTable.isLoaded());

    // Emptying DataFolder makes the next look-up locate ImgData.txt anew instead of relying on the
    // folder the last search left behind.
    installation().DataFolder.clear();
    catalogue(sample);
    EXPECT_EQ(media::ImgFileByName(installation(), u"ロゼッタナ"_s), u"04.jpg"_s);

    // Never reloaded once it has a record.
    catalogue({u"changed.jpg,ロゼッタナ"_s});
    EXPECT_EQ(media::ImgFileByName(installation(), u"ロゼッタナ"_s), u"04.jpg"_s);
    EXPECT_EQ(media::ImgFileByNumber(installation(), 1), u"04.jpg"_s);
}

TEST_F(ImgCatalogue, CatalogueThatIsAFolderGivesNothing)
{
    // The locator accepts a folder with the wanted name, but it cannot be read, so both look-ups
    // give empty and the table stays unloaded.
    mkdir(u"ImgData.txt"_s);
    EXPECT_EQ(media::ImgFileByNumber(installation(), 1), QString());
    EXPECT_EQ(media::ImgFileByName(installation(), u"x"_s), QString());
    EXPECT_FALSE(installation().ImgTable.isLoaded());
}

TEST_F(ImgCatalogue, FoundInASubfolder)
{
    // The program folder holds no ImgData.txt, so the locator's subfolder search finds
    // data/ImgData.txt.
    put(u"data/ImgData.txt"_s, testutil::cp932Lines({u"a.jpg,ルミナーレ"_s}));
    EXPECT_EQ(media::ImgFileByNumber(installation(), 1), u"a.jpg"_s);
}

TEST_F(ImgCatalogue, HalfRecordAtTheEndIsLeftOut)
{
    // Fields are paired regardless of line ends: a record may span two lines, a blank line adds no
    // field, and a lone final field is dropped. For example, "a.jpg,A\r\nb.jpg\r\n" reads three
    // fields, pairs the first two into record 1 and discards "b.jpg".
    struct Case {
        const char* name;
        QByteArray bytes;
        int records;
    } cases[] = {
        {"odd number of fields", "a.jpg,A\r\nb.jpg\r\n", 1},
        {"trailing blank line", "a.jpg,A\r\n\r\n", 1},
        {"last line without line end", "a.jpg,A\r\nb.jpg,B", 2},
        {"one field only", "a.jpg", 0},
        {"a record over two lines", "a.jpg\r\nA\r\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the table and DataFolder makes each case load and locate its own file. Without
        // it the first case's record would stick, since a loaded table is never reloaded.
        installation().ImgTable = {};
        installation().DataFolder.clear();
        put(u"ImgData.txt"_s, c.bytes);
        EXPECT_EQ(media::LoadImgData(installation()).value, c.records);
        // The number one past the last record must be empty, so a half record leaves no row
        // behind.
        EXPECT_EQ(media::ImgFileByNumber(installation(), c.records + 1), QString());
    }
}

TEST_F(ImgCatalogue, AtMost32767Records)
{
    QByteArray bytes;
    // This writes 32770 records keyed "#1#" to "#32770#"; only the first 32767 are kept, the most
    // the short count holds. The # on both sides stops a shorter key matching inside a longer
    // name: "#3#" is not in "#32767#", so only record 32767 answers that name.
    for (int i = 1; i <= 32770; ++i)
        bytes += "p" + QByteArray::number(i) + ".jpg,#" + QByteArray::number(i) + "#\r\n";
    put(u"ImgData.txt"_s, bytes);
    EXPECT_EQ(media::LoadImgData(installation()).value, 32767);
    EXPECT_EQ(media::ImgFileByNumber(installation(), 32767), u"p32767.jpg"_s);
    EXPECT_EQ(media::ImgFileByNumber(installation(), 32768), QString());
    EXPECT_EQ(media::ImgFileByName(installation(), u"#32767#"_s), u"p32767.jpg"_s);
    EXPECT_EQ(media::ImgFileByName(installation(), u"#32768#"_s), QString());
    EXPECT_EQ(installation().ImgTable.highestRow(), 32767);
}

namespace {

// Warning lines of the data-file log while it lives.
class LogRecorder {
public:
    LogRecorder()
    {
        // The handler is a plain function with no object, so it reaches the live recorder through
        // this static pointer. The destructor restores the previous handler before clearing the
        // pointer, so this handler is not called once it is null.
        recorder() = this;
        previous_ = qInstallMessageHandler(&LogRecorder::handle);
    }
    ~LogRecorder()
    {
        qInstallMessageHandler(previous_);
        recorder() = nullptr;
    }
    QStringList lines;

private:
    static LogRecorder*& recorder()
    {
        static LogRecorder* current = nullptr;
        return current;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        // Only warnings in the category mirufone.datafiles are kept; every other message is
        // dropped here and not passed on to the previous handler.
        if (type == QtWarningMsg && qstrcmp(context.category, "mirufone.datafiles") == 0)
            recorder()->lines << text;
    }
    QtMessageHandler previous_ = nullptr;
};

} // namespace

// Every way the file can fail keeps its own reason, and the table stays
// unloaded; a file past the reader's cap is read in part and says so.
TEST_F(ImgCatalogue, LoadAnswersWhyTheFileWasNotUsed)
{
    // One record followed by kMaxFileBytes spaces puts the file past the reader's cap. The record
    // before the cap is still read, so this case expects 1 record together with TooLong.
    QByteArray tooLong = "a.jpg,A\r\n";
    tooLong += QByteArray(media::FieldReader::kMaxFileBytes, ' ');
    const struct {
        const char* name;
        std::function<void()> make;
        short records;
        media::FileProblem problem;
    } cases[] = {
        {"missing", [] {}, 0, media::FileProblem::Missing},
        {"empty", [this] { put(u"ImgData.txt"_s, QByteArray()); }, 0, media::FileProblem::Empty},
        {"half a record", [this] { put(u"ImgData.txt"_s, "a.jpg"); }, 0, media::FileProblem::Empty},
        {"a folder", [this] { mkdir(u"ImgData.txt"_s); }, 0, media::FileProblem::NotAFile},
        {"too long", [this, &tooLong] { put(u"ImgData.txt"_s, tooLong); }, 1, media::FileProblem::TooLong},
        {"good", [this] { catalogue(sample); }, 7, media::FileProblem::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case in a program folder of its own, as a fresh run.
        emptyProgramFolder();
        // A new folder and a new Installation per case, because a loaded table or a remembered
        // DataFolder from one case would decide the next case's result.
        installation() = media::Installation(programFolder());
        c.make();
        const media::Loaded<short> loaded = media::LoadImgData(installation());
        EXPECT_EQ(loaded.value, c.records);
        EXPECT_EQ(loaded.problem, c.problem);
        // A Loaded converts to true only when it holds records, so TooLong with its one record is
        // true.
        EXPECT_EQ(bool(loaded), c.records > 0);
        EXPECT_EQ(installation().ImgTable.isLoaded(), c.records > 0);
    }
}

// The look-ups retry a missing file at every call; the log says so once, and
// again only when the reason changes.
TEST_F(ImgCatalogue, EachReasonIsLoggedOnce)
{
    LogRecorder log;
    // Three rounds of both look-ups against a missing file make six load attempts but must leave
    // one warning line naming the file and the reason.
    for (int i = 0; i < 3; ++i) {
        media::ImgFileByNumber(installation(), 1);
        media::ImgFileByName(installation(), u"ロゼッタナ"_s);
    }
    ASSERT_EQ(log.lines.size(), 1) << log.lines.join(u'\n').toStdString();
    EXPECT_TRUE(log.lines[0].contains(u"ImgData.txt"_s) && log.lines[0].contains(u"missing"_s))
        << log.lines[0].toStdString();

    put(u"ImgData.txt"_s, QByteArray());
    installation().DataFolder.clear();
    // Two calls with the same empty-file reason add just one line, the second reason's.
    media::ImgFileByNumber(installation(), 1);
    media::ImgFileByNumber(installation(), 1);
    ASSERT_EQ(log.lines.size(), 2);
    EXPECT_TRUE(log.lines[1].contains(u"empty"_s)) << log.lines[1].toStdString();

    catalogue(sample);
    EXPECT_EQ(media::ImgFileByNumber(installation(), 1), u"04.jpg"_s);
    EXPECT_EQ(log.lines.size(), 2) << "a file that is read is not logged";
}
