// The translation table as a Qt model for the grid. Cells stay bytes in the
// table; only the cells on screen are decoded, and only typed text is encoded.
#pragma once

#include <QAbstractTableModel>
#include <functional>

class CodePage;
class TranslationTable;

class TranslationModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    TranslationModel(TranslationTable& table, const CodePage& codePage, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Stores typed text into the translation column as one line. Refuses
    // (false) a text that the code page cannot hold.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QString cellText(int column, int row) const;

    // Runs a change that may touch every row (a file load) as one reset, also
    // when the change throws.
    void changeTable(const std::function<void()>& change);
    // Tells the views that the texts of one column were replaced.
    void columnReplaced(int column);

signals:
    // A typed text changed the stored bytes of a translation.
    void translationEdited();

private:
    TranslationTable& m_table;
    const CodePage& m_codePage;
};
