/*
 * Tests FindDataFile, which resolves a data file name against the program folder and its direct
 * subfolders and records in installation().DataFolder where the search ended. Each test builds a
 * folder tree, with put and mkdir in the fixture's program folder or inside a QTemporaryDir. It
 * then checks both the returned path and DataFolder, since the folder found by one call decides
 * where the next call looks. Subfolder order comes from the file system, so expectations that
 * depend on it read the listing through listedSubfolders instead of assuming alphabetical order.
 */
#include "media/locator.h"

#include "support/installation.h"

#include <QDirIterator>
#include <QFile>

using media::FindDataFile;
using namespace Qt::StringLiterals;

namespace {

class Locator : public testutil::ProgramFolderTest {
protected:
    // Subfolders in the file system's own order, as the locator sees them.
    QStringList listedSubfolders() const
    {
        QStringList names;
        // Dirs without Hidden lists neither plain files nor hidden folders, and NoDotAndDotDot
        // drops the . and .. entries.
        QDirIterator it(programFolder(), QDir::Dirs | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            names.append(it.fileName());
        }
        return names;
    }
    QString path(const QString& folder, const QString& name) const
    {
        // QDir::separator() gives the native separator, so expected paths compare equal to the
        // locator's results on each platform.
        return folder + QDir::separator() + name;
    }
};

} // namespace

