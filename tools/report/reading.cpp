#include "reading.h"

#include <QDateTime>
#include <QFileInfo>
#include <thread>

namespace report {

namespace {

const QString kConnection = QStringLiteral("mirufone-report");
const QString kShownConnection = QStringLiteral("mirufone-report-shown");

struct FileStamp {
    qint64 size = -1;
    QDateTime modified;
    bool walThere = false;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path)
{
    const QFileInfo file(path);
    return {file.size(), file.lastModified(), QFileInfo::exists(path + QStringLiteral("-wal"))};
}

} // namespace

Counted countStore(const StoreAddress& address, const Filter& filter)
{
    const bool sqlite = address.kind == StoreAddress::Kind::SQLite;
    bool unchanging = sqlite && !stampOf(address.path).walThere;
    for (;;) {
        const FileStamp before = sqlite ? stampOf(address.path) : FileStamp();
        const OpenedStore store = openStore(address, kConnection, unchanging);
        Counted c;
        if (store.connectionName.isEmpty()) {
            c.problem = store.problem;
            return c;
        }
        // What was shown is counted on a second connection in a thread of
        // its own, beside the visits' own counts: the two take about as long.
        ShownTops tops;
        std::thread shown([&] {
            const OpenedStore second = openStore(address, kShownConnection, unchanging);
            if (second.connectionName.isEmpty()) {
                tops.error = second.problem;
                return;
            }
            {
                const QSqlDatabase db = QSqlDatabase::database(kShownConnection, false);
                tops = summariseShown(db, filter, dialectOf(db));
            }
            closeStore(kShownConnection);
        });
        {
            const QSqlDatabase db = QSqlDatabase::database(kConnection, false);
            c.summary = summariseVisits(db, filter, dialectOf(db));
        }
        shown.join();
        closeStore(kConnection);
        c.summary.bases = std::move(tops.bases);
        c.summary.perfumes = std::move(tops.perfumes);
        if (c.summary.error.isEmpty())
            c.summary.error = tops.error;
        if (unchanging && stampOf(address.path) != before) {
            unchanging = false; // written meanwhile: read again
            continue;
        }
        if (!c.summary.error.isEmpty())
            c.problem = QStringLiteral("cannot read the visits: ") + c.summary.error;
        return c;
    }
}

} // namespace report
