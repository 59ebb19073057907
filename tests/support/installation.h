#pragma once

#include "media/imgcatalogue.h"
#include "media/installation.h"
#include "media/locator.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/files.h"
#include "support/qtprint.h"

// Fixtures for tests that need an installation of data files: header-only, so
// that tests of the core library can use them without the screens.
namespace testutil {

// A program folder of its own for each test, with an installation as a fresh
// run has it: no data folder, the image catalogue unloaded.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        installation().ProgramFolder = dir.path();
    }
    // The installation under test: the fixture's own; screen tests answer
    // the one their screens are built with.
    virtual media::Installation& installation() { return own_; }

    QString at(const QString& relative) const { return dir.path() + QDir::separator() + relative; }
    void put(const QString& relative, const QByteArray& bytes = "x") { ASSERT_TRUE(writeFile(at(relative), bytes)); }
    void mkdir(const QString& relative) { ASSERT_TRUE(QDir().mkpath(at(relative))); }

    QTemporaryDir dir;

private:
    media::Installation own_;
};

} // namespace testutil
