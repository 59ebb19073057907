/*
 * Counts a store's visits through one named connection that is opened, summarised and closed on
 * each pass. For an SQLite file with no -wal beside it, a stamp of size, modification time and
 * -wal presence is taken before and after the immutable read; if the two differ, the read is
 * thrown away and done again the ordinary read-only way.
 */
#include "reading.h"

#include <QDateTime>
#include <QFileInfo>

namespace report {

namespace {

const QString kConnection = QStringLiteral("mirufone-report");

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
    const bool sqlite = address.kind == StoreAddress::Kind::File;
    bool unchanging = sqlite && !stampOf(address.path).walThere;
    for (;;) {
        const FileStamp before = sqlite ? stampOf(address.path) : FileStamp();
        const OpenedStore store = openStore(address, kConnection, unchanging);
        Counted c;
        if (store.connectionName.isEmpty()) {
            c.problem = store.problem;
            return c;
        }
        c.summary = summarise(QSqlDatabase::database(kConnection, false), filter);
        closeStore(kConnection);
        // Only the immutable pass is checked; the second pass has unchanging false, so the loop
        // runs at most twice.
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
