/*
 * Finds where the glossary is stored, reads the terms of the current language pair and hands them
 * to the session as a terminology check. Signals from the memory and the session lead to reload(),
 * which works out pair and location afresh and passes the result to useTerms(). That replaces the
 * shared index, installs the check and announces the change. The index is never altered in place,
 * so a check made earlier can go on reading the one it was built with.
 */
#include "SessionGlossary.h"

#include "TerminologyCheck.h"
#include "TranslationSession.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString OwnFileName = QStringLiteral("glossary.sqlite");

} // namespace

// Starting with an empty index keeps m_terms from being null, so terms() can be called before the
// first reload.
SessionGlossary::SessionGlossary(TranslationSession& session, QObject* parent)
    : QObject(parent), m_session(session),
      m_terms(std::make_shared<const TermIndex>(std::vector<GlossaryTerm>()))
{
    const SessionMemory& memory = session.memory();
    connect(&memory, &SessionMemory::opened, this, &SessionGlossary::reload);
    connect(&memory, &SessionMemory::turnedOff, this, &SessionGlossary::reload);
    connect(&session, &TranslationSession::memoryLanguagesChanged, this, &SessionGlossary::reload);
    connect(&session, &TranslationSession::fileNamesChanged, this, &SessionGlossary::reload);
    connect(&session, &TranslationSession::codePageChanged, this, &SessionGlossary::reload);
}

// As lgbtool finds it: a file of its own once that exists, so that a
// glossary stays where it was started. A team's server holds both, and
// while it is away, the memory's message says so for both.
QString SessionGlossary::location() const
{
    const SessionMemory& memory = m_session.memory();
    if (TranslationMemory::isServer(memory.path()))
        return memory.isOn() ? memory.path() : QString();
    if (memory.path().isEmpty())
        return {};
    const QString own = QFileInfo(memory.path()).absoluteDir().filePath(OwnFileName);
    // With the memory on, its file serves until a separate glossary file exists. With it off, the
    // separate file is named even if it does not exist yet.
    return memory.isOn() && !QFileInfo::exists(own) ? memory.path() : own;
}

QString SessionGlossary::path() const
{
    QString found = location();
    // location() reports an unreachable glossary as an empty string; callers that need a place get
    // an exception instead.
    if (found.isEmpty())
        throw GlossaryError("the memory is turned off, and the glossary is in it");
    return found;
}

std::optional<LanguagePair> SessionGlossary::languages() const
{
    const auto languages = m_session.memoryLanguages();
    if (!languages)
        return std::nullopt;
    return LanguagePair{languages->source, languages->target};
}

void SessionGlossary::addTerm(const GlossaryTerm& term)
{
    const auto pair = languages();
    if (!pair)
        throw GlossaryError("the languages of the files are unknown");
    {
        // The inner block closes the transaction and the glossary before reload() opens it again.
        // If anything here throws, reload() is skipped and the index stays as it was.
        Glossary glossary(path());
        Glossary::Transaction adding(glossary);
        adding.add(*pair, term);
        adding.commit();
    }
    reload();
}

void SessionGlossary::reload()
{
    const auto pair = languages();
    const QString file = location();
    // The list stays empty when the pair or place is unknown or reading fails, and is still passed
    // on, so that terms of a former pair or file do not linger.
    std::vector<GlossaryTerm> terms;
    if (pair && !file.isEmpty()) {
        try {
            terms = Glossary(file).terms(*pair);
        } catch (const GlossaryError& error) {
            emit failed(tr("The glossary cannot be read: %1").arg(QString::fromUtf8(error.what())));
        }
    }
    useTerms(std::move(terms));
}

void SessionGlossary::useTerms(std::vector<GlossaryTerm> terms)
{
    // Going from no terms to no terms changes nothing, so the session is spared a new check and
    // listeners a signal.
    if (terms.empty() && m_terms->isEmpty())
        return;
    m_terms = std::make_shared<const TermIndex>(std::move(terms));
    // Left empty when there are no terms, which hands the session no check to make.
    TranslationSession::RowCheckMaker makeCheck;
    if (!m_terms->isEmpty()) {
        // The maker owns a share of the index and builds a check for the code page it is given.
        makeCheck = [terms = m_terms](const CodePage& codePage) {
            const auto check = std::make_shared<const TerminologyCheck>(codePage, *terms);
            // The check holds on to the index it reads.
            return [check, terms](const TranslationTable& table, int row) {
                return check->checkRow(table, row);
            };
        };
    }
    m_session.setFurtherCheck(CheckId::Terminology, std::move(makeCheck));
    // Sent last, so that a listener finds the new index in terms() and the check already handed
    // over.
    emit changed();
}
