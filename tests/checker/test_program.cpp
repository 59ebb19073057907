/*
 * Runs the checker program as a child process against a fresh installation and checks its exit
 * status and the lines staff read: 0 when nothing needs attention, 1 after a picture file is
 * removed, 2 for a missing folder, two folders or an unknown option, and 0 for --help.
 */
#include "installation.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using checkertest::Installation;

namespace {

struct Outcome {
    // Stays -1 when the run times out after 60 s or does not exit normally, so no exit-code
    // expectation can pass then.
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome runChecker(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(MIRUFONE_CHECK_PROGRAM), args);
    Outcome r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(CheckerProgram, ExitStatusAndLinesAsStaffSeeThem)
{
    Installation install;
    Outcome clean = runChecker({install.programFolder()});
    EXPECT_EQ(clean.exitCode, 0) << clean.out.toStdString();
    EXPECT_TRUE(clean.out.contains(QStringLiteral("確認が必要なことはありません / nothing needs attention")));

    // Removing one picture must turn the clean run into an error line naming that file and its
    // record.
    ASSERT_TRUE(QFile::remove(install.at(QStringLiteral("base07.jpg"))));
    Outcome broken = runChecker({install.programFolder()});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_TRUE(broken.out.contains(
        QStringLiteral("[エラー error] 画像がありません / picture file missing: base07.jpg (record 7)\n")))
        << broken.out.toStdString();

    Outcome nowhere = runChecker({install.at(QStringLiteral("no-such-folder"))});
    EXPECT_EQ(nowhere.exitCode, 2);
    EXPECT_TRUE(nowhere.err.contains(QStringLiteral("no such folder")));
    EXPECT_EQ(runChecker({install.programFolder(), install.programFolder()}).exitCode, 2);
    EXPECT_EQ(runChecker({QStringLiteral("--bogus")}).exitCode, 2);
    EXPECT_EQ(runChecker({QStringLiteral("--help")}).exitCode, 0);
}

} // namespace
