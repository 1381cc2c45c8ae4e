// One problem that a translation check found in a row of the table.
#pragma once

#include <QString>
#include <bitset>
#include <vector>

// The checks, in the order in which a row's findings are listed.
enum class CheckId
{
    Accelerator,
    AcceleratorClash,
    Placeholder,
    Whitespace,
    Punctuation,
    Untranslated,
    SameAsSource
};
inline constexpr int CheckIdCount = 7;

// The checks to run, indexed by CheckId.
using CheckSet = std::bitset<CheckIdCount>;

struct CheckFinding
{
    int row;
    CheckId check;
    QString message;
    // For an accelerator clash, the other rows that share the access key.
    std::vector<int> otherRows = {};

    bool operator==(const CheckFinding&) const = default;
};
