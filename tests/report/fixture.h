#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace reporttest {

// An SQLite store of visit records in a temporary folder, filled by plain
// SQL as the program's writer would leave it.
class Store {
public:
    explicit Store(const QString& fileName = QStringLiteral("visits.sqlite"));
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    QSqlDatabase db() const;

    void exec(const QString& sql);
    void visit(const QString& id, const QString& counter, const QString& started, int seconds,
               const QString& methods, const QString& ending, const QString& outcome);
    // Rows of one result: kind and value pairs in their positions.
    void shown(const QString& visitId, int result, const QString& method, const QStringList& kindValues);

    // The dozen visits that the report's tests count by hand (see fixture.cpp).
    void fillHandCounted();

    // Closes the connection, so the file stands as another process sees it.
    void close();

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_connection;
};

// Every file in a folder with its bytes, to show that reading changed nothing.
QMap<QString, QByteArray> folderBytes(const QString& folder);

} // namespace reporttest
