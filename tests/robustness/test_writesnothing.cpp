// The program writes nothing: a run through every screen, with the program's
// own folder and the user's home read-only, leaves both exactly as they were.
// Root ignores permission bits, so the check is that nothing changed, not
// that writing failed.
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Entry {
    QString kind;
    qint64 size = 0;
    qint64 modified = 0;
    qint64 changed = 0;
    QFileDevice::Permissions permissions;
    QString target;
    friend bool operator==(const Entry&, const Entry&) = default;
};

std::string describe(const Entry& e)
{
    return QStringLiteral("%1 %2 bytes, modified %3, changed %4, mode %5 %6")
        .arg(e.kind)
        .arg(e.size)
        .arg(e.modified)
        .arg(e.changed)
        .arg(int(e.permissions), 0, 16)
        .arg(e.target)
        .toStdString();
}

// Everything under a folder, the folder itself included, hidden entries too;
// links are listed, not followed.
QMap<QString, Entry> listing(const QString& root)
{
    QMap<QString, Entry> entries;
    auto add = [&](const QFileInfo& info, const QString& relative) {
        Entry e;
        e.kind = info.isSymLink() ? QStringLiteral("link") : info.isDir() ? QStringLiteral("folder")
                                                                          : QStringLiteral("file");
        e.size = info.isSymLink() ? 0 : info.size();
        e.modified = info.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
        e.changed = info.fileTime(QFileDevice::FileMetadataChangeTime).toMSecsSinceEpoch();
        e.permissions = info.permissions();
        e.target = info.isSymLink() ? info.symLinkTarget() : QString();
        entries.insert(relative, e);
    };
    add(QFileInfo(root), QStringLiteral("."));
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        add(it.fileInfo(), QDir(root).relativeFilePath(it.filePath()));
    }
    return entries;
}

void expectUnchanged(const QString& what, const QMap<QString, Entry>& before, const QMap<QString, Entry>& after)
{
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (!before.contains(it.key()))
            ADD_FAILURE() << what.toStdString() << ": written " << it.key().toStdString() << ": "
                          << describe(it.value());
        else if (!(before.value(it.key()) == it.value()))
            ADD_FAILURE() << what.toStdString() << ": changed " << it.key().toStdString() << ": "
                          << describe(before.value(it.key())) << " -> " << describe(it.value());
    }
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            ADD_FAILURE() << what.toStdString() << ": removed " << it.key().toStdString();
}

void setWritable(const QString& root, bool writable)
{
    const auto write = QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup
        | QFileDevice::WriteOther;
    auto apply = [&](const QString& path) {
        const QFileInfo info(path);
        if (info.isSymLink())
            return;
        QFile::setPermissions(path, writable ? info.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser
                                             : info.permissions() & ~write);
    };
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths << it.next();
    // Files before their folders when taking write access away, folders
    // first when giving it back.
    if (writable)
        apply(root);
    for (qsizetype i = 0; i < paths.size(); ++i)
        apply(writable ? paths[i] : paths[paths.size() - 1 - i]);
    if (!writable)
        apply(root);
}

class WritesNothing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        program = root.filePath(QStringLiteral("program"));
        home = root.filePath(QStringLiteral("home"));
        const QString scratch = root.filePath(QStringLiteral("scratch"));
        for (const QString& dir : {program, home + QStringLiteral("/.config"), home + QStringLiteral("/.local/share"),
                                   home + QStringLiteral("/.local/state"), home + QStringLiteral("/tmp"),
                                   scratch + QStringLiteral("/cache"), scratch + QStringLiteral("/runtime")})
            ASSERT_TRUE(QDir().mkpath(dir));
        QFile::setPermissions(scratch + QStringLiteral("/runtime"), QFileDevice::ReadOwner
                                  | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        // The program folder as the build lays it out: the program with the
        // sample installation beside it.
        ASSERT_TRUE(QFile::copy(QStringLiteral(MIRUFONE_TOUR), QDir(program).filePath(QStringLiteral("mirufone-tour"))));
        const QDir data(QStringLiteral(MIRUFONE_SAMPLE_DATA));
        const QStringList files = data.entryList(QDir::Files);
        ASSERT_FALSE(files.isEmpty()) << "no sample installation in " << data.path().toStdString();
        for (const QString& name : files) {
            if (name != u"README.md") {
                ASSERT_TRUE(QFile::copy(data.filePath(name), QDir(program).filePath(name)));
            }
        }

        // What a run may touch outside the two folders: caches and the
        // runtime folder. They are not checked. Nothing of the desktop the
        // tests run in reaches the program (themes, input methods, scaling,
        // the session bus), so it loads the same on every machine; the bus
        // address leads nowhere, so no bus is started on demand either.
        environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : environment.keys())
            if (name.startsWith(u"XDG_") || name.startsWith(u"QT_") || name.startsWith(u"GTK_")
                || name.startsWith(u"GIO_") || name.startsWith(u"DBUS_"))
                environment.remove(name);
        environment.remove(QStringLiteral("LANGUAGE"));
        environment.remove(QStringLiteral("SESSION_MANAGER"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + scratch + QStringLiteral("/runtime/no-bus"));
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
        environment.insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), scratch + QStringLiteral("/cache"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch + QStringLiteral("/runtime"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

        setWritable(program, false);
        setWritable(home, false);
    }

    void TearDown() override
    {
        setWritable(program, true);
        setWritable(home, true);
    }

    QTemporaryDir root;
    QString program, home;
    QProcessEnvironment environment;
};

