#pragma once

#include <QAbstractTableModel>

#include "platform/vcl/string_grid.h"

namespace kursy {

// TStringGrid as a Qt table. A fixed row 0 is the horizontal header, so it stays in view while
// the rows scroll; without fixed rows row 0 is the first ordinary row. A cell shows at most its
// first DrawnLength characters; the grid keeps the whole text.
class StringGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // Already wider than any screen; measuring and laying out millions of characters is not.
    static constexpr int DrawnLength = 4096;

    explicit StringGridModel(TStringGrid& grid, QObject* parent = nullptr);
    ~StringGridModel() override;

    // Grid rows shown in the header: 1 when row 0 is fixed, else 0.
    int HeaderRows() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  signals:
    void ShapeChanged();
    void ColWidthChanged(int col);

  private:
    TStringGrid& grid_;
    int headerRows_;  // as last announced to the views
};

}  // namespace kursy
