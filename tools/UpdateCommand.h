// lgbtool update: a translation carried over to a new original, written as
// the editor's save writes it, with a summary and an optional report of the
// rows a translator should look at.
#pragma once

#include <QByteArray>
#include <optional>
#include <string>

class MessageSink;

namespace UpdateCommand {

struct Options
{
    std::string newOriginal;
    std::string oldOriginal;
    std::string oldDestination;
    std::string output;
    std::optional<std::string> report; // a TSV line per moved, changed or suggested row
    QByteArray codePage;               // for comparing source texts
};

// Writes the output (and the report), sends the merge's messages to
// `messages` and then prints one summary line to standard error. Returns the path of a file that is
// not a language file, in which case nothing is written. Throws Lang::StreamError when a file
// cannot be read or written.
std::optional<std::string> Run(const Options& options, MessageSink& messages);

} // namespace UpdateCommand
