// The concordance of the translation memory: the units whose source or
// translation holds the words typed, with the words marked, and a way to take
// one's translation into the window's current row.
#pragma once

#include "TranslationMemory.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTreeView;

class MemorySearchDialog : public QDialog
{
    Q_OBJECT

public:
    enum Column
    {
        SourceColumn,
        TranslationColumn,
        LanguagesColumn,
        OriginColumn,
    };
    // The text of a cell as rich text, with the hits in bold.
    static constexpr int MarkedTextRole = Qt::UserRole + 1;

    // `search` gives the units for the words typed.
    using Search = std::function<std::vector<MemoryUnit>(const QString& words)>;
    MemorySearchDialog(Search search, QWidget* parent);

    // Shows the dialog, or brings it to the front, with the words selected
    // for a new search.
    void showForSearch();

signals:
    // A double click, or Enter, on a result.
    void translationChosen(const QString& translation);

private:
    void searchTyped();
    void showResults(const std::vector<MemoryUnit>& units, const QStringList& terms);

    Search m_search;
    QLineEdit* m_words;
    QTreeView* m_results;
    QStandardItemModel* m_model;
    QLabel* m_found;
};
