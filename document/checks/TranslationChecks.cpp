/*
 * Runs the single-row checks on a translation table and looks for access keys that clash within a
 * section. Cell bytes are decoded into a reused pair of strings and scanned once for access keys
 * and placeholders; small functions then compare source with translation and return an optional
 * Problem, which becomes a CheckFinding. Clashes need a whole section, so each row's keys are
 * collected first and grouped afterwards. checkTable does both in one pass over the sections,
 * while checkRow and checkSectionClashes do one half each for a given row. The placeholders are
 * views into the decoded strings, so a row's checks must finish before the next row is decoded.
 */
#include "TranslationChecks.h"

#include "MessageWording.h"
#include "TableSections.h"
#include "TextMarks.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <iterator>
#include <tuple>

namespace {

// Indexed by CheckId, so the order must follow the enum: idName and idFromName convert by position
// alone.
constexpr std::array<std::string_view, CheckIdCount> IdNames = {
    "accelerator",  "accelerator-clash", "placeholder", "whitespace",  "punctuation",
    "untranslated", "same-as-source",    "spelling",    "terminology",
};

// A finding's message: its English text and what words it otherwise.
struct Problem
{
    // The message is built from the member, not the parameter, because the parameter has already
    // been moved from by then.
    explicit Problem(const char* format, QStringList arguments = {})
        : format(format), arguments(std::move(arguments)),
          message(MessageWording::withArguments(QString::fromUtf8(format), this->arguments))
    {}

