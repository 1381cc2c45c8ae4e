#include "SessionSpelling.h"

#include "SpellingLanguage.h"
#include "TranslationFindings.h"
#include "TranslationSession.h"

#include <QFutureWatcher>
#include <QSettings>
#include <QtConcurrent/QtConcurrentRun>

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

// A dictionary still loading is waited for, so that no Enchant work
// outlives the window (a process ending under it leaves Enchant's modules
// half unloaded).
SessionSpelling::~SessionSpelling()
{
    for (QFutureWatcherBase* loading : findChildren<QFutureWatcherBase*>())
        loading->waitForFinished();
}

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
    QString headerLanguage;
    const std::optional<QString> chosen = chosenLanguage();
    const std::optional<QString> tag = chosen ? chosen : headerDictionary(&headerLanguage);
    if (!tag && !headerLanguage.isEmpty())
        sayNoDictionary(headerLanguage);
    if (tag != m_wanted) {
        m_wanted = tag;
        m_loading = nullptr;
        m_check.reset();
        m_checker.reset();
        emit wordsChanged();
        if (tag)
            loadDictionary(*tag);
    }
    tableChanged();
}

// A large dictionary takes a quarter of a second to load: the window shows
// the file meanwhile. The loading thread has a broker of its own, as
// Enchant's objects serve one thread at a time.
void SessionSpelling::loadDictionary(const QString& tag)
{
    auto* loading = new QFutureWatcher<std::shared_ptr<SpellChecker>>(this);
    m_loading = loading;
    connect(loading, &QFutureWatcherBase::finished, this, [this, loading, tag] {
        loading->deleteLater();
        if (m_loading != loading)
            return; // another dictionary was asked for since
        m_loading = nullptr;
        m_checker = loading->result();
        emit wordsChanged();
        tableChanged();
    });
    loading->setFuture(QtConcurrent::run(
        [tag] { return std::shared_ptr<SpellChecker>(SpellingBackend().checker(tag)); }));
}

// The dictionary for the destination header's Language field, which
// `field` gets.
std::optional<QString> SessionSpelling::headerDictionary(QString* field) const
{
    *field =
        m_session.codePage()
            .decode(Lang::ReadHeaderField(m_session.document().FDestHeader(), Lang::LanguageField))
            .trimmed();
    return SpellingLanguage::dictionaryFor(*field, m_backend.availableLanguages());
}

// Once per file and language; Enchant that did not load was reported already.
void SessionSpelling::sayNoDictionary(const QString& language)
{
    const QString noticeKey = settingsKey() + u'\n' + language;
    if (!m_backend.loadError().isEmpty() || m_noticed.contains(noticeKey))
        return;
    m_noticed.insert(noticeKey);
    emit notice(tr("No spelling dictionary for %1.").arg(language));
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
