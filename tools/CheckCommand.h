// lgbtool check: the translation checks of a loaded table, one finding per
// line on standard output.
#pragma once

#include "CheckFinding.h"
#include "SpellChecker.h"
#include "TranslationTable.h"

#include <QByteArray>

class TermIndex;

namespace CheckCommand {

// Prints row number, section, item, check id and message of every finding,
// TAB-separated and escaped like dump; with `spelling`, a dictionary's, the
// spelling check's findings too, and with `terms` the terminology check's.
// Returns the exit status: 0 without findings, 1 with.
int run(const TranslationTable& table, const QByteArray& codePageName, CheckSet checks,
        SpellChecker* spelling, const TermIndex* terms);

} // namespace CheckCommand
