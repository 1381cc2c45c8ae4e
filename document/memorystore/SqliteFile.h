// An open SQLite database file, closed with the object, for the memory and
// the glossary: made when missing, and its writers wait for each other.
#pragma once

#include <QString>
#include <string>

struct sqlite3;

class SqliteFile
{
public:
    // Throws its user's error for `message`; never returns.
    using Failure = void (*)(const std::string& message);

    // A writer waits up to `busyTimeout` milliseconds for another.
    SqliteFile(const QString& path, int busyTimeout, Failure fail);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};
