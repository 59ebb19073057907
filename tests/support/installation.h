#pragma once

#include "media/cp932.h"
#include "media/imgcatalogue.h"
#include "media/locator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/qtprint.h"

// Fixtures for tests that need an installation of data files: header-only, so
// that tests of the core library can use them without the screens.
namespace testutil {

// Lines in code page 932 with CR LF, as a shop's file holds them.
inline QByteArray cp932Lines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += cp932::encode(line) + "\r\n";
    return bytes;
}

inline bool write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A program folder of its own for each test, and the module state of a fresh
// run: no data folder, the image catalogue unloaded.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        savedProgramFolder = modBlendix::ProgramFolder;
        modBlendix::ProgramFolder = dir.path();
        modBlendix::DataFolder.clear();
        modBlendix::ResetImgTable();
    }
    void TearDown() override
    {
        modBlendix::ProgramFolder = savedProgramFolder;
        modBlendix::DataFolder.clear();
        modBlendix::ResetImgTable();
    }
    QString at(const QString& relative) const { return dir.path() + QDir::separator() + relative; }
    void put(const QString& relative, const QByteArray& bytes = "x") { ASSERT_TRUE(write(at(relative), bytes)); }
    void mkdir(const QString& relative) { ASSERT_TRUE(QDir().mkpath(at(relative))); }

    QTemporaryDir dir;
    QString savedProgramFolder;
};

} // namespace testutil
