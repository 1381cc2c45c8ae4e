// Glossary files and glossaries as the tests compare them.
#pragma once

#include "Glossary.h"

#include <string>
#include <vector>

namespace GlossaryFixtures {

// A TBX file of basic TBX with the given entries.
inline std::string Tbx(const std::string& entries, const char* rootLanguage = "en")
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!DOCTYPE martif SYSTEM \"TBXcoreStructV02.dtd\">\n"
                       "<martif type=\"TBX\" xml:lang=\"") +
           rootLanguage + "\">\n<text><body>\n" + entries + "</body></text>\n</martif>\n";
}

// The folder entry: a note, two translations, the second in an ntig.
inline const std::string FolderEntry = R"(<termEntry id="t1">
 <descripGrp><descrip type="definition">where messages are kept</descrip></descripGrp>
 <langSet xml:lang="en"><tig><term>folder</term></tig></langSet>
 <langSet xml:lang="de"><tig><term>Ordner</term></tig>
  <ntig><termGrp><term>Verzeichnis</term></termGrp></ntig></langSet>
</termEntry>
)";

// One line per term: pair, source, translations, note, case.
inline std::vector<std::string> Listed(const Glossary& glossary, const LanguagePair& pair = {})
{
    std::vector<std::string> lines;
    glossary.forEachTerm(pair, [&](const LanguagePair& termPair, const GlossaryTerm& term) {
        lines.push_back(QStringLiteral("%1>%2 %3=%4 (%5)%6")
                            .arg(termPair.source, termPair.target, term.source,
                                 term.translations.join(u'|'), term.note,
                                 term.caseSensitive ? QStringLiteral(" case") : QString())
                            .toStdString());
    });
    return lines;
}

} // namespace GlossaryFixtures
