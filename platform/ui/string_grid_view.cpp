/*
 * Shows a TStringGrid through StringGridModel in a read-only QTableView whose section sizes come
 * only from the grid. The constructor configures the view, styles the header as the fixed row,
 * gives both scroll bars a fixed thickness and builds the context menu, whose actions also carry
 * the copy and select-all shortcuts. Model signals for shape and column-width changes reapply the
 * sizes. After every layout, geometry update or scroll, the offsets are snapped to the start of
 * the section the scroll bar points at. Copies go through CellsOf and CopyToClipboard, using the
 * services that were set or a temporary QtServices.
 */
#include "platform/ui/string_grid_view.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyleOptionViewItem>

#include "platform/ui/cell_block.h"
#include "platform/ui/clipboard_copy.h"
#include "platform/ui/qt_services.h"

namespace kursy {
namespace {

// Sizes are set only by code: the user cannot resize, move or click sections, zero-width sections
// are allowed, and the last column does not stretch to the viewport.
void FixSections(QHeaderView* header) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setMinimumSectionSize(0);
    header->setStretchLastSection(false);
}

// Fixes the scroll bar thickness at ScrollBarExtent and leaves every other metric to the base
// style.
class ScrollBarStyle : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_ScrollBarExtent) return StringGridView::ScrollBarExtent;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

StringGridView::StringGridView(TStringGrid& grid, QWidget* parent)
    : QTableView(parent),
      grid_(grid),
      model_(grid),
      scrollBarStyle_(new ScrollBarStyle),
      menu_(new QMenu(this)) {
    // Parenting the style to the view deletes it with the view, because setStyle does not take
    // ownership.
    scrollBarStyle_->setParent(this);
    verticalScrollBar()->setStyle(scrollBarStyle_);
    horizontalScrollBar()->setStyle(scrollBarStyle_);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setCornerButtonEnabled(false);
    setFocusPolicy(Qt::StrongFocus);

    FixSections(horizontalHeader());
    FixSections(verticalHeader());
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The fixed row drawn flat in the fixed-cell colour, with the same lines as the cells.
    QStyleOptionViewItem option;
    option.initFrom(this);
    const QColor line = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: palette(button);"
                       " border: none; border-right: %1px solid %2;"
                       " border-bottom: %1px solid %2; padding: 0px 2px; }")
            .arg(GridLineWidth)
            .arg(line.name()));

    // The model is set before ApplyShape, whose column calls need the model's columns to exist.
    setModel(&model_);
    connect(&model_, &StringGridModel::ShapeChanged, this, &StringGridView::ApplyShape);
    connect(&model_, &StringGridModel::ColWidthChanged, this, &StringGridView::ApplyColWidth);
    // For example, the default height 16 gives rows and a header 17 pixels high, the extra pixel
    // being the grid line.
    SetDefaultRowHeight(defaultRowHeight_);
    ApplyShape();

    setAccessibleName(QStringLiteral("Курсы валют"));
    connect(AddAction(QStringLiteral("Копировать"), QKeySequence::keyBindings(QKeySequence::Copy)),
            &QAction::triggered, this, &StringGridView::CopySelection);
    copyTableAction_ = AddAction(QStringLiteral("Копировать таблицу"), {});
    connect(copyTableAction_, &QAction::triggered, this, &StringGridView::CopyTable);
    menu_->addSeparator();
    connect(AddAction(QStringLiteral("Выделить всё"),
                      QKeySequence::keyBindings(QKeySequence::SelectAll)),
            &QAction::triggered, this, &StringGridView::selectAll);
}

QAction* StringGridView::AddAction(const QString& text, const QList<QKeySequence>& shortcuts) {
    auto* action = new QAction(text, this);
    action->setShortcuts(shortcuts);
    // The shortcut fires only while focus is in the view or its children, so the copy key does not
    // act for other widgets.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    menu_->addAction(action);
    return action;
}

