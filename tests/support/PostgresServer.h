// A real PostgreSQL 15 server of its own for a test or a benchmark: made in a
// temporary folder with a password, listening on a socket there only, and
// removed with the object. Run as the postgres user when the test runs as
// root, since the server refuses root.
#pragma once

#include <string>

namespace LangFixtures {

class PostgresServer
{
public:
    // Whether the server's programs are installed.
    static bool Available();

    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // A new database with pg_trgm, as the administrator sets it up.
    void CreateDatabase(const std::string& name) const;
    // A libpq connection string for `database`, with the password in it.
    std::string Location(const std::string& database) const;
    // The same without the password, which the client then takes from
    // PGPASSWORD or a password file.
    std::string LocationWithoutPassword(const std::string& database) const;
    static std::string Password() { return "s3cret-Pa55"; }
    // Runs SQL in `database` as the administrator; throws when it fails.
    void RunSql(const std::string& database, const std::string& sql) const;

    void Stop() const;
    void Start() const;

private:
    void RunAsServerUser(const std::string& command) const;

    std::string m_folder;
};

} // namespace LangFixtures
