/*
 * Puts together one shell command, waits for it to finish and reads back the two files its
 * redirections filled, so the folder has to exist and be writable.
 */
#include "ProgramRun.h"

#include "LangFixtures.h"

#include <cstdlib>
#include <sys/wait.h>

namespace LangFixtures {

std::string Expand(std::string text, const std::string& folder)
{
    for (std::size_t at = text.find("%D"); at != std::string::npos; at = text.find("%D", at))
        text.replace(at, 2, folder);
    return text;
}

ProgramRun RunProgram(const std::string& program, const std::string& arguments,
                      const std::string& folder, const std::string& environment)
{
    const std::string command = environment + " '" + program + "' " + Expand(arguments, folder) +
                                " >'" + folder + "/stdout' 2>'" + folder + "/stderr'";
    const int status = std::system(command.c_str());
    // `system` returns a wait status, from which the exit code must be unpacked.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(folder + "/stdout"),
            ReadFile(folder + "/stderr")};
}

} // namespace LangFixtures
