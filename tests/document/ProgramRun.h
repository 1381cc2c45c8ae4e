// Runs a program as a script would, catching its standard output, standard
// error and exit status.
#pragma once

#include <string>

namespace LangFixtures {

struct ProgramRun
{
    int exitStatus; // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// "%D" in `text` replaced by `folder`.
std::string Expand(std::string text, const std::string& folder);

// Runs `program` with `arguments`, a shell command line in which "%D" stands
// for `folder`. Standard output and standard error go through files in
// `folder`. `environment` sets variables for the run, e.g. "LC_ALL=C".
ProgramRun RunProgram(const std::string& program, const std::string& arguments,
                      const std::string& folder, const std::string& environment = {});

} // namespace LangFixtures