TEST_F(Locator, SequencesOfLookups)
{
    // Each step: the name asked for, the expected result and installation().DataFolder after
    // it, relative to the program folder ("" = the program folder itself,
    // "-" = an empty result).
    struct Step {
        QString name;
        QString foundIn;
        QString dataFolder;
    };
    struct Case {
        const char* name;
        QStringList files; // relative to the program folder; a trailing "/" makes a folder
        std::vector<Step> steps;
    } cases[] = {
        {"all files in the program folder",
         {"ImgData.txt", "a.jpg", "sub/other.txt"},
         {{"ImgData.txt", "", ""}, {"a.jpg", "", ""}}},
        {"all files in one subfolder",
         {"plain.txt", "data/ImgData.txt", "data/a.jpg"},
         {{"ImgData.txt", "data", "data"}, {"a.jpg", "data", "data"}}},
        {"split: a file only in the program folder is lost after a subfolder hit",
         {"Wall.jpg", "data/ImgData.txt"},
         {{"Wall.jpg", "", ""}, {"ImgData.txt", "data", "data"}, {"Wall.jpg", "-", "data"}}},
        {"the current data folder wins over the program folder",
         {"a.jpg", "data/a.jpg", "data/b.jpg"},
         {{"b.jpg", "data", "data"}, {"a.jpg", "data", "data"}}},
        {"a folder with the wanted name counts as found",
         {"data/ImgData.txt/"},
         {{"ImgData.txt", "data", "data"}}},
        {"a name in a deeper folder is not searched",
         {"data/deeper/a.jpg"},
         {{"a.jpg", "-", "data"}}},
        {"a relative path below a subfolder works",
         {"data/pics/a.jpg"},
         {{"pics/a.jpg", "data", "data"}}},
        {"a hidden subfolder is not listed",
         {".hidden/a.jpg"},
         {{"a.jpg", "-", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own temporary folder and a new Installation, so files and DataFolder
        // from earlier cases cannot leak in.
        QTemporaryDir fresh;
        installation() = media::Installation(fresh.path());
        for (const QString& f : c.files) {
            const QString full = fresh.path() + u'/' + f;
            if (f.endsWith(u'/'))
                ASSERT_TRUE(QDir().mkpath(full));
            else
                ASSERT_TRUE(testutil::writeFile(full, "x"));
        }
        auto folder = [&](const QString& rel) {
            return rel.isEmpty() ? fresh.path() : path(fresh.path(), rel);
        };
        // Steps run in order on one installation, so each step's DataFolder decides the next. In
        // the split case Wall.jpg is first found in the program folder. Then ImgData.txt moves
        // DataFolder to data, and after that Wall.jpg is no longer found.
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.name.toStdString());
            // "-" means not found, an empty QString. Otherwise the expected path joins the step's
            // folder with the name as asked, which may itself hold a slash as in "pics/a.jpg".
            const QString expected = s.foundIn == u"-" ? QString() : path(folder(s.foundIn), s.name);
            EXPECT_EQ(FindDataFile(installation(), s.name), expected);
            EXPECT_EQ(installation().DataFolder, folder(s.dataFolder));
        }
    }
}

TEST_F(Locator, NameFoundNowhereLeavesTheLastSubfolderListed)
{
    // Four subfolders are made out of alphabetical order, plus one plain file. A failed search
    // walks all four and leaves DataFolder at whichever one the listing gives last.
    for (const char* sub : {"b", "a", "c", "d"})
        mkdir(QString::fromLatin1(sub));
    put(u"zz-plain-file"_s);
    const QStringList listed = listedSubfolders();
    ASSERT_EQ(listed.size(), 4);
    EXPECT_EQ(FindDataFile(installation(), u"missing.jpg"_s), QString());
    EXPECT_EQ(installation().DataFolder, path(programFolder(), listed.last()));
}

TEST_F(Locator, FirstSubfolderInListingOrderWins)
{
    for (const char* sub : {"b", "a", "c"})
        put(QString::fromLatin1(sub) + u"/pic.jpg"_s);
    // The expected winner is the first subfolder in listing order, whatever its name.
    const QString first = listedSubfolders().first();
    EXPECT_EQ(FindDataFile(installation(), u"pic.jpg"_s), path(path(programFolder(), first), u"pic.jpg"_s));
}

TEST_F(Locator, PlainFilesAreNeverTakenForSubfolders)
{
    // Taken for a folder, the plain file would become installation().DataFolder.
    put(u"notafolder"_s);
    EXPECT_EQ(FindDataFile(installation(), u"x"_s), QString());
    EXPECT_EQ(installation().DataFolder, programFolder());
}

TEST_F(Locator, NamesReachingOutsideTheDataFoldersAreNotFound)
{
    put(u"data/ImgData.txt"_s);
    put(u"secret.txt"_s);
    const QString outside = at(u"secret.txt"_s);
    // Absolute paths, parent steps in slash and backslash form, a drive path and a bare ".." all
    // give empty, even though secret.txt exists in the program folder.
    for (const QString& name : {outside, u"../secret.txt"_s, u"data/../secret.txt"_s, u"..\\secret.txt"_s,
                                u"/etc/passwd"_s, u"\\secret.txt"_s, u"C:\\secret.txt"_s, u".."_s}) {
        SCOPED_TRACE(name.toStdString());
        // DataFolder is set again in each round, so every name starts from the same folder.
        installation().DataFolder = at(u"data"_s);
        EXPECT_EQ(FindDataFile(installation(), name), QString());
    }
}

TEST_F(Locator, NoProgramFolderFindsNothing)
{
    installation().ProgramFolder.clear();
    EXPECT_EQ(FindDataFile(installation(), u"etc"_s), QString());
}

TEST_F(Locator, SubfolderLinkLoopDoesNotHang)
{
    put(u"data/a.jpg"_s);
    // The link points at the program folder itself, so listing it reaches the same folder again.
    // Where links cannot be made, the test is skipped.
    if (!QFile::link(programFolder(), at(u"loop"_s)))
        GTEST_SKIP() << "no symbolic links here";
    EXPECT_EQ(FindDataFile(installation(), u"missing.jpg"_s), QString());
    // a.jpg is found under data, not through the link, because the link's top level holds no
    // a.jpg.
    EXPECT_EQ(FindDataFile(installation(), u"a.jpg"_s), path(at(u"data"_s), u"a.jpg"_s));
}
