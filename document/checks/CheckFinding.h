// One problem that a translation check found in a row of the table.
#pragma once

#include <QString>
#include <QStringList>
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
    SameAsSource,
    Spelling,   // run by SpellingCheck, which needs a dictionary
    Terminology // run where a glossary is given (lgbglossary's TerminologyCheck)
};
inline constexpr int CheckIdCount = 9;

// The checks to run, indexed by CheckId.
using CheckSet = std::bitset<CheckIdCount>;

struct CheckFinding
{
    int row;
    CheckId check;
    QString message;
    // For an accelerator clash, the other rows that share the access key.
    std::vector<int> otherRows = {};
    // What words `message`, which is English, in another language: its
    // format, marked with QT_TRANSLATE_NOOP("DocumentMessages", ...), and
    // its arguments.
    const char* format = nullptr;
    QStringList arguments = {};

    // The same finding whatever words it; the wording follows from the message.
    bool operator==(const CheckFinding& other) const
    {
        return row == other.row && check == other.check && message == other.message &&
               otherRows == other.otherRows;
    }
};
