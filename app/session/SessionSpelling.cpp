#include "SessionSpelling.h"

#include "SpellingLanguage.h"
#include "TranslationFindings.h"
#include "TranslationSession.h"

#include <QSettings>

namespace {

// A slice of the table check leaves the event loop this soon, so that
// typing never waits for it.
constexpr qint64 SliceMilliseconds = 8;
// Typing that stops this long has finished its word.
constexpr int TypingPauseMilliseconds = 400;

} // namespace

SessionSpelling::SessionSpelling(const TranslationSession& session, TranslationFindings& findings,
                                 QObject* parent)
    : QObject(parent), m_session(session), m_findings(findings)
{
    m_slices.setInterval(0);
    connect(&m_slices, &QTimer::timeout, this, &SessionSpelling::checkSlice);
    m_typingPause.setSingleShot(true);
    m_typingPause.setInterval(TypingPauseMilliseconds);
    connect(&m_typingPause, &QTimer::timeout, this, &SessionSpelling::checkChangedRows);
    // Reported once the window listens.
    if (const QString error = m_backend.loadError(); !error.isEmpty())
        QTimer::singleShot(0, this,
                           [this, error] { emit notice(tr("Spelling is off: %1.").arg(error)); });
}

SessionSpelling::~SessionSpelling() = default;

std::optional<QString> SessionSpelling::chosenLanguage() const
{
    const QVariant chosen = QSettings().value(settingsKey());
    return chosen.isValid() ? std::optional(chosen.toString()) : std::nullopt;
}

void SessionSpelling::chooseLanguage(const std::optional<QString>& language)
{
    rememberChoice(language);
    useDictionary();
}

void SessionSpelling::rememberChoice(const std::optional<QString>& choice) const
{
    if (choice)
        QSettings().setValue(settingsKey(), *choice);
    else
        QSettings().remove(settingsKey());
}

QString SessionSpelling::settingsKey() const
{
    return m_session.fileSettingsKey(QStringLiteral("spellingLanguages"));
}

QList<SpellChecker::Misspelling> SessionSpelling::misspelled(QStringView text, QStringView source)
{
    return m_checker ? m_checker->misspelled(text, source) : QList<SpellChecker::Misspelling>();
}

QStringList SessionSpelling::suggestions(const QString& word) const
{
    return m_checker ? m_checker->suggestions(word) : QStringList();
}

void SessionSpelling::addToDictionary(const QString& word)
{
    if (!m_checker)
        return;
    m_checker->addToPersonal(word);
    emit wordsChanged();
    tableChanged();
}

void SessionSpelling::ignore(const QString& word)
{
    if (!m_checker)
        return;
    m_checker->ignore(word);
    emit wordsChanged();
    tableChanged();
}

void SessionSpelling::filesChanged()
{
    useDictionary();
}

// Takes the dictionary of the chosen language, else of the header's.
void SessionSpelling::useDictionary()
{
    QString named;
    const std::optional<QString> chosen = chosenLanguage();
    const std::optional<QString> tag = chosen ? chosen : headerDictionary(&named);
    if (tag != std::optional(language()) || !m_checker) {
        m_check.reset();
        m_checker = tag ? m_backend.checker(*tag) : nullptr;
        if (!m_checker && !named.isEmpty() && m_backend.loadError().isEmpty()) {
            const QString noticeKey = settingsKey() + u'\n' + named;
            if (!m_noticed.contains(noticeKey)) {
                m_noticed.insert(noticeKey);
                emit notice(tr("No spelling dictionary for %1.").arg(named));
            }
        }
        emit wordsChanged();
    }
    tableChanged();
}

// The dictionary for the destination header's Language field; `named` gets
// the field's language when it names one.
std::optional<QString> SessionSpelling::headerDictionary(QString* named) const
{
    const QString field = m_session.codePage().decode(
        Lang::ReadHeaderField(m_session.document().FDestHeader(), Lang::LanguageField));
    *named = field.trimmed();
    return SpellingLanguage::dictionaryFor(field, m_backend.availableLanguages());
}

void SessionSpelling::rowChanged(int row)
{
    if (!m_check)
        return;
    m_changedRows.insert(row);
    m_typingPause.start();
}

void SessionSpelling::checkChangedRows()
{
    m_typingPause.stop();
    if (m_changedRows.empty())
        return;
    for (int row : std::exchange(m_changedRows, {}))
        checkRow(row);
    emit findingsChanged();
}

void SessionSpelling::checkRow(int row)
{
    if (m_check && row < m_session.table().rowCount())
        m_findings.setCheckFindings(CheckId::Spelling, row,
                                    m_check->checkRow(m_session.table(), row));
}

// The findings of every row are to be made again, in slices.
void SessionSpelling::tableChanged()
{
    m_findings.removeCheck(CheckId::Spelling);
    m_changedRows.clear();
    m_typingPause.stop();
    m_nextRow = 0;
    m_rowsToCheck = m_checker ? m_session.table().rowCount() : 0;
    if (m_checker)
        m_check = std::make_unique<SpellingCheck>(m_session.codePage(), *m_checker);
    if (isCheckingTable())
        m_slices.start();
    else
        m_slices.stop();
    emit findingsChanged();
}

void SessionSpelling::checkSlice()
{
    QElapsedTimer slice;
    slice.start();
    const TranslationTable& table = m_session.table();
    m_rowsToCheck = std::min(m_rowsToCheck, table.rowCount());
    while (isCheckingTable() && !slice.hasExpired(SliceMilliseconds))
        checkRow(m_nextRow++);
    if (!isCheckingTable()) {
        m_slices.stop();
        emit findingsChanged();
    }
}
