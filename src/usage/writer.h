#pragma once

#include "usage/store.h"
#include "usage/visit.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class QThread;

namespace usage {

class WriterWork;

// Writes visits on a thread of its own, so that whoever hands one over never
// waits for a disk or a server. An SQLite file is written directly; for a
// PostgreSQL server each visit is first kept in a local spool and sent on
// in order as the server answers.
class VisitWriter {
public:
    struct Settings {
        QString spoolFolder;   // where the spool lies; empty: $XDG_STATE_HOME/mirufone
        int spoolCap = 100'000; // visits the spool keeps at most; past that the oldest go
        std::chrono::milliseconds firstRetry{2'000};
        std::chrono::milliseconds lastRetry{60'000};
        std::function<void()> insideTransaction; // runs before each commit of a visit (tests)
    };

    // Opens the store on its thread; a store that cannot be used is told in
    // one warning line, and the visits are then dropped.
    VisitWriter(const StoreAddress& address, Settings settings);
    // Writes or spools every visit handed over, then ends the thread.
    ~VisitWriter();

    VisitWriter(const VisitWriter&) = delete;
    VisitWriter& operator=(const VisitWriter&) = delete;

    // From any thread; returns at once.
    void record(Visit visit);

    // Returns once every visit handed over so far is written or spooled.
    void waitUntilWritten();

    // Where the spool lies for a server address.
    static QString spoolPath(const QString& folder, const StoreAddress& address);

private:
    std::unique_ptr<QThread> thread_;
    WriterWork* work_ = nullptr;
};

} // namespace usage
