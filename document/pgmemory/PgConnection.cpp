#include "PgConnection.h"

#include "ServerLocation.h"

#include <QtGlobal>
#include <cstdlib>
#include <libpq-fe.h>
#include <utility>
#include <vector>

PgResult::PgResult(pg_result* result) : m_result(result, PQclear) {}

int PgResult::rows() const
{
    return PQntuples(m_result.get());
}

QString PgResult::text(int row, int column) const
{
    return QString::fromUtf8(PQgetvalue(m_result.get(), row, column),
                             PQgetlength(m_result.get(), row, column));
}

std::int64_t PgResult::integer(int row, int column) const
{
    // A null value is an empty string in libpq and so reads as 0; isNull() tells the two apart.
    return std::strtoll(PQgetvalue(m_result.get(), row, column), nullptr, 10);
}

bool PgResult::boolean(int row, int column) const
{
    return PQgetvalue(m_result.get(), row, column)[0] == 't';
}

void PgResult::appendIntegers(int row, int column, std::vector<std::int64_t>& values) const
{
    const char* text = PQgetvalue(m_result.get(), row, column);
    if (*text == '{')
        ++text;
    while (*text && *text != '}') {
        char* end = nullptr;
        values.push_back(std::strtoll(text, &end, 10));
        text = *end == ',' ? end + 1 : end;
    }
}

bool PgResult::isNull(int row, int column) const
{
    return PQgetisnull(m_result.get(), row, column);
}

namespace {

// A server that does not answer, or a silent program at its address, would
// hold the caller (the window, as it starts) until the system gives up or
// for ever: unless the location or PGCONNECT_TIMEOUT says otherwise,
// connecting gives up after this many seconds.
constexpr const char* DefaultConnectTimeout = "10";

pg_conn* connectTo(const QString& location)
{
    const QByteArray connectionString = location.toUtf8();
    if (qEnvironmentVariableIsSet("PGCONNECT_TIMEOUT"))
        return PQconnectdb(connectionString.constData());
    // The location is read after the default, so that its own timeout holds.
    const char* const keywords[] = {"connect_timeout", "dbname", nullptr};
    const char* const values[] = {DefaultConnectTimeout, connectionString.constData(), nullptr};
    return PQconnectdbParams(keywords, values, 1);
}

} // namespace

PgConnection::PgConnection(const QString& location, Failure fail)
    : m_shownLocation(ServerLocation::shown(location)), m_connection(connectTo(location), PQfinish),
      m_fail(fail)
{
    if (!m_connection || PQstatus(m_connection.get()) != CONNECTION_OK)
        this->fail();
    // The server's notices ("already exists, skipping") are not for users.
    PQsetNoticeProcessor(
        m_connection.get(), [](void*, const char*) {}, nullptr);
    if (PQsetClientEncoding(m_connection.get(), "UTF8") != 0)
        this->fail();
}

