/*
 * Takes finished visits from any thread and stores them on a thread of its own. VisitWriter owns
 * that thread and hands each call to WriterWork as a queued call, and WriterWork opens and closes
 * every database connection there. Because queued calls run in the order posted, visits are stored
 * in the order they were recorded. A file store is written at once. For a server store, each visit
 * first goes into Spool, a local SQLite table, and forward() sends the spool oldest first,
 * removing a visit only after the server holds it. When the server fails, a single-shot timer
 * calls forward() again after a delay that doubles up to a ceiling.
 */
#include "usage/writer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QVariant>

Q_LOGGING_CATEGORY(lcUsage, "mirufone.usage")

namespace usage {
namespace {

// Folds a multi-line driver message onto one line, so each log record stays one line.
QString lastError(const QSqlQuery& query) { return query.lastError().text().simplified(); }

// The spool: visits on their way to a server, oldest first, in a file of
// their own that outlives the program and the machine's restart.
class Spool {
public:
    // Connection names are global to the process, so this must differ from the store's; WriterWork
    // gives it the store's name plus a suffix.
    explicit Spool(const QString& connection) : connection_(connection) {}

    // Returns an empty string on success and otherwise the reason the spool cannot be used; count_
    // is valid only after a success.
    QString open(const QString& path)
    {
        if (!QDir().mkpath(QFileInfo(path).path()))
            return QStringLiteral("its folder cannot be made");
        StoreAddress address;
        address.path = path;
        db_ = connectionTo(address, connection_);
        if (!db_.open())
            return db_.lastError().text().simplified();
        QSqlQuery query(db_);
        // A file that is not an SQLite database fails at this first query, before anything is
        // written to it.
        if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
            return lastError(query);
        const QStringList tables = db_.tables();
        // An empty file, or one that already holds the spool, is accepted; a database with other
        // tables is left untouched rather than given a spool table.
        if (!tables.isEmpty() && !tables.contains(QStringLiteral("mirufone_spool")))
            return QStringLiteral("it holds another program's data");
        // WAL with synchronous FULL makes an insert durable once exec returns. The statements
        // share one query, so after the loop it still holds the count's row, which is read just
        // below.
        for (const QString& statement : {
                 QStringLiteral("PRAGMA journal_mode=WAL"),
                 QStringLiteral("PRAGMA synchronous=FULL"),
                 QStringLiteral("CREATE TABLE IF NOT EXISTS mirufone_spool ("
                                "seq INTEGER PRIMARY KEY AUTOINCREMENT, visit TEXT NOT NULL)"),
                 QStringLiteral("SELECT count(*) FROM mirufone_spool"),
             }) {
            if (!query.exec(statement))
                return lastError(query);
        }
        count_ = query.next() ? query.value(0).toInt() : 0;
        return {};
    }

    // Adds a visit; the number of the oldest that went to make room.
    QString add(const Visit& visit, int cap, int* dropped)
    {
        *dropped = 0;
        QSqlQuery query(db_);
        query.prepare(QStringLiteral("INSERT INTO mirufone_spool (visit) VALUES (?)"));
        // Visits are kept as JSON text, and oldest() reads them back through visitFromJson.
        query.addBindValue(QString::fromUtf8(visitToJson(visit)));
        if (!query.exec())
            return lastError(query);
        ++count_;
        // count_ grows only after the insert succeeds. Past the cap, the oldest rows go in one
        // statement: with a cap of 100000 and count_ now 100001, LIMIT 1 deletes the lowest seq.
        // If that delete fails, count_ stays above the cap and the next add asks for more.
        if (count_ > cap) {
            QSqlQuery drop(db_);
            drop.prepare(QStringLiteral("DELETE FROM mirufone_spool WHERE seq IN "
                                        "(SELECT seq FROM mirufone_spool ORDER BY seq LIMIT ?)"));
            drop.addBindValue(count_ - cap);
            if (!drop.exec())
                return lastError(drop);
            *dropped = drop.numRowsAffected();
            count_ -= *dropped;
        }
        return {};
    }

    // visit is empty when a row's JSON no longer reads as a visit; forward() drops such rows.
    struct Entry {
        qint64 seq = 0;
        std::optional<Visit> visit;
    };
    // Returns up to n rows in seq order, which is the order they were added, since AUTOINCREMENT
    // never reuses a number. A failed query gives an empty list, and that ends forward()'s loop.
    QList<Entry> oldest(int n)
    {
        QList<Entry> entries;
        QSqlQuery query(db_);
        query.prepare(QStringLiteral("SELECT seq, visit FROM mirufone_spool ORDER BY seq LIMIT ?"));
        query.addBindValue(n);
        if (query.exec())
            while (query.next())
                entries.append({query.value(0).toLongLong(), visitFromJson(query.value(1).toString().toUtf8())});
        return entries;
    }

