// The counts a translator wants to see about a table: how much is there and
// how much of it is translated.
#pragma once

#include "TranslationTable.h"

struct DocumentStatistics
{
    int sections = 0; // sections with at least one item row
    int items = 0;    // rows with a key
    // Each item falls in exactly one of these three.
    int emptyTranslations = 0;
    int sameAsSource = 0;
    int differentFromSource = 0;

    static DocumentStatistics Count(const TranslationTable& table);

    bool operator==(const DocumentStatistics&) const = default;
};