void PgConnection::fail(const pg_result* result) const
{
    const QString reason = m_connection
                               ? QString::fromUtf8(PQerrorMessage(m_connection.get())).trimmed()
                               : QStringLiteral("out of memory");
    // Connection errors, and a server shutting down or starting.
    const QByteArray state =
        result ? QByteArray(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QByteArray();
    const bool lost = !m_connection || PQstatus(m_connection.get()) == CONNECTION_BAD ||
                      state.startsWith("08") || state.startsWith("57P");
    // A deadlock, or a serialization failure.
    const bool conflict = state == "40P01" || state == "40001";
    m_fail(m_shownLocation + QStringLiteral(": ") + reason, lost       ? FailureKind::Lost
                                                            : conflict ? FailureKind::Conflict
                                                                       : FailureKind::Refused);
    std::abort(); // the failure function throws
}

bool PgConnection::reconnectIfLost() const
{
    // This is only what libpq noticed in earlier calls: a server gone since then shows at the next
    // statement.
    if (PQstatus(m_connection.get()) != CONNECTION_BAD)
        return false;
    // The new session has none of the old one's settings. The encoding is set again here; the
    // caller must repeat its own when this returns true.
    PQreset(m_connection.get());
    if (PQstatus(m_connection.get()) != CONNECTION_OK ||
        PQsetClientEncoding(m_connection.get(), "UTF8") != 0)
        fail();
    return true;
}

PgResult PgConnection::exec(const char* sql, const std::vector<QByteArray>& parameters) const
{
    std::vector<const char*> values;
    values.reserve(parameters.size());
    // An empty QByteArray gives a pointer to an empty string, so it is sent as '' and not as NULL.
    for (const QByteArray& parameter : parameters)
        values.push_back(parameter.constData());
    PgResult result(PQexecParams(m_connection.get(), sql, static_cast<int>(values.size()), nullptr,
                                 values.data(), nullptr, nullptr, 0));
    const ExecStatusType status = PQresultStatus(result.m_result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(result.m_result.get());
    return result;
}

void PgConnection::run(const char* sql) const
{
    // PQexec takes several statements in one string, which PQexecParams refuses; the schema's
    // steps rely on it.
    const PgResult result(PQexec(m_connection.get(), sql));
    const ExecStatusType status = PQresultStatus(result.m_result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(result.m_result.get());
}

void PgConnection::tryRun(const char* sql) const noexcept
{
    PQclear(PQexec(m_connection.get(), sql));
}

void PgConnection::prepare(const char* name, const char* sql) const
{
    const PgResult result(PQprepare(m_connection.get(), name, sql, 0, nullptr));
    if (PQresultStatus(result.m_result.get()) != PGRES_COMMAND_OK)
        fail(result.m_result.get());
}

void PgConnection::send(const char* name, const std::vector<QByteArray>& parameters) const
{
    if (PQpipelineStatus(m_connection.get()) == PQ_PIPELINE_OFF &&
        PQenterPipelineMode(m_connection.get()) != 1)
        fail();
    std::vector<const char*> values;
    values.reserve(parameters.size());
    for (const QByteArray& parameter : parameters)
        values.push_back(parameter.constData());
    if (PQsendQueryPrepared(m_connection.get(), name, static_cast<int>(values.size()),
                            values.data(), nullptr, nullptr, 0) != 1) {
        discardSent();
        fail();
    }
    ++m_sent;
}

std::vector<PgResult> PgConnection::readPipeline(int sent) const
{
    std::vector<PgResult> results;
    pg_conn* connection = m_connection.get();
    for (int i = 0; i < sent; ++i) {
        pg_result* result = PQgetResult(connection);
        if (!result)
            break; // the connection is gone: the caller finds it bad
        results.emplace_back(result);
        while (pg_result* more = PQgetResult(connection)) // up to the statement's end
            PQclear(more);
    }
    for (;;) {
        pg_result* result = PQgetResult(connection);
        if (!result)
            break;
        const bool end = PQresultStatus(result) == PGRES_PIPELINE_SYNC;
        PQclear(result);
        if (end)
            break;
    }
    PQexitPipelineMode(connection);
    return results;
}

std::vector<PgResult> PgConnection::collect() const
{
    const int sent = std::exchange(m_sent, 0);
    if (sent == 0)
        return {};
    if (PQpipelineSync(m_connection.get()) != 1) {
        readPipeline(sent);
        fail();
    }
    std::vector<PgResult> results = readPipeline(sent);
    for (const PgResult& result : results) {
        const ExecStatusType status = PQresultStatus(result.m_result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            fail(result.m_result.get());
    }
    if (std::ssize(results) != sent)
        fail();
    return results;
}

void PgConnection::discardSent() const noexcept
{
    const int sent = std::exchange(m_sent, 0);
    if (PQpipelineStatus(m_connection.get()) == PQ_PIPELINE_OFF)
        return;
    if (PQpipelineSync(m_connection.get()) == 1)
        readPipeline(sent);
    else
        PQexitPipelineMode(m_connection.get());
}
