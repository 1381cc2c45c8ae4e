// Glossary files: TBX (the basic TBX of termEntry, langSet, tig or ntig and
// term, with note or descrip), and CSV or TSV whose first line names the
// columns. Both are read as a stream; TBX is what the export writes.
//
// CSV and TSV: a header line names the columns, in any order and case:
// "source", "target" (one or more such columns), "note" and "case" ("yes"
// when case matters); other columns are ignored. A TAB in the header line
// makes the file TSV, else fields are separated by commas and may be quoted
// with '"' ('""' inside is one '"'). A target field holds one translation or
// several separated by "|". Rows without a source term or a translation are
// passed over. The file is UTF-8.
#pragma once

#include "Glossary.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace GlossaryFile {

// A file that is not a glossary file, is damaged, or has terms in other
// languages than the pair: its name, line and why.
class Refused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

using TermVisitor = std::function<void(const LanguagePair&, const GlossaryTerm&)>;

// Reads the terms of the file at `path` in the language pair `languages`;
// a side left empty is the file's own (TBX: the xml:lang of <martif>, else
// of its first langSet; the other language of its first entries). A CSV or
// TSV file names no languages: its terms are taken to be in `languages`.
// Throws Refused; terms seen before that have been visited.
void read(const QString& path, const LanguagePair& languages, const TermVisitor& visit);

// The terms of the file, for checking without storing them.
std::vector<GlossaryTerm> readTerms(const QString& path, const LanguagePair& languages);

struct ImportCounts
{
    std::int64_t terms = 0; // read from the file
    std::int64_t added = 0; // new to the glossary
};

// Adds the file's terms in one transaction: a file refused halfway adds
// nothing. A CSV or TSV file needs both languages. Throws Refused, or
// GlossaryError.
ImportCounts import(const QString& path, const LanguagePair& languages, Glossary& glossary);

// Writes the terms of the pairs that `languages` names as TBX, each entry
// with the languages of its term; the file is replaced only once complete.
// Returns the count of terms. Throws GlossaryError when it cannot write.
std::int64_t exportTbx(const Glossary& glossary, const QString& path,
                       const LanguagePair& languages);

} // namespace GlossaryFile