    // Findings keep this bare pointer, so it must outlive them; the formats passed here are string
    // literals.
    const char* format;
    QStringList arguments;
    // Has to stay declared after `arguments`: members are initialised in declaration order and the
    // message reads the arguments.
    QString message;
};

// The first matching case wins, so a row gets at most one of these messages. Two markers in the
// translation are reported even if the source has two as well, whereas two in the source and one
// in the translation pass.
std::optional<Problem> acceleratorProblem(TextMarks::AccessKeys source,
                                          TextMarks::AccessKeys translation)
{
    if (translation.count > 1)
        return Problem(QT_TRANSLATE_NOOP("DocumentMessages", "more than one access key"));
    if (source.count > 0 && translation.count == 0)
        return Problem(QT_TRANSLATE_NOOP("DocumentMessages", "access key missing"));
    if (source.count == 0 && translation.count > 0)
        return Problem(QT_TRANSLATE_NOOP("DocumentMessages", "access key not in the source"));
    return std::nullopt;
}

// The placeholders of `all` that `others` lacks, as the message names them.
QStringList placeholdersMissingFrom(const TextMarks::Placeholders& others,
                                    const TextMarks::Placeholders& all)
{
    // std::set_difference needs both lists sorted by placeholderLess, which placeholderProblem
    // sees to. It respects repeats: "%d %d %s" against "%d %s" leaves one "%d".
    TextMarks::Placeholders missing;
    std::set_difference(all.begin(), all.end(), others.begin(), others.end(),
                        std::back_inserter(missing), TextMarks::placeholderLess);
    QStringList names;
    for (const QStringView placeholder : missing)
        names.append(TextMarks::normalizedPlaceholder(placeholder));
    return names;
}

// Sorts the placeholders it is given.
std::optional<Problem> placeholderProblem(TextMarks::Placeholders& expected,
                                          TextMarks::Placeholders& found)
{
    // Lists of different length compare unequal, so a dropped or repeated placeholder is noticed
    // here too.
    const auto equal = [&] {
        return std::equal(expected.begin(), expected.end(), found.begin(), found.end(),
                          TextMarks::samePlaceholder);
    };
    // Compared as multisets, as indexed placeholders may change their order;
    // most translations keep it, which needs no sorting.
    if (equal())
        return std::nullopt;
    // For "%s %d" and "%D %s" the first comparison fails, but both sort to the d placeholder
    // followed by the s one and are then the same.
    std::sort(expected.begin(), expected.end(), TextMarks::placeholderLess);
    std::sort(found.begin(), found.end(), TextMarks::placeholderLess);
    if (equal())
        return std::nullopt;
    // The lists differ under the same ordering, so at least one of these two texts is not empty.
    // Expected "%d %s" with found "%d" gives missing "%s" and an empty extra.
    const QString missing = placeholdersMissingFrom(found, expected).join(u' ');
    const QString extra = placeholdersMissingFrom(expected, found).join(u' ');
    if (extra.isEmpty())
        return Problem(QT_TRANSLATE_NOOP("DocumentMessages", "placeholders differ: missing %1"),
                       {missing});
    if (missing.isEmpty())
        return Problem(QT_TRANSLATE_NOOP("DocumentMessages", "placeholders differ: extra %1"),
                       {extra});
    return Problem(
        QT_TRANSLATE_NOOP("DocumentMessages", "placeholders differ: missing %1; extra %2"),
        {missing, extra});
}

std::optional<Problem> whitespaceProblem(QStringView source, QStringView translation)
{
    // The numbers of spaces are compared, not just their presence. A text of spaces alone counts
    // at both ends: "Name" against three spaces gives 0 and 3 twice, hence the combined message.
    const bool leading = TextMarks::leadingSpaces(source) != TextMarks::leadingSpaces(translation);
    const bool trailing =
        TextMarks::trailingSpaces(source) != TextMarks::trailingSpaces(translation);
    if (leading && trailing)
        return Problem(QT_TRANSLATE_NOOP("DocumentMessages",
                                         "leading and trailing spaces differ from the source"));
    if (leading)
        return Problem(
            QT_TRANSLATE_NOOP("DocumentMessages", "leading spaces differ from the source"));
    if (trailing)
        return Problem(
            QT_TRANSLATE_NOOP("DocumentMessages", "trailing spaces differ from the source"));
    return std::nullopt;
}

// In the last format the found mark comes first and the expected one second. Equal marks also pass
// through here while the message table is filled, but punctuationProblem never returns those
// entries.
Problem punctuationMessage(TextMarks::FinalMark expected, TextMarks::FinalMark found)
{
    const QStringView expectedText = TextMarks::markText(expected);
    const QStringView foundText = TextMarks::markText(found);
    if (found == TextMarks::FinalMark::None)
        return Problem(QT_TRANSLATE_NOOP("DocumentMessages", "missing final \"%1\""),
                       {expectedText.toString()});
    if (expected == TextMarks::FinalMark::None)
        return Problem(QT_TRANSLATE_NOOP("DocumentMessages", "final \"%1\" not in the source"),
                       {foundText.toString()});
    return Problem(QT_TRANSLATE_NOOP("DocumentMessages", "final \"%1\" instead of \"%2\""),
                   {foundText.toString(), expectedText.toString()});
}

std::optional<Problem> punctuationProblem(QStringView source, QStringView translation)
{
    using TextMarks::FinalMark;
    // Every pair of final marks has its message made once: a table with a
    // problem in many rows then shares a few strings.
    static const auto Messages = [] {
        // Indexed as [expected][found], 7 by 7 entries in the order of FinalMark. It is built on
        // the first call and only read afterwards.
        std::vector<std::vector<Problem>> messages(TextMarks::FinalMarkCount);
        for (int expected = 0; expected < TextMarks::FinalMarkCount; ++expected) {
            for (int found = 0; found < TextMarks::FinalMarkCount; ++found)
                messages[expected].push_back(
                    punctuationMessage(FinalMark(expected), FinalMark(found)));
        }
        return messages;
    }();
    // A source "Name:" with the translation "Name" picks [Colon][None], the missing final ":".
    // Three dots and the single ellipsis character are different marks, so swapping them is
    // reported.
    const FinalMark expected = TextMarks::finalMark(source);
    const FinalMark found = TextMarks::finalMark(translation);
    if (expected == found)
        return std::nullopt;
    // Returns a copy, which addFinding may move from without emptying the shared table entry.
    return Messages[static_cast<int>(expected)][static_cast<int>(found)];
}

void addFinding(std::vector<CheckFinding>& findings, int row, CheckId id, Problem problem)
{
    findings.push_back(
        {row, id, std::move(problem.message), {}, problem.format, std::move(problem.arguments)});
}

} // namespace

// A row of a form section whose source and translation both have an access
// key, with the keys case folded.
struct TranslationChecks::KeyedRow
{
    int row;
    char32_t sourceKey;
    char32_t translationKey;
    char32_t typedKey; // the translation's key as written
};

// Building the decoder tries out the code page on every byte value, so one object is best kept for
// many rows.
TranslationChecks::TranslationChecks(const CodePage& codePage, CheckSet enabled)
    : m_decoder(codePage), m_enabled(enabled)
{}

// The bits for Spelling and Terminology stay set, though none of the code below tests them.
CheckSet TranslationChecks::defaultChecks()
{
    return allChecks()
        .reset(static_cast<std::size_t>(CheckId::Untranslated))
        .reset(static_cast<std::size_t>(CheckId::SameAsSource));
}

CheckSet TranslationChecks::allChecks()
{
    return CheckSet().set();
}

std::string_view TranslationChecks::idName(CheckId id)
{
    return IdNames[static_cast<std::size_t>(id)];
}

