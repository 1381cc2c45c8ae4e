/*
 * Compares each translation with its source and reports what differs as findings. Rows are checked
 * on their own by checkRowInto(), which decodes both cells and runs the enabled text checks on
 * them. Access key clashes need a whole section: addKeys() collects the keys of its rows and
 * findClashes() groups them. checkTable() does both in one walk over the sections, while
 * checkRow() and checkSectionClashes() each do one half for a given row. Nothing is cached between
 * calls, so each call reads the table as it then stands.
 */
#include "TranslationChecks.h"

#include "TextMarks.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <tuple>

namespace {

// Indexed by the numeric value of CheckId, and searched the other way by idFromName(), so the
// names must stay in the order of the enumerators.
constexpr std::array<std::string_view, CheckIdCount> IdNames = {
    "accelerator", "accelerator-clash", "placeholder",    "whitespace",
    "punctuation", "untranslated",      "same-as-source",
};

QString keyText(char32_t key)
{
    return QString::fromUcs4(&key, 1);
}

std::optional<QString> acceleratorProblem(const QString& source, const QString& translation)
{
    const int sourceCount = TextMarks::accessKeys(source).count;
    const int translationCount = TextMarks::accessKeys(translation).count;
    // Tested first, whatever the source has. After it the translation has one key or none, so the
    // tests below only ask whether a key is present. A source with two markers and a translation
    // with one therefore passes.
    if (translationCount > 1)
        return QStringLiteral("more than one access key");
    if (sourceCount > 0 && translationCount == 0)
        return QStringLiteral("access key missing");
    if (sourceCount == 0 && translationCount > 0)
        return QStringLiteral("access key not in the source");
    return std::nullopt;
}

std::optional<QString> placeholderProblem(const QString& source, const QString& translation)
{
    QStringList expected = TextMarks::placeholders(source);
    QStringList found = TextMarks::placeholders(translation);
    if (expected.isEmpty() && found.isEmpty())
        return std::nullopt;
    // Compared as multisets: indexed placeholders may change their order.
    std::sort(expected.begin(), expected.end());
    std::sort(found.begin(), found.end());
    if (expected == found)
        return std::nullopt;
    QStringList missing;
    QStringList extra;
    // Both lists must be sorted the same way for this. Repeats count: a source with "%s" twice and
    // a translation with it once give one "%s" as missing, and nothing as extra.
    std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(),
                        std::back_inserter(missing));
    std::set_difference(found.begin(), found.end(), expected.begin(), expected.end(),
                        std::back_inserter(extra));
    QStringList parts;
    if (!missing.isEmpty())
        parts.append(QStringLiteral("missing ") + missing.join(u' '));
    if (!extra.isEmpty())
        parts.append(QStringLiteral("extra ") + extra.join(u' '));
    return QStringLiteral("placeholders differ: ") + parts.join(QStringLiteral("; "));
}

std::optional<QString> whitespaceProblem(const QString& source, const QString& translation)
{
    // The number of spaces has to match, not just their presence: one leading space against two is
    // a difference.
    const bool leading = TextMarks::leadingSpaces(source) != TextMarks::leadingSpaces(translation);
    const bool trailing =
        TextMarks::trailingSpaces(source) != TextMarks::trailingSpaces(translation);
    if (leading && trailing)
        return QStringLiteral("leading and trailing spaces differ from the source");
    if (leading)
        return QStringLiteral("leading spaces differ from the source");
    if (trailing)
        return QStringLiteral("trailing spaces differ from the source");
    return std::nullopt;
}

std::optional<QString> punctuationProblem(const QString& source, const QString& translation)
{
    const QString expected = TextMarks::finalMark(source);
    const QString found = TextMarks::finalMark(translation);
    if (expected == found)
        return std::nullopt;
    // The marks differ at this point, so at most one of them is empty. That leaves three cases:
    // the mark was lost, added, or replaced by another.
    if (found.isEmpty())
        return QStringLiteral("missing final \"%1\"").arg(expected);
    if (expected.isEmpty())
        return QStringLiteral("final \"%1\" not in the source").arg(found);
    return QStringLiteral("final \"%1\" instead of \"%2\"").arg(found, expected);
}

} // namespace

// A row of a form section whose source and translation both have an access
// key, with the keys case folded.
struct TranslationChecks::KeyedRow
{
    // Names the row in findings, and breaks ties so that the lowest row of a clash comes first.
    int row;
    char32_t sourceKey;
    char32_t translationKey;
    // Kept beside the folded key because the message shows it, while grouping uses the folded one.
    char32_t typedKey; // the translation's key as written
};

