// The commands of the glossary: Edit > Add Term..., and Tools > Import
// Glossary... (TBX, CSV, TSV) and Export Glossary... (TBX). The terms are of
// the memory languages' pair, which is asked for when the headers do not
// name it.
#pragma once

#include "Glossary.h"

#include <QObject>
#include <optional>

class CommandRunner;
class MemoryCommands;
class QWidget;
class SessionGlossary;

class TermCommands : public QObject
{
    Q_OBJECT

public:
    // `memory` knows the languages; the commands belong to `window`.
    TermCommands(SessionGlossary& glossary, CommandRunner& commands, MemoryCommands& memory,
                 QWidget* window);

    // Asks for a new term, starting with the words selected in the source
    // and in the translation.
    void addTerm(const QString& source, const QString& translation);
    void importGlossary();
    void exportGlossary();

signals:
    // A note for the status bar.
    void statusMessage(const QString& text);

private:
    std::optional<LanguagePair> languagesOrAsk();
    void showError(const std::exception& error);

    SessionGlossary& m_glossary;
    CommandRunner& m_commands;
    MemoryCommands& m_memory;
    QWidget* m_window;
};