// Names must match exactly, including case; an unknown one gives nullopt.
std::optional<CheckId> TranslationChecks::idFromName(std::string_view name)
{
    const auto found = std::find(IdNames.begin(), IdNames.end(), name);
    if (found == IdNames.end())
        return std::nullopt;
    return static_cast<CheckId>(found - IdNames.begin());
}

// The null argument means that no access keys are collected, so clashes have to be asked for with
// checkSectionClashes.
std::vector<CheckFinding> TranslationChecks::checkRow(const TranslationTable& table, int row) const
{
    std::vector<CheckFinding> findings;
    RowTexts texts;
    checkRowInto(table, row, texts, findings, nullptr);
    return findings;
}

// Covers all clashes of the section that holds `row`, including those the row has no part in. They
// come ordered by access key, not by row.
std::vector<CheckFinding> TranslationChecks::checkSectionClashes(const TranslationTable& table,
                                                                 int row) const
{
    std::vector<CheckFinding> findings;
    const TableSection section = TableSections::of(table, row);
    if (!checksClashesIn(section))
        return findings;
    RowTexts texts;
    std::vector<KeyedRow> keyedRows;
    for (int r = section.first; r < section.end; ++r) {
        const std::string_view translation = table.cell(TranslationTable::TranslationColumn, r);
        // Skips the same rows as checkRowInto does; if the two conditions drift apart, this and
        // checkTable report different clashes.
        if (!table.hasRowKey(r) || translation.empty())
            continue;
        m_decoder.decode(table.cell(TranslationTable::SourceColumn, r), texts.source);
        m_decoder.decode(translation, texts.translation);
        addKeys(r, TextMarks::keysAndPlaceholders(texts.source).accessKeys,
                TextMarks::keysAndPlaceholders(texts.translation).accessKeys, keyedRows);
    }
    findClashes(table, keyedRows, findings);
    return findings;
}

std::vector<CheckFinding> TranslationChecks::checkTable(const TranslationTable& table) const
{
    std::vector<CheckFinding> findings;
    RowTexts texts;
    std::vector<KeyedRow> keyedRows;
    TableSections::forEach(table, [&](const TableSection& section) {
        const bool clashes = checksClashesIn(section);
        // An index rather than an iterator, since adding findings may reallocate the vector.
        const std::size_t sectionFindings = findings.size();
        // Keys left over from the previous section would show up as clashes between separate
        // forms.
        keyedRows.clear();
        for (int row = section.first; row < section.end; ++row)
            checkRowInto(table, row, texts, findings, clashes ? &keyedRows : nullptr);
        if (clashes) {
            findClashes(table, keyedRows, findings);
            // Clash findings are appended after those of all the section's rows, so this part of
            // the list is sorted to put each one in its row, in CheckId order. A row heads at most
            // one clash, so no two entries compare equal.
            std::sort(findings.begin() + std::ptrdiff_t(sectionFindings), findings.end(),
                      [](const CheckFinding& a, const CheckFinding& b) {
                          return std::tie(a.row, a.check) < std::tie(b.row, b.check);
                      });
        }
    });
    return findings;
}

// The findings of the enabled single-row checks go to `findings`; when
// `keyedRows` is given, the row's access keys go there for the clash check.
void TranslationChecks::checkRowInto(const TranslationTable& table, int row, RowTexts& texts,
                                     std::vector<CheckFinding>& findings,
                                     std::vector<KeyedRow>* keyedRows) const
{
    if (!table.hasRowKey(row))
        return;
    const std::string_view sourceBytes = table.cell(TranslationTable::SourceColumn, row);
    const std::string_view translationBytes = table.cell(TranslationTable::TranslationColumn, row);
    // An empty translation gets this one finding at most; the other checks would only repeat that
    // the text is missing.
    if (translationBytes.empty()) {
        if (isEnabled(CheckId::Untranslated))
            addFinding(findings, row, CheckId::Untranslated,
                       Problem(QT_TRANSLATE_NOOP("DocumentMessages", "not translated")));
        return;
    }
    m_decoder.decode(sourceBytes, texts.source);
    m_decoder.decode(translationBytes, texts.translation);
    const QStringView source = texts.source;
    const QStringView translation = texts.translation;
    // The placeholders point into `texts`, which must not change until the checks below are done.
    // They are not const because placeholderProblem sorts them.
    auto [sourceKeys, sourcePlaceholders] = TextMarks::keysAndPlaceholders(source);
    auto [translationKeys, translationPlaceholders] = TextMarks::keysAndPlaceholders(translation);

    // Takes a function instead of a result, so a disabled check costs nothing.
    const auto check = [&](CheckId id, auto problemOf) {
        if (!isEnabled(id))
            return;
        if (std::optional<Problem> problem = problemOf())
            addFinding(findings, row, id, std::move(*problem));
    };
    // These calls follow the order of CheckId. checkRow, and checkTable for sections without a
    // clash check, return the findings unsorted and rely on it.
    check(CheckId::Accelerator, [&] { return acceleratorProblem(sourceKeys, translationKeys); });
    check(CheckId::Placeholder,
          [&] { return placeholderProblem(sourcePlaceholders, translationPlaceholders); });
    check(CheckId::Whitespace, [&] { return whitespaceProblem(source, translation); });
    check(CheckId::Punctuation, [&] { return punctuationProblem(source, translation); });
    // Compares the cells' raw bytes, so a difference in case or spacing is enough to pass.
    check(CheckId::SameAsSource, [&]() -> std::optional<Problem> {
        if (translationBytes != sourceBytes)
            return std::nullopt;
        return Problem(QT_TRANSLATE_NOOP("DocumentMessages", "same as the source"));
    });

    // Does not depend on the Accelerator check being enabled.
    if (keyedRows)
        addKeys(row, sourceKeys, translationKeys, *keyedRows);
}