// Runs a command and checks that neither tree changed; returns its output.
QString runUnchanged(const QString& program, const QString& home, const QString& command,
                     const QStringList& arguments, const QProcessEnvironment& environment, int* exitCode)
{
    const auto programBefore = listing(program);
    const auto homeBefore = listing(home);

    QProcess run;
    run.setProcessEnvironment(environment);
    run.setWorkingDirectory(home); // where a user might start it
    run.start(command, arguments);
    EXPECT_TRUE(run.waitForStarted());
    EXPECT_TRUE(run.waitForFinished(90000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput()) + QString::fromUtf8(run.readAllStandardError());
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    *exitCode = run.exitCode();

    expectUnchanged(QStringLiteral("program folder"), programBefore, listing(program));
    expectUnchanged(QStringLiteral("home"), homeBefore, listing(home));
    return out;
}

TEST_F(WritesNothing, RunThroughEveryScreen)
{
    int status = -1;
    const QString out = runUnchanged(program, home, QDir(program).filePath(QStringLiteral("mirufone-tour")), {},
                                     environment, &status);
    EXPECT_EQ(status, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral(
        "visited: frmIndexPage frmSeikaku frmIndexPage frmCharactor frmIndexPage frmLucky frmIndexPage "
        "BlendixPlofile BlendixFormula BlendixPlofile BlendixFormula frmIndexPage\n")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("warnings: 0\n"))) << out.toStdString();
}

// The real program on a virtual X display, closed by its window's close
// request as a user closes it.
TEST_F(WritesNothing, RealProgramStartedAndClosedUnderX)
{
#if defined(MIRUFONE_PROGRAM) && defined(MIRUFONE_XCLOSE) && defined(MIRUFONE_XVFB_RUN)
    setWritable(program, true);
    ASSERT_TRUE(QFile::copy(QStringLiteral(MIRUFONE_PROGRAM), QDir(program).filePath(QStringLiteral("mirufone"))));
    setWritable(program, false);

    // xvfb-run keeps its authority file in TMPDIR: the scratch folder. The
    // program gets the checked one. Its display numbers start apart from the
    // smoke tests', which may run beside it.
    QProcessEnvironment outer = environment;
    outer.remove(QStringLiteral("QT_QPA_PLATFORM"));
    outer.insert(QStringLiteral("TMPDIR"), root.filePath(QStringLiteral("scratch")));
    const QString script = QStringLiteral(
        "TMPDIR=\"$3\" \"$1\" & pid=$!\n"
        "if ! \"$2\" \"ミルフォーネFrontPage\" 60; then kill $pid; exit 1; fi\n"
        "wait $pid\n");
    int status = -1;
    const QString out = runUnchanged(
        program, home, QStringLiteral(MIRUFONE_XVFB_RUN),
        {QStringLiteral("-a"), QStringLiteral("-n"), QStringLiteral("140"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"), QStringLiteral("sh"),
         QStringLiteral("-c"), script, QStringLiteral("run"), QDir(program).filePath(QStringLiteral("mirufone")),
         QStringLiteral(MIRUFONE_XCLOSE), home + QStringLiteral("/tmp")},
        outer, &status);
    EXPECT_EQ(status, 0) << out.toStdString();
#else
    GTEST_SKIP() << "needs xvfb-run and the xclose tool";
#endif
}

} // namespace