    // count_ falls by the rows actually deleted, so removing a seq that is already gone leaves it
    // as it is. Returns false only when the statement itself fails.
    bool remove(qint64 seq)
    {
        QSqlQuery query(db_);
        query.prepare(QStringLiteral("DELETE FROM mirufone_spool WHERE seq = ?"));
        query.addBindValue(seq);
        if (!query.exec())
            return false;
        count_ -= query.numRowsAffected();
        return true;
    }

    // The cached count, kept up to date by open, add and remove rather than by a query.
    int count() const { return count_; }

    void close()
    {
        db_.close();
        // Emptying the handle as well lets the owner remove the connection by name afterwards
        // without Qt warning that it is still in use.
        db_ = QSqlDatabase();
    }

private:
    QString connection_;
    QSqlDatabase db_;
    int count_ = 0;
};

} // namespace

// Lives on the writer's thread: everything it does happens there.
class WriterWork : public QObject {
public:
    // The object's address makes both connection names unique to this writer, and finish() removes
    // them under the same names.
    WriterWork(StoreAddress address, VisitWriter::Settings settings)
        : address_(std::move(address)), settings_(std::move(settings)),
          storeName_(QStringLiteral("mirufone-usage-%1").arg(quintptr(this))),
          spool_(storeName_ + QStringLiteral("-spool"))
    {
    }

    // Runs on the writer's thread through the queued call in VisitWriter's constructor, so the
    // timer and both connections belong to the thread where they are used, as Qt requires for SQL
    // connections.
    void start()
    {
        retry_ = new QTimer(this);
        retry_->setSingleShot(true);
        QObject::connect(retry_, &QTimer::timeout, this, [this] { forward(); });
        store_ = connectionTo(address_, storeName_);
        // A file store gets no spool. If it fails to open, the writer is off for the whole run; a
        // note from openStore is only logged.
        if (address_.kind == StoreAddress::Kind::File) {
            QString note;
            const QString why = openStore(store_, address_, &note);
            if (!why.isEmpty())
                giveUp(address_.shown, why);
            else if (!note.isEmpty())
                qCInfo(lcUsage).noquote() << QStringLiteral("visit records: %1: %2").arg(address_.shown, note);
            return;
        }
        // A server store is not opened here. forward() opens it, so a server that is down at start
        // only delays the visits.
        const QString spool = VisitWriter::spoolPath(settings_.spoolFolder, address_);
        const QString why = spool_.open(spool);
        if (!why.isEmpty()) {
            giveUp(spool, why);
            return;
        }
        forward(); // what an earlier run left
    }

    // Runs once for each record(), in the order of those calls. Once broken_ is set, visits are
    // dropped without a word, since giveUp has already warned.
    void write(const Visit& visit)
    {
        if (broken_)
            return;
        if (address_.kind == StoreAddress::Kind::File) {
            // A file write that fails loses that visit and leaves only a warning.
            const QString why = writeVisit(store_, visit, settings_.insideTransaction);
            if (!why.isEmpty())
                qCWarning(lcUsage).noquote() << QStringLiteral("visit records: %1: a visit was not written: %2").arg(address_.shown, why);
            return;
        }
        int dropped = 0;
        const QString why = spool_.add(visit, settings_.spoolCap, &dropped);
        if (!why.isEmpty())
            qCWarning(lcUsage).noquote() << QStringLiteral("visit records: the spool: a visit was not kept: %1").arg(why);
        if (dropped > 0)
            qCWarning(lcUsage).noquote() << QStringLiteral("visit records: the spool holds %1 visits, its most; the oldest %2 went unsent")
                                               .arg(settings_.spoolCap)
                                               .arg(dropped);
        // While the retry timer runs, the server is being waited for, so the new visit just joins
        // the spool and the timer's forward() sends it in turn. Otherwise it goes out at once.
        if (!retry_->isActive())
            forward();
    }

    // Called from VisitWriter's destructor on this thread. Both handles are emptied before their
    // connections are removed by name.
    void finish()
    {
        retry_->stop();
        store_.close();
        store_ = QSqlDatabase();
        spool_.close();
        QSqlDatabase::removeDatabase(storeName_);
        QSqlDatabase::removeDatabase(storeName_ + QStringLiteral("-spool"));
    }

private:
    // Only start() calls this; from then on write() does nothing for the rest of the run.
    void giveUp(const QString& what, const QString& why)
    {
        broken_ = true;
        qCWarning(lcUsage).noquote()
            << QStringLiteral("visit records: %1 cannot be used (%2); the counter runs on without records").arg(what, why);
    }

