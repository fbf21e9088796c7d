/*
 * Exposes a TStringGrid to Qt item views as a flat table, shifting rows by one when grid row 0 is
 * fixed and serves as the horizontal header. The constructor sets the grid's change callbacks and
 * the destructor clears them; each callback becomes a Qt model signal. Cell texts are read from
 * the grid on every request and cut to DrawnLength before conversion.
 */
#include "platform/ui/string_grid_model.h"

#include <QApplication>
#include <QPalette>

#include "platform/ui/qt_text.h"

namespace kursy {
namespace {

QString Drawn(const AnsiString& text) {
    return ToQString(std::string_view(text).substr(0, StringGridModel::DrawnLength));
}

}  // namespace

StringGridModel::StringGridModel(TStringGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), headerRows_(HeaderRows()) {
    // Grid rows above headerRows_ go to the header and the others shift down, so with a fixed row
    // 0, grid row 3 becomes model row 2.
    grid_.OnCellChanged = [this](int col, int row) {
        if (row < headerRows_) {
            emit headerDataChanged(Qt::Horizontal, col, col);
        } else {
            const QModelIndex cell = index(row - headerRows_, col);
            emit dataChanged(cell, cell, {Qt::DisplayRole});
        }
    };
    grid_.OnShapeChanged = [this] {
        // The grid has already changed: a reset is the only honest announcement.
        beginResetModel();
        // The header count is recomputed between begin and end, so views never pair the new rows
        // with the old header count.
        headerRows_ = HeaderRows();
        endResetModel();
        emit ShapeChanged();
    };
    grid_.OnColWidthChanged = [this](int col) { emit ColWidthChanged(col); };
}

// Clears the callbacks so the grid does not call into a destroyed model.
StringGridModel::~StringGridModel() {
    grid_.OnCellChanged = nullptr;
    grid_.OnShapeChanged = nullptr;
    grid_.OnColWidthChanged = nullptr;
}

int StringGridModel::HeaderRows() const {
    return grid_.FixedRows() > 0 ? 1 : 0;
}

int StringGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.RowCount() - headerRows_;
}

int StringGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.ColCount();
}

QVariant StringGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row() + headerRows_;
    if (role == Qt::DisplayRole) return Drawn(grid_.Cell(index.column(), row));
    // Fixed rows below the header cannot stay in view, but keep the fixed-cell colour.
    if (role == Qt::BackgroundRole && row < grid_.FixedRows())
        return QApplication::palette().button();
    return {};
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The hidden row headers still name their rows to a screen reader.
    if (orientation == Qt::Vertical)
        return role == Qt::AccessibleTextRole ? QVariant(QString::number(section + 1)) : QVariant();
    if (role != Qt::DisplayRole || headerRows_ == 0 || section >= grid_.ColCount()) return {};
    return Drawn(grid_.Cell(section, 0));
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace kursy
