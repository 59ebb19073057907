/*
 * Runs probes of the program under cage, nested as a window on an Xvfb server of the benchmark's
 * own. VirtualDisplay::start forks Xvfb and learns its display number through a pipe; stop kills
 * the server and reaps it. CageProbes::prepare checks for the tools, starts that display, makes a
 * runtime folder, makes sure the unprivileged user can run the program (copying it if needed) and
 * opens an X connection. run then waits for the last window to go, launches cage with the program,
 * sizes cage's window in waitForOutput, sends "go" and reads one line back. run relies on the
 * connection and runtime folder that a successful prepare makes.
 */
#include "displays.h"

#include "probes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef MIRUFONE_SCENARIO_HAVE_XCB
#include <xcb/xcb.h>
#endif

// Stops any earlier server first, so a second start replaces the first one rather than leaking it.
QString VirtualDisplay::start(QSize size, int depth)
{
    stop();
    int fds[2];
    if (pipe(fds) != 0)
        return QStringLiteral("no pipe for Xvfb");
    // Everything the child needs is made before the fork.
    const QByteArray screen = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height()) + 'x'
        + QByteArray::number(depth);
    // The pipe's write end is given to Xvfb by its number as text. pipe() sets no close-on-exec,
    // so the descriptor survives execlp.
    const QByteArray fd = QByteArray::number(fds[1]);
    // Taken before the fork so the child can tell whether its parent died before prctl took
    // effect; if it did, getppid differs and the child exits.
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return QStringLiteral("no process for Xvfb");
    }
    if (pid_ == 0) {
        ::close(fds[0]);
        // Gone with the benchmark, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        // Xvfb's standard streams go to /dev/null, so its messages do not mix with the benchmark's
        // output.
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        // -displayfd: the server takes the first free number and writes it
        // there once it accepts connections. -noreset: the probes come and go,
        // and a server left by its last client would reset meanwhile.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0", screen.constData(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only when execlp fails, for example when Xvfb is not on PATH. The pipe then
        // closes with no number in it, and the parent reports the failure.
        _exit(127);
    }
    ::close(fds[1]);
    QByteArray number;
    pollfd ready{fds[0], POLLIN, 0};
    // Reads until a newline arrives. Each wait lasts up to 15 s; a timeout, a poll error, or a
    // read of 0 (the child closed the pipe or died) ends the loop.
    while (!number.endsWith('\n') && poll(&ready, 1, 15000) > 0) {
        char chunk[16];
        const ssize_t n = read(fds[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        number.append(chunk, int(n));
    }
    ::close(fds[0]);
    if (!number.endsWith('\n')) {
        stop();
        return QStringLiteral("Xvfb did not start (is it installed?)");
    }
    // For example, "99\n" read from the pipe gives the name ":99".
    name_ = ':' + number.trimmed();
    return {};
}

void VirtualDisplay::stop()
{
    // waitpid blocks until the server has exited, which reaps the child and frees its display
    // number before a restart.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
    name_.clear();
}

namespace {

// cage refuses root; this user owns nothing that a probe could change.
constexpr uid_t Nobody = 65534;

bool asRoot() { return geteuid() == 0; }

// Only when the effective uid is 0, prefixes setpriv so the command runs with uid and gid 65534
// and no supplementary groups. Otherwise the command is returned unchanged.
QStringList asOrdinaryUser(QStringList command)
{
    if (asRoot())
        command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups")}
            + command;
    return command;
}

// Returns the exit code, or -1 when the command has not finished within 10 s or ended by crashing.
// Its output is discarded.
int runAs(const QStringList& command)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(command.first(), command.mid(1));
    if (!process.waitForFinished(10000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Whether the probing user can run the program and read its data beside it.
bool usable(const QString& program)
{
    return runAs(asOrdinaryUser({QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                                 QStringLiteral("test -x \"$1\" && test -r \"${1%/*}\" && test -x \"${1%/*}\""),
                                 QStringLiteral("sh"), program}))
        == 0;
}

} // namespace

CageProbes::CageProbes() = default;

CageProbes::~CageProbes()
{
#ifdef MIRUFONE_SCENARIO_HAVE_XCB
    if (connection_)
        xcb_disconnect(static_cast<xcb_connection_t*>(connection_));
#endif
}

QString CageProbes::prepare(const QString& program, QSize size)
{
#ifndef MIRUFONE_SCENARIO_HAVE_XCB
    Q_UNUSED(program);
    Q_UNUSED(size);
    return QStringLiteral("built without the X library, which sizes cage's window");
#else
    // The size is kept for waitForOutput. The host display is made this size at 24-bit depth.
    size_ = size;
    if (QStandardPaths::findExecutable(QStringLiteral("cage")).isEmpty())
        return QStringLiteral("cage is not installed");
    if (asRoot() && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        return QStringLiteral("setpriv, to leave root for cage, is not installed");
    if (const QString why = host_.start(size, 24); !why.isEmpty())
        return why;
    runtime_ = std::make_unique<QTemporaryDir>();
    if (!runtime_->isValid())
        return QStringLiteral("no folder for the compositor's socket");
    // cage runs as user nobody and creates its socket in this folder, so under root the folder is
    // handed to that user.
    if (asRoot() && chown(QFile::encodeName(runtime_->path()).constData(), Nobody, Nobody) != 0)
        return QStringLiteral("cannot hand the compositor's folder to user nobody");
    program_ = program;
    if (!usable(program_)) {
        // A build in a private folder: its program and data, copied where
        // the user can read them.
        copy_ = std::make_unique<QTemporaryDir>();
        if (!copy_->isValid())
            return QStringLiteral("the program is not readable by user nobody, and there is no folder to copy it to");
        // The copy folder gets mode 0755, so user nobody can enter it and list it.
        QFile::setPermissions(copy_->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                 | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                 | QFileDevice::ReadOther | QFileDevice::ExeOther);
        const QDir from = QFileInfo(program).absoluteDir();
        // Copies only the plain files directly beside the program, not subfolders, and makes each
        // one readable by group and others.
        for (const QFileInfo& file : from.entryInfoList(QDir::Files)) {
            const QString to = copy_->filePath(file.fileName());
            if (!QFile::copy(file.absoluteFilePath(), to))
                return QStringLiteral("the program is not readable by user nobody, and copying it failed");
            QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::ReadOther | QFileDevice::ReadGroup);
        }
        program_ = copy_->filePath(QFileInfo(program).fileName());
        if (!usable(program_))
            return QStringLiteral("the program is not readable by user nobody, even copied to ") + copy_->path();
    }
    // xcb_connect returns a connection object even when it fails. Storing it before the error
    // check lets the destructor disconnect it either way.
    auto* connection = xcb_connect(host_.name().constData(), nullptr);
    connection_ = connection;
    if (xcb_connection_has_error(connection))
        return QStringLiteral("no connection to cage's X display");
    return {};
#endif
}

bool CageProbes::waitForOutput(int ms)
{
#ifdef MIRUFONE_SCENARIO_HAVE_XCB
    auto* connection = static_cast<xcb_connection_t*>(connection_);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // cage's output: the one window on its display, once mapped.
    xcb_window_t output = 0;
    // Polls every 2 ms until a viewable child of the root appears or ms runs out; 10000 ms allows
    // up to 5000 polls. The first viewable child found is taken.
    for (int waited = 0; !output && waited < ms; waited += 2) {
        if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr)) {
            const xcb_window_t* children = xcb_query_tree_children(tree);
            for (int i = 0; i < xcb_query_tree_children_length(tree) && !output; ++i)
                if (auto* attributes = xcb_get_window_attributes_reply(
                        connection, xcb_get_window_attributes(connection, children[i]), nullptr)) {
                    if (attributes->map_state == XCB_MAP_STATE_VIEWABLE)
                        output = children[i];
                    free(attributes);
                }
            free(tree);
        }
        if (!output)
            QThread::msleep(2);
    }
    if (!output)
        return false;
    // Nested, cage's output is a window of 1024 x 768; made the display's
    // size, it is an output of that size to the program.
    const uint32_t size[] = {uint32_t(size_.width()), uint32_t(size_.height())};
    xcb_configure_window(connection, output, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_flush(connection);
    // cage takes the new size from the server's notice, in its own time.
    QThread::msleep(300);
    return true;
#else
    Q_UNUSED(ms);
    return false;
#endif
}

bool CageProbes::run(const QString& mode, const QProcessEnvironment& extra, QByteArray* line, QString* why)
{
#ifdef MIRUFONE_SCENARIO_HAVE_XCB
    // The last run's window gone first, so that this run's is the one found.
    auto* connection = static_cast<xcb_connection_t*>(connection_);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Waits up to 2 s, checking every 5 ms, until the root has no children. A failed tree query
    // counts as none and ends the wait.
    for (int waited = 0; waited < 2000; waited += 5) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
        const int children = tree ? xcb_query_tree_children_length(tree) : 0;
        free(tree);
        if (children == 0)
            break;
        QThread::msleep(5);
    }
#endif
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed so the probe inherits no platform, scaling or probe-stage settings from this
    // process. extra is added afterwards, so it can set them again.
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR", ProbeStartVariable, ProbeUntilVariable,
                             ProbeHoldVariable})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(host_.name()));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_->path());
    env.insert(QStringLiteral("HOME"), runtime_->path());
    // Settings for wlroots: the X11 backend nested on the host display, software rendering, and no
    // input devices required.
    env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("x11"));
    env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    for (const QString& key : extra.keys())
        env.insert(key, extra.value(key));
    QProcess cage;
    cage.setProcessEnvironment(env);
    cage.setStandardErrorFile(QProcess::nullDevice());
    const QStringList command =
        asOrdinaryUser({QStringLiteral("cage"), QStringLiteral("--"), program_, QStringLiteral("--probe=after-go"), mode});
    cage.start(command.first(), command.mid(1));
    // Records the reason, kills cage, waits up to 5 s for it to end, and returns false.
    auto fail = [&cage, why](const QString& reason) {
        *why = reason;
        cage.kill();
        cage.waitForFinished(5000);
        return false;
    };
    if (!cage.waitForStarted(5000))
        return fail(QStringLiteral("cage did not start"));
    if (!waitForOutput(10000))
        return fail(QStringLiteral("cage showed no output window"));
    // "go" is written only after the output window has its size. The probe's line is then read
    // from cage's standard output.
    cage.write("go\n");
    cage.waitForBytesWritten(1000);
    // Waits up to 20 s at a time until a whole line is available.
    while (!cage.canReadLine())
        if (!cage.waitForReadyRead(20000))
            return fail(QStringLiteral("the probe under cage printed nothing"));
    *line = cage.readLine().trimmed();
    // After the line has been read, cage gets 5 s to exit and is killed otherwise. The run still
    // counts as successful.
    if (!cage.waitForFinished(5000)) {
        cage.kill();
        cage.waitForFinished(5000);
    }
    return true;
}
