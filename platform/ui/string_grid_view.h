#pragma once

#include <functional>

#include <QAction>
#include <QMenu>
#include <QTableView>

#include "platform/ui/cell_block.h"
#include "platform/ui/string_grid_model.h"
#include "platform/vcl/services.h"
#include "platform/vcl/string_grid.h"

namespace kursy {

// The rates grid on screen: read-only cells, block selection, lines between all cells, sizes
// set only by the program. Column widths exclude the grid line after each column, as the
// model stores them; zero or less hides the column. Texts are cut at the cell's edge, and it
// scrolls by whole rows and columns: the first row under the header and the first column are
// always whole. Its cells copy to the clipboard (the copy key, a context menu) as tab-separated
// text and as an HTML table, the whole table under its caption.
class StringGridView : public QTableView {
    Q_OBJECT
  public:
    explicit StringGridView(TStringGrid& grid, QWidget* parent = nullptr);

    static constexpr int GridLineWidth = 1;
    // The width of a scroll bar on a screen of 96 pixels per inch.
    static constexpr int ScrollBarExtent = 17;

    // Height of every row without its grid line.
    void SetDefaultRowHeight(int height);
    int DefaultRowHeight() const { return defaultRowHeight_; }

    // The inner width: inside the border, without a shown vertical scroll bar. A grid still
    // hidden is laid out first, so the first column layout before showing sees true sizes.
    int ClientWidth();

    void doItemsLayout() override;

    // The selected block, or the current cell when none is selected; nothing when neither.
    void CopySelection();
    // The caption, then the header row and every rate row.
    void CopyTable();
    // What the whole table is, asked at each copy of it; none until set.
    void SetTableCaption(std::function<QString()> caption) { caption_ = std::move(caption); }
    // Shows the plain message box of a copy past the clipboard's limit. Until set, that box is
    // captioned with the window's title.
    void SetServices(IServices& services) { services_ = &services; }
    QMenu* ContextMenu() const { return menu_; }
    // The menu's "Копировать таблицу", which a program's own items may follow.
    QAction* CopyTableAction() const { return copyTableAction_; }

  protected:
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    QAction* AddAction(const QString& text, const QList<QKeySequence>& shortcuts);
    void AlignToWholeSections();
    void ApplyShape();
    void ApplyColWidth(int col);
    void Copy(const CellBlock& block);

    TStringGrid& grid_;
    StringGridModel model_;
    QStyle* scrollBarStyle_;  // child of the view
    QMenu* menu_;             // child of the view
    QAction* copyTableAction_ = nullptr;
    std::function<QString()> caption_;
    IServices* services_ = nullptr;
    int defaultRowHeight_ = 16;
};

}  // namespace kursy
