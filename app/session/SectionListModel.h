// The sections of the table in file order, each with its progress
// ("12 / 50"), for the forms panel. A model, so that twenty thousand
// sections scroll as smoothly as the grid.
#pragma once

#include <QAbstractListModel>

class TranslationSession;

class SectionListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit SectionListModel(const TranslationSession& session, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The table row a section starts at.
    int firstRow(int section) const;

private:
    const TranslationSession& m_session;
};