    // Sends the spool on, oldest first, as far as the server takes it.
    void forward()
    {
        // A store closed after a failure is reopened on each retry.
        if (!store_.isOpen()) {
            const QString why = openStore(store_, address_);
            if (!why.isEmpty()) {
                waitForServer(why);
                return;
            }
        }
        int sent = 0;
        // Batches of 100 are fetched until the cached count reaches zero; an empty batch breaks
        // the loop, so a failing query cannot spin forever.
        while (spool_.count() > 0) {
            const QList<Spool::Entry> entries = spool_.oldest(100);
            if (entries.isEmpty())
                break;
            for (const Spool::Entry& entry : entries) {
                if (entry.visit) {
                    QString why = writeVisit(store_, *entry.visit, settings_.insideTransaction);
                    // A commit cut off by the server's stop can be reported
                    // as done: the visit leaves the spool once it is read
                    // back from the server.
                    if (why.isEmpty() && holdsVisit(store_, entry.visit->id) != std::optional<bool>(true))
                        why = QStringLiteral("the visit could not be read back: %1").arg(store_.lastError().text().simplified());
                    // Any failure closes the store, so the next try starts with a fresh
                    // connection, and the entry stays in the spool to be sent first next time.
                    if (!why.isEmpty()) {
                        store_.close();
                        waitForServer(why);
                        return;
                    }
                    ++sent;
                } else {
                    qCWarning(lcUsage).noquote() << QStringLiteral("visit records: the spool: an entry that is not a visit was dropped");
                }
                // Whether sent or unreadable, an entry leaves the spool only here.
                if (!spool_.remove(entry.seq)) {
                    retry_->start(delay_); // sent again then, and stored once
                    return;
                }
            }
        }
        // The recovery note appears only after a run of failures that waitForServer announced.
        if (waiting_ && sent > 0)
            qCInfo(lcUsage).noquote() << QStringLiteral("visit records: %1 answers again; %2 waiting visits sent").arg(address_.shown).arg(sent);
        waiting_ = false;
        // The loop has run out of entries, so the backoff starts again from firstRetry.
        delay_ = settings_.firstRetry;
    }

    // Warns only on the first failure of a run. Each call doubles the next wait up to lastRetry:
    // with 2 s and 60 s, retries come after 2, 4, 8, 16, 32 and then 60 s each time.
    void waitForServer(const QString& why)
    {
        if (!waiting_)
            qCWarning(lcUsage).noquote()
                << QStringLiteral("visit records: %1 does not take visits now (%2); they wait in the spool").arg(address_.shown, why);
        waiting_ = true;
        retry_->start(delay_);
        delay_ = std::min(delay_ * 2, settings_.lastRetry);
    }

    StoreAddress address_;
    VisitWriter::Settings settings_;
    QString storeName_;
    QSqlDatabase store_;
    Spool spool_;
    QTimer* retry_ = nullptr;
    // Initialised from settings_, which is declared above it and so already holds the settings.
    std::chrono::milliseconds delay_ = settings_.firstRetry;
    bool broken_ = false;
    bool waiting_ = false;
};

// work_ has no parent so that it can be moved to the thread, and deleteLater deletes it there once
// the thread finishes. start() is posted first, so every later record() finds the store or spool
// already set up.
VisitWriter::VisitWriter(const StoreAddress& address, Settings settings)
    : thread_(std::make_unique<QThread>())
{
    thread_->setObjectName(QStringLiteral("visit records"));
    work_ = new WriterWork(address, std::move(settings));
    work_->moveToThread(thread_.get());
    QObject::connect(thread_.get(), &QThread::finished, work_, &QObject::deleteLater);
    thread_->start(QThread::LowPriority);
    QMetaObject::invokeMethod(work_, [work = work_] { work->start(); }, Qt::QueuedConnection);
}

// finish() runs after every write queued before it, and this thread blocks until it is done. This
// must not run on the writer's own thread, where the blocking call would wait on itself.
VisitWriter::~VisitWriter()
{
    QMetaObject::invokeMethod(work_, [work = work_] { work->finish(); }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
}

// The visit is moved into the queued call, so the caller returns without touching the disk.
void VisitWriter::record(Visit visit)
{
    QMetaObject::invokeMethod(work_, [work = work_, visit = std::move(visit)] { work->write(visit); }, Qt::QueuedConnection);
}

void VisitWriter::waitUntilWritten()
{
    // An empty call that blocks; since queued calls run in order, it returns only after every
    // write posted before it.
    QMetaObject::invokeMethod(work_, [] {}, Qt::BlockingQueuedConnection);
}

// With no folder given, the spool goes under the XDG state folder. A relative XDG_STATE_HOME is
// ignored, because the XDG spec allows only absolute paths there.
QString VisitWriter::spoolPath(const QString& folder, const StoreAddress& address)
{
    QString base = folder;
    if (base.isEmpty()) {
        // Kept across a restart of the machine, unlike the runtime folder.
        base = qEnvironmentVariable("XDG_STATE_HOME");
        if (!QDir::isAbsolutePath(base))
            base = QDir::homePath() + QStringLiteral("/.local/state");
        base += QStringLiteral("/mirufone");
    }
    // One spool for each server and database, whatever else the address says.
    const QByteArray key = QStringLiteral("%1|%2|%3|%4").arg(address.host).arg(address.port).arg(address.database, address.user).toUtf8();
    // Sixteen hex digits (64 bits) of the SHA-256 name the file, so the same host, port, database
    // and user always find the same spool.
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
    return base + QStringLiteral("/spool-%1.sqlite").arg(hash);
}

} // namespace usage
