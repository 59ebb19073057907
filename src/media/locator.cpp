#include "media/locator.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace media {
namespace {

QString joined(const QString& folder, const QString& name)
{
    return folder + QDir::separator() + name;
}

bool exists(const QString& path)
{
    return QFileInfo::exists(path);
}

} // namespace

bool IsRefusedName(const QString& fileName)
{
    if (QDir::isAbsolutePath(fileName) || fileName.startsWith(u'/')
        || fileName.startsWith(u'\\'))
        return true;
    if (fileName.size() >= 2 && fileName.at(1) == u':') // a drive, even on Linux
        return true;
    // A ".." component between separators of either kind.
    qsizetype start = 0;
    for (qsizetype i = 0; i <= fileName.size(); ++i) {
        if (i < fileName.size() && fileName.at(i) != u'/' && fileName.at(i) != u'\\')
            continue;
        if (QStringView(fileName).sliced(start, i - start) == u"..")
            return true;
        start = i + 1;
    }
    return false;
}

QString FindDataFile(Installation& installation, const QString& fileName)
{
    if (IsRefusedName(fileName))
        return {};
    QString& DataFolder = installation.DataFolder;
    const QString& ProgramFolder = installation.ProgramFolder;
    if (DataFolder.isEmpty())
        DataFolder = ProgramFolder;
    if (DataFolder.isEmpty())
        return {}; // no program folder: never search the file system's root
    QString path = joined(DataFolder, fileName);
    if (exists(path))
        return path;

    // Only the immediate subfolders, in the file system's own order; a link
    // that loops back is never followed further than this one level.
    QDirIterator it(ProgramFolder, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (name == u"." || name == u"..")
            continue;
        const QString folder = joined(ProgramFolder, name);
        if (!QFileInfo(folder).isDir())
            continue;
        DataFolder = folder;
        path = joined(DataFolder, fileName);
        if (exists(path))
            return path;
    }
    return {};
}

} // namespace media
