#include "media/locator.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

namespace modBlendix {

QString DataFolder;
QString ProgramFolder;

namespace {

QString joined(const QString& folder, const QString& name)
{
    return folder + QDir::separator() + name;
}

bool exists(const QString& path)
{
    return QFileInfo::exists(path);
}

// Names come from a text file that anyone may edit: nothing may reach
// outside the data folders.
bool isSafeName(const QString& fileName)
{
    if (QDir::isAbsolutePath(fileName) || fileName.startsWith(u'/')
        || fileName.startsWith(u'\\'))
        return false;
    if (fileName.size() >= 2 && fileName.at(1) == u':') // a drive, even on Linux
        return false;
    const QStringList parts = fileName.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    return !parts.contains(QStringLiteral(".."));
}

} // namespace

QString FindDataFile(const QString& fileName)
{
    if (!isSafeName(fileName))
        return {};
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

} // namespace modBlendix
