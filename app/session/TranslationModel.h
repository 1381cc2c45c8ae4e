// The translation table as a Qt model for the grid. Cells stay bytes in the
// table; only the cells on screen are decoded. Typed text goes to the session,
// the table's only writer.
#pragma once

#include <QAbstractTableModel>
#include <functional>

class TranslationSession;

class TranslationModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role
    {
        // The name of the section a row belongs to, on any row.
        SectionNameRole = Qt::UserRole,
    };

    // The display role gives at most this many characters of a cell: more
    // than the widest cell can show, and little enough that a long text costs
    // no more than a short one each time its cell is painted.
    static constexpr qsizetype ShownLength = 2048;

    TranslationModel(TranslationSession& session, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Stores typed text into the translation column as one line. Refuses
    // (false) a text that the code page cannot hold.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QString cellText(int column, int row) const;
    // The start of a cell's text, as much as any cell can show.
    QString shownText(int column, int row) const;

    // For the session: a change that may touch every row (a file load), run
    // as one reset, also when the change throws.
    void changeTable(const std::function<void()>& change);
    // For the session: the texts of one column, or one row's translation, changed.
    void columnReplaced(int column);
    void rowChanged(int row);
    // For the session: findings came or went that no edit made (a check
    // that runs apart); their marks follow.
    void findingsChanged();

private:
    QVariant rowStateBackground(int row) const;
    QVariant findingsText(int row) const;
    QString sectionNameOf(int row) const;

    TranslationSession& m_session;
};
