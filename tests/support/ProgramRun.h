// Runs a program as a script would, catching its standard output, standard
// error and exit status, optionally under a resource limit.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

namespace LangFixtures {

struct ProgramRun
{
    int exitStatus; // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// A resource limit for a child process, as `ulimit` sets one.
struct ResourceLimit
{
    int resource;
    rlim_t value;
};

// "%D" in `text` replaced by `folder`.
std::string Expand(std::string text, const std::string& folder);

// Starts `command` through the shell, under `limit` if one is given, after
// `prepare` ran in the child; the shell exits with 125 when it returned false.
pid_t StartShell(const std::string& command, const std::optional<ResourceLimit>& limit = {},
                 const std::function<bool()>& prepare = {});
// The wait status of a child.
int WaitFor(pid_t child);

// Runs `program` with `arguments`, a shell command line in which "%D" stands
// for `folder`. Standard output and standard error go through files in
// `folder`. `environment` sets variables for the run, e.g. "LC_ALL=C".
ProgramRun RunProgram(const std::string& program, const std::string& arguments,
                      const std::string& folder, const std::string& environment = {},
                      const std::optional<ResourceLimit>& limit = {});

// The names in a folder, sorted.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);

} // namespace LangFixtures
