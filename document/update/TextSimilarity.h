// How alike two source texts look to a translator: compared decoded, without
// the "&" that marks a menu key, and ignoring case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class CodePage;

class TextSimilarity
{
public:
    // Texts at least this alike are worth a suggestion.
    static constexpr double SuggestionThreshold = 0.8;

    explicit TextSimilarity(const CodePage& codePage);

    // The decoded, case-folded text with its key markers removed ("&&" stands
    // for a plain "&"), into `out`.
    void normalise(std::string_view bytes, std::u16string& out) const;

    // 1 minus the edit distance over the longer length, or nullopt when that
    // is below `minimum`. Only edits up to the most `minimum` allows are
    // followed, so a high minimum keeps the comparison short.
    static std::optional<double> similarity(std::u16string_view a, std::u16string_view b,
                                            double minimum);

private:
    const CodePage& m_codePage;
};
