#include "SqliteFile.h"

#include <QFile>
#include <sqlite3.h>

SqliteFile::SqliteFile(const QString& path, int busyTimeout, Failure fail)
{
    const QByteArray name = QFile::encodeName(path);
    if (sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        const std::string reason = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close_v2(m_db);
        fail(name.toStdString() + ": cannot be opened: " + reason);
    }
    sqlite3_busy_timeout(m_db, busyTimeout);
}

SqliteFile::~SqliteFile()
{
    sqlite3_close_v2(m_db);
}
