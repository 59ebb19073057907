#include "media/imgcatalogue.h"

#include "support/installation.h"

using modBlendix::ImgFileByName;
using modBlendix::ImgFileByNumber;
using modBlendix::ImgTable;
using namespace Qt::StringLiterals;

namespace {

class ImgCatalogue : public testutil::ProgramFolderTest {
protected:
    void catalogue(const QStringList& lines) { put(u"ImgData.txt"_s, testutil::cp932Lines(lines)); }
};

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // A deep copy: a write through the shared text would change a plain copy too.
        const QString copy(c.name.constData(), c.name.size());
        EXPECT_EQ(ImgFileByName(c.name), c.file);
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(ImgFileByNumber(c.n), c.file);
    }
    ASSERT_EQ(ImgTable.column[0].size(), 8);
    EXPECT_EQ(ImgTable.column[0].at(0), QString()) << "row 0 is present and empty";
    EXPECT_EQ(ImgTable.column[1].at(0), QString());
}

TEST_F(ImgCatalogue, EmptyKeyMatchesEveryName)
{
    catalogue({u"a.jpg,Key"_s, u"any.jpg,\"  \""_s, u"b.jpg,Other"_s});
    EXPECT_EQ(ImgFileByName(u"Other"_s), u"any.jpg"_s);
    EXPECT_EQ(ImgFileByName(u"Key"_s), u"a.jpg"_s);
}

TEST_F(ImgCatalogue, LoadedOnFirstUseAndRetriedWhileMissingOrEmpty)
{
    EXPECT_EQ(ImgFileByNumber(1), QString());
    EXPECT_FALSE(ImgTable.isLoaded());
    put(u"ImgData.txt"_s, QByteArray());
    EXPECT_EQ(ImgFileByName(u"ロゼッタナ"_s), QString());
    EXPECT_FALSE(ImgTable.isLoaded());

    modBlendix::DataFolder.clear();
    catalogue(sample);
    EXPECT_EQ(ImgFileByName(u"ロゼッタナ"_s), u"04.jpg"_s);

    // Never reloaded once it has a record.
    catalogue({u"changed.jpg,ロゼッタナ"_s});
    EXPECT_EQ(ImgFileByName(u"ロゼッタナ"_s), u"04.jpg"_s);
    EXPECT_EQ(ImgFileByNumber(1), u"04.jpg"_s);
}

TEST_F(ImgCatalogue, CatalogueThatIsAFolderGivesNothing)
{
    mkdir(u"ImgData.txt"_s);
    EXPECT_EQ(ImgFileByNumber(1), QString());
    EXPECT_EQ(ImgFileByName(u"x"_s), QString());
    EXPECT_FALSE(ImgTable.isLoaded());
}

TEST_F(ImgCatalogue, FoundInASubfolder)
{
    put(u"data/ImgData.txt"_s, testutil::cp932Lines({u"a.jpg,ルミナーレ"_s}));
    EXPECT_EQ(ImgFileByNumber(1), u"a.jpg"_s);
}

TEST_F(ImgCatalogue, HalfRecordAtTheEndIsLeftOut)
{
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
        modBlendix::ResetImgTable();
        modBlendix::DataFolder.clear();
        put(u"ImgData.txt"_s, c.bytes);
        EXPECT_EQ(modBlendix::LoadImgData(), c.records);
        EXPECT_EQ(ImgFileByNumber(c.records + 1), QString());
    }
}

TEST_F(ImgCatalogue, AtMost32767Records)
{
    QByteArray bytes;
    for (int i = 1; i <= 32770; ++i)
        bytes += "p" + QByteArray::number(i) + ".jpg,#" + QByteArray::number(i) + "#\r\n";
    put(u"ImgData.txt"_s, bytes);
    EXPECT_EQ(modBlendix::LoadImgData(), 32767);
    EXPECT_EQ(ImgFileByNumber(32767), u"p32767.jpg"_s);
    EXPECT_EQ(ImgFileByNumber(32768), QString());
    EXPECT_EQ(ImgFileByName(u"#32767#"_s), u"p32767.jpg"_s);
    EXPECT_EQ(ImgFileByName(u"#32768#"_s), QString());
    EXPECT_EQ(ImgTable.highestRow(), 32767);
}
