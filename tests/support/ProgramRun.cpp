/*
 * Runs shell command lines in a forked child and gathers what they leave behind. RunProgram builds
 * the line, has StartShell fork and execute it, waits for the end and only then reads the two
 * output files. StartShell and WaitFor also work apart, for a caller that wants to act while the
 * child runs.
 */
#include "ProgramRun.h"

#include "FileBytes.h"

#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

namespace LangFixtures {

std::string Expand(std::string text, const std::string& folder)
{
    for (std::size_t at = text.find("%D"); at != std::string::npos; at = text.find("%D", at))
        text.replace(at, 2, folder);
    return text;
}

pid_t StartShell(const std::string& command, const std::optional<ResourceLimit>& limit,
                 const std::function<bool()>& prepare)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // The soft and the hard limit get the same value, so an unprivileged child cannot raise it
        // again.
        const rlimit value{limit ? limit->value : 0, limit ? limit->value : 0};
        // _exit leaves without flushing the output buffers copied from the parent, whose content
        // would otherwise appear twice.
        if (limit && ::setrlimit(limit->resource, &value) != 0)
            ::_exit(126);
        if (prepare && !prepare())
            ::_exit(125);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
        ::_exit(127);
    }
    return child;
}

int WaitFor(pid_t child)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

ProgramRun RunProgram(const std::string& program, const std::string& arguments,
                      const std::string& folder, const std::string& environment,
                      const std::optional<ResourceLimit>& limit)
{
    // The program is quoted but the arguments are not, so the shell splits them and quotes in them
    // work. The environment stands in front as assignments for this one command.
    const std::string command = environment + " '" + program + "' " + Expand(arguments, folder) +
                                " >'" + folder + "/stdout' 2>'" + folder + "/stderr'";
    const int status = WaitFor(StartShell(command, limit));
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(folder + "/stdout"),
            ReadFile(folder + "/stderr")};
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives names in no fixed order; sorted, they can be compared with a
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace LangFixtures
