/*
 * Presents each section of the session's table as one list line with its name and progress.
 * Nothing is cached: the counts come from the session's row states and the first rows from its
 * table whenever a view asks. The model therefore only has to pass on the session's signals, as a
 * reset when the table is reloaded and as a data change when the statistics move.
 */
#include "SectionListModel.h"

#include "TranslationModel.h"
#include "TranslationSession.h"

#include <QApplication>
#include <QStyle>

SectionListModel::SectionListModel(const TranslationSession& session, QObject* parent)
    : QAbstractListModel(parent), m_session(session)
{
    // A load replaces the sections; an edit only moves the counts.
    connect(session.model(), &QAbstractItemModel::modelAboutToBeReset, this,
            &SectionListModel::beginResetModel);
    connect(session.model(), &QAbstractItemModel::modelReset, this,
            &SectionListModel::endResetModel);
    connect(&session, &TranslationSession::statsChanged, this, [this] {
        // An empty list has no last row, and index(-1) would be invalid. The signal names no
        // section, so the whole list is announced as changed.
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1));
    });
}

int SectionListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_session.rowStates().sectionCount();
}

int SectionListModel::firstRow(int section) const
{
    // at() throws std::out_of_range for a number that is not a section.
    return m_session.table().sectionRows().at(std::size_t(section));
}

QVariant SectionListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const RowStates::Progress progress = m_session.rowStates().sectionProgress(index.row());
    // A section without items is not finished: 0 of 0 would pass the comparison alone. 50 of 50
    // counts as finished, 49 of 50 does not.
    const bool finished = progress.items > 0 && progress.translated == progress.items;
    switch (role) {
    case Qt::DisplayRole:
        // The name is the text of the section column in the section's first row.
        return QStringLiteral("%1    %2 / %3")
            .arg(
                m_session.model()->cellText(TranslationTable::SectionColumn, firstRow(index.row())))
            .arg(progress.translated)
            .arg(progress.items);
    case Qt::DecorationRole:
        return finished ? QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton)
                        : QVariant();
    case Qt::ToolTipRole:
        return finished ? tr("Finished") : QVariant();
    default:
        return {};
    }
}
