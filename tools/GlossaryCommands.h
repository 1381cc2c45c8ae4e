// lgbtool's glossary commands: glossary import, export and list; and the
// terms that check --glossary checks against.
#pragma once

#include "Glossary.h"

#include <string>
#include <vector>

class CodePage;
class TranslationDocument;

namespace GlossaryCommands {

// Whether the command line names the glossary command.
bool Handles(int argc, char** argv);
// Runs it and returns the exit status.
int Main(int argc, char** argv);

// The terms of `glossary` (a TBX, CSV or TSV file, or "memory" for the stored
// glossary) in the languages that the document's headers name; a language
// they do not name is the file's own, or any for the stored glossary.
// Throws GlossaryFile::Refused or GlossaryError.
std::vector<GlossaryTerm> TermsForCheck(const std::string& glossary,
                                        const TranslationDocument& document,
                                        const CodePage& codePage);

} // namespace GlossaryCommands
