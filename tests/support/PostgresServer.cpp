/*
 * Drives the server's own programs by shell command lines: the constructor makes a folder, sets up
 * a cluster in it and starts it, and the destructor stops the server and removes the folder.
 * Commands on the cluster go through RunAsServerUser, which changes the user when the caller is
 * root, while SQL goes through psql as the calling user, who proves himself by the password. The
 * folder holds the data, the logs, the password file and the socket, so its path is also the host
 * in the connection strings.
 */
#include "PostgresServer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace LangFixtures {

namespace {

const std::string Programs = "/usr/lib/postgresql/15/bin/";
const std::string Administrator = "lgbtest";

void Run(const std::string& command)
{
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

// Makes `text` one shell word. A quote inside closes the word, adds an escaped quote and opens it
// again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

bool PostgresServer::Available()
{
    return std::filesystem::exists(Programs + "initdb") &&
           std::filesystem::exists(Programs + "pg_ctl") &&
           std::filesystem::exists(Programs + "psql");
}

PostgresServer::PostgresServer()
{
    // mkdtemp puts the real name in place of the X's, so it needs a buffer it may write to.
    std::string pattern = (std::filesystem::temp_directory_path() / "lgbpg-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_folder = pattern;
    // mkdtemp leaves the folder to its owner alone, here root, so postgres could not enter it
    // unless it is handed over.
    if (::geteuid() == 0) {
        const passwd* user = ::getpwnam("postgres");
        if (!user || ::chown(m_folder.c_str(), user->pw_uid, user->pw_gid) != 0)
            throw std::runtime_error("the server's folder cannot be given to postgres");
    }
    // initdb reads the password from a file, which must exist first; the umask keeps that file to
    // the server's user.
    RunAsServerUser(
        "umask 077 && printf '%s\\n' " + Quoted(Password()) + " > " + m_folder + "/password && " +
        Programs + "initdb -D " + m_folder + "/data -U " + Administrator + " --pwfile=" + m_folder +
        "/password -A scram-sha-256 -E UTF8 --locale=C.UTF-8 >" + m_folder + "/initdb.log 2>&1");
    Start();
}

PostgresServer::~PostgresServer()
{
    // A destructor must not throw, and pg_ctl fails when a test has called Stop(). An immediate
    // stop skips the final checkpoint, which data about to be deleted does not need.
    try {
        RunAsServerUser(Programs + "pg_ctl -D " + m_folder + "/data -m immediate stop >/dev/null");
    } catch (const std::runtime_error&) {
        // stopped already
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void PostgresServer::RunAsServerUser(const std::string& command) const
{
    // The command may hold quoted words already; quoting it again carries them whole to the inner
    // shell.
    Run(::geteuid() == 0 ? "runuser -u postgres -- sh -c " + Quoted(command) : command);
}

void PostgresServer::Start() const
{
    // With -w the call returns once the server takes connections, so SQL can follow at once.
    RunAsServerUser(
        Programs + "pg_ctl -D " + m_folder + "/data -w -l " + m_folder + "/server.log -o " +
        Quoted("-c listen_addresses='' -c unix_socket_directories=" + m_folder + " -c fsync=off") +
        " start >/dev/null");
}

void PostgresServer::Stop() const
{
    // A fast stop disconnects the clients instead of waiting for them to leave.
    RunAsServerUser(Programs + "pg_ctl -D " + m_folder + "/data -w -m fast stop >/dev/null");
}

std::string PostgresServer::LocationWithoutPassword(const std::string& database) const
{
    return "host=" + m_folder + " dbname=" + database + " user=" + Administrator;
}

std::string PostgresServer::Location(const std::string& database) const
{
    return LocationWithoutPassword(database) + " password=" + Password();
}

void PostgresServer::RunSql(const std::string& database, const std::string& sql) const
{
    Run(Programs + "psql -X -q -v ON_ERROR_STOP=1 " + Quoted(Location(database)) + " -c " +
        Quoted(sql) + " >/dev/null");
}

void PostgresServer::CreateDatabase(const std::string& name) const
{
    // The name stands unquoted in the SQL, where the server folds it to lower case, but unchanged
    // in the connection string, so it has to be a lower-case identifier.
    RunSql("postgres", "CREATE DATABASE " + name);
    // An extension belongs to one database, hence the second connection, to the new one.
    RunSql(name, "CREATE EXTENSION pg_trgm");
}

} // namespace LangFixtures