TranslationChecks::TranslationChecks(const CodePage& codePage, CheckSet enabled)
    : m_codePage(codePage), m_enabled(enabled)
{}

// Starts from the full set and takes two checks out, so a check added to CheckId is on by default
// unless it is removed here too.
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

// The name must match exactly, case included; an unknown one gives no value rather than some
// default check.
std::optional<CheckId> TranslationChecks::idFromName(std::string_view name)
{
    const auto found = std::find(IdNames.begin(), IdNames.end(), name);
    if (found == IdNames.end())
        return std::nullopt;
    return static_cast<CheckId>(found - IdNames.begin());
}

TranslationChecks::RowRange TranslationChecks::sectionOf(const TranslationTable& table, int row)
{
    const std::vector<int>& starts = table.sectionRows();
    // The first section start beyond `row` ends the range, and the start before it begins the
    // range. With starts 3 and 10 in a table of 20 rows, row 5 gives 3 to 10, row 10 gives 10 to
    // 20, and row 1, ahead of any section, gives 0 to 3. The end is exclusive, and the starts must
    // be in increasing order.
    const auto next = std::upper_bound(starts.begin(), starts.end(), row);
    return {next == starts.begin() ? 0 : *std::prev(next),
            next == starts.end() ? table.rowCount() : *next};
}

std::vector<CheckFinding> TranslationChecks::checkRow(const TranslationTable& table, int row) const
{
    std::vector<CheckFinding> findings;
    // Without a place for keys, the clash check is left out: it cannot be decided from one row.
    checkRowInto(table, row, findings, nullptr);
    return findings;
}

// Gives the clashes of the whole section around `row`, not just those that involve it. The result
// is empty when the check is off or does not apply to that section.
std::vector<CheckFinding> TranslationChecks::checkSectionClashes(const TranslationTable& table,
                                                                 int row) const
{
    std::vector<CheckFinding> findings;
    const RowRange section = sectionOf(table, row);
    if (!checksClashesIn(table, section))
        return findings;
    std::vector<KeyedRow> keyedRows;
    for (int r = section.first; r < section.end; ++r) {
        const std::string_view translation = table.cell(TranslationTable::TranslationColumn, r);
        // The same rows are passed over as in checkRowInto(), so that this and checkTable() find
        // the same clashes.
        if (table.hasRowKey(r) && !translation.empty())
            addKeys(r, m_codePage.decode(table.cell(TranslationTable::SourceColumn, r)),
                    m_codePage.decode(translation), keyedRows);
    }
    findClashes(table, keyedRows, findings);
    return findings;
}

std::vector<CheckFinding> TranslationChecks::checkTable(const TranslationTable& table) const
{
    std::vector<CheckFinding> findings;
    std::vector<KeyedRow> keyedRows;
    for (int first = 0; first < table.rowCount();) {
        const RowRange section = sectionOf(table, first);
        const bool clashes = checksClashesIn(table, section);
        // Marks where this section's findings begin, so that the sort below leaves those of
        // earlier sections alone.
        const std::size_t sectionFindings = findings.size();
        keyedRows.clear();
        for (int row = section.first; row < section.end; ++row)
            checkRowInto(table, row, findings, clashes ? &keyedRows : nullptr);
        if (clashes) {
            findClashes(table, keyedRows, findings);
            // Clashes are found after all rows of the section were checked, and so were appended
            // behind them. Sorting puts each one with the other findings of its row. As sections
            // are visited in row order, the whole list ends up ordered by row.
            std::sort(findings.begin() + std::ptrdiff_t(sectionFindings), findings.end(),
                      [](const CheckFinding& a, const CheckFinding& b) {
                          return std::tie(a.row, a.check) < std::tie(b.row, b.check);
                      });
        }
        // The end of a section lies beyond any row in it, so the loop moves on each time.
        first = section.end;
    }
    return findings;
}

// The findings of the single-row checks go to `findings`; when `keyedRows` is
// given, the row's access keys go there for the clash check.
void TranslationChecks::checkRowInto(const TranslationTable& table, int row,
                                     std::vector<CheckFinding>& findings,
                                     std::vector<KeyedRow>* keyedRows) const
{
    if (!table.hasRowKey(row))
        return;
    const std::string_view sourceBytes = table.cell(TranslationTable::SourceColumn, row);
    const std::string_view translationBytes = table.cell(TranslationTable::TranslationColumn, row);
    // An empty translation ends the checks here; otherwise it would also be reported for each mark
    // of the source it lacks.
    if (translationBytes.empty()) {
        if (isEnabled(CheckId::Untranslated))
            findings.push_back({row, CheckId::Untranslated, QStringLiteral("not translated")});
        return;
    }
    const QString source = m_codePage.decode(sourceBytes);
    const QString translation = m_codePage.decode(translationBytes);
    checkTexts(row, source, translation, findings);
    // Compared as stored bytes, so a difference in case or spaces is enough to count as
    // translated.
    if (isEnabled(CheckId::SameAsSource) && translationBytes == sourceBytes)
        findings.push_back({row, CheckId::SameAsSource, QStringLiteral("same as the source")});
    if (keyedRows)
        addKeys(row, source, translation, *keyedRows);
}

