// lgbtool check: the translation checks of a loaded table, one finding per
// line on standard output.
#pragma once

#include "CheckFinding.h"
#include "TranslationTable.h"

#include <QByteArray>

class TermIndex;

namespace CheckCommand {

// Prints row number, section, item, check id and message of every finding,
// TAB-separated and escaped like dump. Returns the exit status: 0 without
// findings, 1 with. With `terms`, the terminology check runs too.
int run(const TranslationTable& table, const QByteArray& codePageName, CheckSet checks,
        const TermIndex* terms = nullptr);

} // namespace CheckCommand