void TranslationChecks::addKeys(int row, TextMarks::AccessKeys source,
                                TextMarks::AccessKeys translation, std::vector<KeyedRow>& keyedRows)
{
    // A null key means that the text has no marker. "&Save" translated as "&Sichern" is stored
    // with 's' for both folded keys and 'S' as typed.
    if (source.first && translation.first)
        keyedRows.push_back({row, TextMarks::foldedKey(source.first),
                             TextMarks::foldedKey(translation.first), translation.first});
}

// A clash: rows whose translations share an access key although their
// sources had different ones. Rows that already shared it in the source are
// named too, as they are part of the same clash.
void TranslationChecks::findClashes(const TranslationTable& table, std::vector<KeyedRow>& keyedRows,
                                    std::vector<CheckFinding>& findings) const
{
    // Brings equal translation keys together, with the lowest row first in each group; that row
    // carries the finding.
    std::sort(keyedRows.begin(), keyedRows.end(), [](const KeyedRow& a, const KeyedRow& b) {
        return std::tie(a.translationKey, a.row) < std::tie(b.translationKey, b.row);
    });
    for (auto group = keyedRows.begin(); group != keyedRows.end();) {
        const auto groupEnd = std::find_if(group, keyedRows.end(), [group](const KeyedRow& keyed) {
            return keyed.translationKey != group->translationKey;
        });
        // Comparing with the first row is enough to tell whether all agree. Sources with 'o' and
        // 'c' that both became 'd' are a clash; two with 'o' are not, and a group of one row never
        // is.
        const bool sourceKeysDiffer = std::any_of(group, groupEnd, [group](const KeyedRow& keyed) {
            return keyed.sourceKey != group->sourceKey;
        });
        if (sourceKeysDiffer)
            findings.push_back(clashFinding(table, group, groupEnd));
        group = groupEnd;
    }
}

// The range must not be empty. Its first row carries the finding, and the rest are listed in
// `otherRows` and, in the same order, by item in the message.
CheckFinding TranslationChecks::clashFinding(const TranslationTable& table,
                                             std::vector<KeyedRow>::const_iterator first,
                                             std::vector<KeyedRow>::const_iterator end) const
{
    std::vector<int> otherRows;
    QStringList items;
    QString item;
    for (auto other = std::next(first); other != end; ++other) {
        otherRows.push_back(other->row);
        m_decoder.decode(table.cell(TranslationTable::ItemColumn, other->row), item);
        items.append(item);
    }
    // Shows the key as typed in the first row; other rows may have it in another case. A key
    // outside the basic plane becomes a surrogate pair here.
    Problem problem(QT_TRANSLATE_NOOP("DocumentMessages", "access key \"%1\" also used by %2"),
                    {QString::fromUcs4(&first->typedKey, 1), items.join(QStringLiteral(", "))});
    return {first->row,
            CheckId::AcceleratorClash,
            std::move(problem.message),
            std::move(otherRows),
            problem.format,
            std::move(problem.arguments)};
}

// Only the controls of one form share a window; resource strings do not.
bool TranslationChecks::checksClashesIn(const TableSection& section) const
{
    // Also decides whether checkTable collects keys at all, so a section that fails this test
    // skips the grouping and the sort.
    return isEnabled(CheckId::AcceleratorClash) && !section.name.empty() &&
           section.name != Lang::ResStringsName();
}
