// One connection to a PostgreSQL server through libpq, closed with the
// object, and the results of its statements. Errors go to the function the
// connection is given, which throws the exception of its user.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct pg_conn;
struct pg_result;

class PgResult
{
public:
    explicit PgResult(pg_result* result);
    int rows() const;
    QString text(int row, int column) const;
    std::int64_t integer(int row, int column) const;
    bool boolean(int row, int column) const;
    bool isNull(int row, int column) const;
    // The numbers of an array of integers ("{1,2,3}"), appended to `values`.
    void appendIntegers(int row, int column, std::vector<std::int64_t>& values) const;

private:
    friend class PgConnection;
    std::unique_ptr<pg_result, void (*)(pg_result*)> m_result;
};

class PgConnection
{
public:
    // Why a statement or the connection failed.
    enum class FailureKind
    {
        Refused,
        Lost,     // the server cannot be reached
        Conflict, // another transaction's writes crossed this one's: it was undone
    };
    // Throws the error in `message`, which names the server without its
    // password. Never returns.
    using Failure = void (*)(const QString& message, FailureKind kind);

    // Connects to `location`, a libpq connection string or URI. Texts go
    // both ways in UTF-8.
    PgConnection(const QString& location, Failure fail);

    // Makes a connection that was lost again, so that a server that is back
    // is used again; whether it did. Only between transactions: one that was
    // open is gone.
    bool reconnectIfLost() const;

    // Runs `sql` with text parameters ($1, $2, ...).
    PgResult exec(const char* sql, const std::vector<QByteArray>& parameters = {}) const;
    // Runs statements without parameters, one after another.
    void run(const char* sql) const;
    // Runs `sql` as run() does, leaving errors aside: for a rollback.
    void tryRun(const char* sql) const noexcept;

    // Prepares `sql` as the statement `name` of this connection.
    void prepare(const char* name, const char* sql) const;
    // Sends the prepared statement `name` without waiting for its answer,
    // so that many cost one round trip: collect() reads the answers of all
    // sent since, in their order, and throws the first error among them.
    void send(const char* name, const std::vector<QByteArray>& parameters) const;
    std::vector<PgResult> collect() const;
    // Reads the answers of what was sent and leaves them aside: for a rollback.
    void discardSent() const noexcept;

    const QString& shownLocation() const { return m_shownLocation; }

private:
    // `result`: the statement's, which tells a lost connection by its state.
    [[noreturn]] void fail(const pg_result* result = nullptr) const;

    // Reads the answers of `sent` statements and the end of the pipeline.
    std::vector<PgResult> readPipeline(int sent) const;

    QString m_shownLocation;
    std::unique_ptr<pg_conn, void (*)(pg_conn*)> m_connection;
    Failure m_fail;
    mutable int m_sent = 0; // statements sent whose answers are not read yet
};
