/*
 * Shows the session's table to Qt's views and passes edits of the translation column back to the
 * session. It keeps no copy of the cells: data() reads the table, row states and findings each
 * time a view asks, and decodes the bytes with the session's code page. Views therefore learn of a
 * change only through the signals sent here. A change of the table's shape has to run inside
 * changeTable(); smaller ones are announced afterwards by columnReplaced(), rowChanged() or
 * findingsChanged().
 */
#include "TranslationModel.h"

#include "TableSections.h"
#include "TranslationSession.h"

#include <QApplication>
#include <QBrush>
#include <QGuiApplication>
#include <QPalette>
#include <QScopeGuard>
#include <QStyle>

namespace {

// A tint of the palette's base towards another colour, so that the marks
// read in light and dark themes alike.
QColor tint(const QColor& other, double share)
{
    const QColor base = QGuiApplication::palette().color(QPalette::Base);
    // `share` runs from 0 (the base) to 1 (the other colour), which keeps each channel within 0 to
    // 255. Amber (230, 140, 0) at 0.3 over a white base gives (247, 220, 178), as fractions are
    // cut off.
    const auto mix = [share](int from, int to) { return int(from + (to - from) * share); };
    return QColor(mix(base.red(), other.red()), mix(base.green(), other.green()),
                  mix(base.blue(), other.blue()));
}

} // namespace

TranslationModel::TranslationModel(TranslationSession& session, QObject* parent)
    : QAbstractTableModel(parent), m_session(session)
{}

int TranslationModel::rowCount(const QModelIndex& parent) const
{
    // A cell has no children, so a valid parent has no rows; Qt expects this of a table model.
    return parent.isValid() ? 0 : m_session.table().rowCount();
}

int TranslationModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : TranslationTable::ColumnCount;
}

QVariant TranslationModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return shownText(index.column(), index.row());
    // The editor gets the whole text, not the shortened one that is displayed: what it holds is
    // written back by setData(), and a cut text would lose its end.
    case Qt::EditRole:
        return cellText(index.column(), index.row());
    case Qt::BackgroundRole:
        return index.column() == TranslationTable::TranslationColumn
                   ? rowStateBackground(index.row())
                   : QVariant();
    case Qt::DecorationRole:
        return index.column() == TranslationTable::TranslationColumn &&
                       m_session.findings().hasFindings(index.row())
                   ? QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning)
                   : QVariant();
    case Qt::ToolTipRole:
        return index.column() == TranslationTable::TranslationColumn ? findingsText(index.row())
                                                                     : QVariant();
    // Answered for every column, as the section belongs to the row.
    case SectionNameRole:
        return sectionNameOf(index.row());
    default:
        return {};
    }
}

QVariant TranslationModel::rowStateBackground(int row) const
{
    switch (m_session.rowStates().state(row)) {
    case RowState::Untranslated:
        return QBrush(tint(QGuiApplication::palette().color(QPalette::Highlight), 0.25));
    case RowState::SameAsSource:
        return QBrush(tint(QGuiApplication::palette().color(QPalette::LinkVisited), 0.2));
    case RowState::SourceChanged:
        // Amber: a translation to look at again, not one missing.
        return QBrush(tint(QColor(230, 140, 0), 0.3));
    case RowState::FromMemory:
        // Green: a translation offered, to be looked at before it counts.
        return QBrush(tint(QColor(40, 170, 80), 0.3));
    default:
        // An invalid QVariant leaves the cell with the view's own background.
        return {};
    }
}

QVariant TranslationModel::findingsText(int row) const
{
    const QStringList lines = m_session.findings().messages(row);
    // No findings give an invalid QVariant rather than an empty text, so the view has no tooltip
    // to show.
    return lines.isEmpty() ? QVariant() : QVariant(lines.join(u'\n'));
}

QString TranslationModel::sectionNameOf(int row) const
{
    const TableSection section = TableSections::of(m_session.table(), row);
    if (section.index == TableSections::None)
        return {};
    return m_session.codePage().decode(section.name);
}

bool TranslationModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole ||
        index.column() != TranslationTable::TranslationColumn)
        return false;
    // The session decides whether the text is taken, and its answer goes back to the view. No
    // dataChanged is sent from here; rowChanged() is what announces an edited cell.
    return m_session.setTranslation(index.row(), value.toString());
}

Qt::ItemFlags TranslationModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == TranslationTable::TranslationColumn)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    // The other columns cannot be selected, so a selection holds translation cells only.
    return Qt::ItemIsEnabled;
}

QString TranslationModel::cellText(int column, int row) const
{
    return m_session.codePage().decode(m_session.table().cell(column, row));
}

QString TranslationModel::shownText(int column, int row) const
{
    // No code page spends more than four bytes on a character, so the bytes
    // kept hold at least ShownLength whole characters.
    const std::string_view bytes = m_session.table().cell(column, row).substr(0, ShownLength * 4);
    // If the cut splits a character, the broken one comes after the first ShownLength characters,
    // and left() drops it.
    return m_session.codePage().decode(bytes).left(ShownLength);
}

void TranslationModel::changeTable(const std::function<void()>& change)
{
    beginResetModel();
    // The guard ends the reset even when `change` throws; otherwise the views would be left
    // waiting in the middle of a reset. The reset has to begin before the table changes, as it
    // makes the views drop the indexes they hold.
    const auto endReset = qScopeGuard([this] { endResetModel(); });
    change();
}

void TranslationModel::columnReplaced(int column)
{
    // Without a list of roles, views take every role of the column as changed: text, background,
    // icon and tooltip.
    emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void TranslationModel::findingsChanged()
{
    // Without rows the last index would be for row -1, which is not valid.
    if (rowCount() == 0)
        return;
    const int column = TranslationTable::TranslationColumn;
    // Only the icon and the tooltip depend on the findings, so views are not told to ask for the
    // texts again.
    emit dataChanged(index(0, column), index(rowCount() - 1, column),
                     {Qt::DecorationRole, Qt::ToolTipRole});
}

void TranslationModel::rowChanged(int row)
{
    const QModelIndex cell = index(row, TranslationTable::TranslationColumn);
    emit dataChanged(cell, cell); // the text and the row state's mark
}
