#pragma once

#include "media/imgcatalogue.h"
#include "media/installation.h"
#include "media/locator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include "support/files.h"
#include "support/qtprint.h"

// Fixtures for tests that need an installation of data files: header-only, so
// that tests of the core library can use them without the screens.
namespace testutil {

// A shop installation in a temporary folder of its own: the program folder
// "program", its data files in a subfolder of it or in the program folder
// itself, and room beside the program folder for files that lie outside it.
// Names given to the operations are relative to the data folder.
class Installation {
public:
    explicit Installation(const QString& dataSubfolder = {})
    {
        if (!root_.isValid())
            return;
        program_ = QDir(root_.path()).filePath(QStringLiteral("program"));
        data_ = dataSubfolder.isEmpty() ? program_ : QDir(program_).filePath(dataSubfolder);
        ok_ = QDir().mkpath(data_);
    }

    bool isValid() const { return ok_; }
    QString programFolder() const { return program_; }
    // A path beside the program folder, outside it; the folder that holds
    // the program folder when `name` is empty.
    QString outside(const QString& name = {}) const
    {
        return name.isEmpty() ? root_.path() : QDir(root_.path()).filePath(name);
    }
    // A path in the program folder.
    QString inProgram(const QString& name) const { return QDir(program_).filePath(name); }
    // A path in the data folder.
    QString at(const QString& name) const { return QDir(data_).filePath(name); }

    // Each replaces whatever lies under the name.
    bool put(const QString& name, const QByteArray& bytes)
    {
        remove(name);
        return writeFile(at(name), bytes);
    }
    // A file of `size` bytes that starts with `head` and holds zeros after it,
    // written without writing the zeros (sparse where the file system can).
    bool putLong(const QString& name, const QByteArray& head, qint64 size)
    {
        if (!put(name, head))
            return false;
        QFile file(at(name));
        return file.resize(size); // the rest reads as zeros
    }
    bool makeFolder(const QString& name)
    {
        remove(name);
        return QDir().mkpath(at(name));
    }
    bool link(const QString& name, const QString& target)
    {
        remove(name);
        return QFile::link(target, at(name));
    }
    // A named pipe; false where the system has none.
    bool makePipe(const QString& name)
    {
        remove(name);
#ifdef Q_OS_UNIX
        return ::mkfifo(QFile::encodeName(at(name)).constData(), 0644) == 0;
#else
        return false;
#endif
    }
    // True when nothing lies under the name any more.
    bool remove(const QString& name)
    {
        const QString path = at(name);
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink())
            return QDir(path).removeRecursively();
        if (info.exists() || info.isSymLink())
            return QFile::remove(path);
        return true;
    }

private:
    QTemporaryDir root_;
    QString program_;
    QString data_;
    bool ok_ = false;
};

// A program folder of its own for each test, with an installation as a fresh
// run has it: no data folder, the image catalogue unloaded.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shop.isValid());
        installation().ProgramFolder = shop.programFolder();
    }
    // The installation under test: the fixture's own; screen tests answer
    // the one their screens are built with.
    virtual media::Installation& installation() { return own_; }

    QString programFolder() const { return shop.programFolder(); }
    QString at(const QString& relative) const { return programFolder() + QDir::separator() + relative; }
    void put(const QString& relative, const QByteArray& bytes = "x") { ASSERT_TRUE(writeFile(at(relative), bytes)); }
    void mkdir(const QString& relative) { ASSERT_TRUE(QDir().mkpath(at(relative))); }
    // Everything in the program folder goes, for the next case of a table.
    void emptyProgramFolder()
    {
        ASSERT_TRUE(QDir(programFolder()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(programFolder()));
    }

    Installation shop;

private:
    media::Installation own_;
};

} // namespace testutil
