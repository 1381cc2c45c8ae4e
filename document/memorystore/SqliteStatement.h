// One prepared SQLite statement, finalized with the object, for the memory
// and the glossary. Each reports SQLite's errors with exceptions of its own:
// the statement hands them to the function it is given.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement
{
public:
    // Throws the error that SQLite's result `code` on `db` means; never returns.
    using Failure = void (*)(sqlite3* db, int code);

    SqliteStatement(sqlite3* db, const char* sql, Failure fail);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, const QString& text);
    SqliteStatement& bind(int index, const QByteArray& utf8);
    SqliteStatement& bind(int index, std::int64_t value);
    // Whether a row came; the statement is reset once none is left.
    bool step();
    void run();
    void reset();
    QString text(int column) const;
    std::int64_t integer(int column) const;

private:
    sqlite3_stmt* m_statement = nullptr;
    Failure m_fail;
};
