#include "MemoryCommands.h"

#include "CommandRunner.h"
#include "MemoryLanguageDialog.h"
#include "ServerLocation.h"
#include "TranslationSession.h"
#include "UserDialogs.h"

#include <QInputDialog>
#include <QSettings>

namespace {

// The languages last typed, proposed for the next files whose headers do
// not name theirs.
constexpr const char* LastLanguagesSetting = "memory/lastLanguages";

} // namespace

MemoryCommands::MemoryCommands(TranslationSession& session, CommandRunner& commands,
                               QWidget* window)
    : QObject(window), m_session(session), m_commands(commands), m_window(window)
{
    SessionMemory& memory = m_session.memory();
    // Also when a server answers later, or again after it went away.
    connect(&memory, &SessionMemory::opened, this, [this] {
        emit statusMessage(tr("Translation memory: %1")
                               .arg(TranslationMemory::shownLocation(m_session.memory().path())));
    });
    // Queued: a memory that fails as the window starts says so once the window is up.
    connect(
        &memory, &SessionMemory::turnedOff, this,
        [this](const QString& message) { m_commands.dialogs().showError(message); },
        Qt::QueuedConnection);
    connect(
        &memory, &SessionMemory::notice, this,
        [this](const QString& text) { m_commands.dialogs().showError(text); },
        Qt::QueuedConnection);
}

void MemoryCommands::openChosenMemory()
{
    const QString chosen = QSettings().value(QLatin1String(FileSetting)).toString();
    m_session.memory().open(chosen.isEmpty() ? TranslationMemory::defaultPath() : chosen);
}

void MemoryCommands::chooseMemoryFile()
{
    const auto name = m_commands.dialogs().saveFileName(
        {tr("Memory File"),
         {tr("Translation Memory(*.sqlite)"), tr("All Files(*.*)")},
         m_session.memory().path()});
    if (!name)
        return;
    QSettings().setValue(QLatin1String(FileSetting), *name);
    m_session.memory().open(*name);
}

void MemoryCommands::chooseMemoryServer()
{
    QInputDialog dialog(m_window);
    dialog.setObjectName(QStringLiteral("MemoryServerDialog"));
    dialog.setWindowTitle(tr("Memory Server"));
    dialog.setLabelText(tr("PostgreSQL connection string, such as\n"
                           "postgresql://anna@db.example.org/team?sslmode=require\n"
                           "The password comes from ~/.pgpass, PGPASSWORD or a service file."));
    const QString current = m_session.memory().path();
    if (TranslationMemory::isServer(current))
        dialog.setTextValue(current);
    if (m_commands.dialogs().showModal(dialog) != QDialog::Accepted)
        return;
    const QString location = dialog.textValue().trimmed();
    if (!TranslationMemory::isServer(location)) {
        m_commands.dialogs().showError(tr("This is no PostgreSQL connection string: %1")
                                           .arg(TranslationMemory::shownLocation(location)));
        return;
    }
    // The settings are a plain file: a password there would be anyone's.
    if (ServerLocation::holdsPassword(location)) {
        m_commands.dialogs().showError(
            tr("The connection string holds a password, which is not kept in the settings. "
               "Give it in ~/.pgpass, PGPASSWORD or a service file instead."));
        return;
    }
    QSettings().setValue(QLatin1String(FileSetting), location);
    m_session.memory().open(location);
}

void MemoryCommands::chooseLanguages()
{
    if (const auto languages = askLanguages())
        emit statusMessage(
            tr("Memory languages: %1 to %2.").arg(languages->source, languages->target));
}

// Asks only when the session knows no languages, whereas chooseLanguages() shows the dialog every
// time.
std::optional<DocumentUnits::Languages> MemoryCommands::languagesOrAsk()
{
    if (const auto known = m_session.memoryLanguages())
        return known;
    return askLanguages();
}

// Proposes the session's languages if it has them. Otherwise it starts from the pair last typed
// and lets the original's header override the source: with English to German typed last and a
// header naming French, the dialog opens with French to German.
std::optional<DocumentUnits::Languages> MemoryCommands::askLanguages()
{
    QSettings settings;
    const QStringList last = settings.value(QLatin1String(LastLanguagesSetting)).toStringList();
    DocumentUnits::Languages proposed;
    if (const auto known = m_session.memoryLanguages()) {
        proposed = *known;
    } else {
        // A setting that is missing or does not hold exactly two entries is ignored, which also
        // guards the two index accesses.
        if (last.size() == 2)
            proposed = {last[0], last[1]};
        // What the original's header names is surely its language.
        if (const auto source = DocumentUnits::headerLanguage(m_session.document().FOrigHeader(),
                                                              m_session.codePage()))
            proposed.source = *source;
    }
    MemoryLanguageDialog dialog(proposed, m_window);
    if (m_commands.dialogs().showModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    const DocumentUnits::Languages chosen = dialog.languages();
    // Written as source, then target, the order in which the pair is read back above.
    settings.setValue(QLatin1String(LastLanguagesSetting),
                      QStringList{chosen.source, chosen.target});
    m_session.setMemoryLanguages(chosen);
    return chosen;
}