void TranslationChecks::addKeys(int row, const QString& source, const QString& translation,
                                std::vector<KeyedRow>& keyedRows)
{
    const char32_t sourceKey = TextMarks::accessKeys(source).first;
    const char32_t translationKey = TextMarks::accessKeys(translation).first;
    // A null key means that the text has no marker. Rows with a key on one side only are left to
    // the accelerator check, as a clash is judged by comparing the source keys as well.
    if (sourceKey && translationKey)
        keyedRows.push_back({row, TextMarks::foldedKey(sourceKey),
                             TextMarks::foldedKey(translationKey), translationKey});
}

void TranslationChecks::checkTexts(int row, const QString& source, const QString& translation,
                                   std::vector<CheckFinding>& findings) const
{
    using Check = std::optional<QString> (*)(const QString&, const QString&);
    // Checks that need only the two decoded texts belong in this table, and their findings are
    // appended in its order. The others need raw bytes or further rows and are handled by the
    // callers.
    static constexpr std::pair<CheckId, Check> TextChecks[] = {
        {CheckId::Accelerator, acceleratorProblem},
        {CheckId::Placeholder, placeholderProblem},
        {CheckId::Whitespace, whitespaceProblem},
        {CheckId::Punctuation, punctuationProblem},
    };
    for (const auto& [id, check] : TextChecks) {
        if (!isEnabled(id))
            continue;
        if (std::optional<QString> problem = check(source, translation))
            findings.push_back({row, id, std::move(*problem)});
    }
}

// A clash: rows whose translations share an access key although their
// sources had different ones. Rows that already shared it in the source are
// named too, as they are part of the same clash.
void TranslationChecks::findClashes(const TranslationTable& table, std::vector<KeyedRow>& keyedRows,
                                    std::vector<CheckFinding>& findings) const
{
    // Sorting by key makes rows with the same key adjacent, which the grouping below depends on,
    // and the row order within a group decides which row carries the finding.
    std::sort(keyedRows.begin(), keyedRows.end(), [](const KeyedRow& a, const KeyedRow& b) {
        return std::tie(a.translationKey, a.row) < std::tie(b.translationKey, b.row);
    });
    for (auto group = keyedRows.begin(); group != keyedRows.end();) {
        const auto groupEnd = std::find_if(group, keyedRows.end(), [group](const KeyedRow& keyed) {
            return keyed.translationKey != group->translationKey;
        });
        // Comparing with the first row is enough: if none differs from it, all are equal. A group
        // of one row never differs, so a key used once is no clash.
        const bool sourceKeysDiffer = std::any_of(group, groupEnd, [group](const KeyedRow& keyed) {
            return keyed.sourceKey != group->sourceKey;
        });
        if (sourceKeysDiffer) {
            // One finding stands for the whole group, at its first row. If rows 4 and 7 had the
            // source keys F and E and both now use D, the finding is at row 4 with 7 in otherRows,
            // and the message shows the item of row 7.
            CheckFinding finding{group->row, CheckId::AcceleratorClash, {}};
            QStringList items;
            for (auto other = std::next(group); other != groupEnd; ++other) {
                finding.otherRows.push_back(other->row);
                items.append(
                    m_codePage.decode(table.cell(TranslationTable::ItemColumn, other->row)));
            }
            // Both arguments go in with a single call, so a "%1" or "%2" inside an item name is
            // not itself replaced.
            finding.message = QStringLiteral("access key \"%1\" also used by %2")
                                  .arg(keyText(group->typedKey), items.join(QStringLiteral(", ")));
            findings.push_back(std::move(finding));
        }
        group = groupEnd;
    }
}

// Only the controls of one form share a window; resource strings do not.
bool TranslationChecks::checksClashesIn(const TranslationTable& table, RowRange section) const
{
    // The name in the first row of the range decides for the whole section, and an empty one turns
    // the check off.
    const std::string_view name = table.cell(TranslationTable::SectionColumn, section.first);
    return isEnabled(CheckId::AcceleratorClash) && !name.empty() && name != Lang::ResStringsName();
}