void StringGridView::CopySelection() {
    // The bounds start inverted, so any selection range narrows them to its bounding box. With no
    // range, bottom stays -1.
    int top = model_.rowCount();
    int bottom = -1;
    int left = model_.columnCount();
    int right = -1;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        top = std::min(top, range.top());
        bottom = std::max(bottom, range.bottom());
        left = std::min(left, range.left());
        right = std::max(right, range.right());
    }
    if (bottom < 0) {
        const QModelIndex current = currentIndex();
        if (!current.isValid()) return;
        top = bottom = current.row();
        left = right = current.column();
    }
    // Model rows skip the header row: with a header, model rows 0 to 2 are grid rows 1 to 3.
    const int shift = model_.HeaderRows();
    Copy(CellsOf(grid_, top + shift, bottom + shift, left, right));
}

void StringGridView::CopyTable() {
    // Grid row 0 is included whether or not it is shown as the header.
    CellBlock block = CellsOf(grid_, 0, grid_.RowCount() - 1, 0, grid_.ColCount() - 1);
    if (caption_) block.caption = caption_();
    Copy(block);
}

void StringGridView::Copy(const CellBlock& block) {
    if (services_ != nullptr) {
        CopyToClipboard(block, *services_);
        return;
    }
    // Without set services, a temporary box service is captioned with the window's title,
    // converted from Qt's UTF-8 back to the core's encoding.
    QtServices boxes;
    boxes.SetTitle(Utf8ToAnsi(window()->windowTitle().toStdString()));
    CopyToClipboard(block, boxes);
}

// From the menu key the menu opens at the current cell, not at the pointer.
void StringGridView::contextMenuEvent(QContextMenuEvent* event) {
    QPoint at = event->globalPos();
    const QModelIndex current = currentIndex();
    if (event->reason() == QContextMenuEvent::Keyboard && current.isValid())
        at = viewport()->mapToGlobal(visualRect(current).center());
    menu_->popup(at);
    event->accept();
}

void StringGridView::SetDefaultRowHeight(int height) {
    defaultRowHeight_ = height;
    verticalHeader()->setDefaultSectionSize(height + GridLineWidth);
    horizontalHeader()->setFixedHeight(height + GridLineWidth);
}

int StringGridView::ClientWidth() {
    // A widget that was never shown still has its resize event pending, so its viewport has no
    // real size. Sending that event here and clearing the flag lets the layout below place the
    // scroll bars as showing the widget would.
    if (testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent resize(size(), QSize(-1, -1));
        QApplication::sendEvent(this, &resize);
        setAttribute(Qt::WA_PendingResizeEvent, false);
    }
    executeDelayedItemsLayout();
    updateGeometries();
    return viewport()->width();
}

// At the end of its range Qt aligns the last row with the bottom edge (and the last column with
// the right edge), leaving part of a row under the header. Every place where Qt sets the offsets
// is followed here by offsets at the start of the first row and column in view.
void StringGridView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    AlignToWholeSections();
}

void StringGridView::doItemsLayout() {
    QTableView::doItemsLayout();
    AlignToWholeSections();
}

void StringGridView::updateGeometries() {
    QTableView::updateGeometries();
    AlignToWholeSections();
}

void StringGridView::AlignToWholeSections() {
    bool moved = false;
    for (auto [header, bar] : {std::pair{verticalHeader(), verticalScrollBar()},
                               std::pair{horizontalHeader(), horizontalScrollBar()}}) {
        const int offset = header->offset();
        // In ScrollPerItem mode the bar's value is a section index, so the offset becomes that
        // section's start. A repaint follows only when an offset actually moved.
        header->setOffsetToSectionPosition(bar->value());
        moved = moved || header->offset() != offset;
    }
    if (moved) viewport()->update();
}

void StringGridView::ApplyShape() {
    horizontalHeader()->setVisible(model_.HeaderRows() > 0);
    for (int col = 0; col < grid_.ColCount(); ++col) ApplyColWidth(col);
}

void StringGridView::ApplyColWidth(int col) {
    const int width = grid_.ColWidth(col);
    // Zero or less hides the column; a later positive width shows it again before setting its
    // width.
    if (width <= 0) {
        setColumnHidden(col, true);
        return;
    }
    setColumnHidden(col, false);
    // The line after the column is added, so a grid width of 64 gives a 65-pixel section.
    setColumnWidth(col, width + GridLineWidth);
}

}  // namespace kursy
