#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <sys/types.h>

// An X server of the benchmark's own (Xvfb), on the first free display
// number; stopped when destroyed.
class VirtualDisplay {
public:
    VirtualDisplay() = default;
    ~VirtualDisplay() { stop(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Empty when the server accepts connections, otherwise why not.
    QString start(QSize size, int depth);
    void stop();
    QByteArray name() const { return name_; } // ":N"

private:
    pid_t pid_ = -1;
    QByteArray name_;
};

// Probes under cage, a Wayland kiosk compositor, as a shop runs the program
// on Wayland: cage runs nested as a window on an X display of its own, made
// the display's size before the probe starts, as an ordinary user (cage
// refuses to run as root).
class CageProbes {
public:
    CageProbes();
    ~CageProbes();
    CageProbes(const CageProbes&) = delete;
    CageProbes& operator=(const CageProbes&) = delete;

    // Empty when probes can run, otherwise why not.
    QString prepare(const QString& program, QSize size);
    // Runs the probe `mode` with these variables added and hands back its
    // line; false (and why) when it printed none.
    bool run(const QString& mode, const QProcessEnvironment& extra, QByteArray* line, QString* why);

private:
    bool waitForOutput(int ms);

    QSize size_;
    QString program_;
    VirtualDisplay host_;
    std::unique_ptr<QTemporaryDir> runtime_;
    std::unique_ptr<QTemporaryDir> copy_;
    void* connection_ = nullptr;
};
