#include "string_grid_view.h"

#include <utility>

#include <QApplication>
#include <QHeaderView>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyleOptionViewItem>

namespace kursy {
namespace {

void FixSections(QHeaderView* header) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setMinimumSectionSize(0);
    header->setStretchLastSection(false);
}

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
    : QTableView(parent), grid_(grid), model_(grid), scrollBarStyle_(new ScrollBarStyle) {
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

    setModel(&model_);
    connect(&model_, &StringGridModel::ShapeChanged, this, &StringGridView::ApplyShape);
    connect(&model_, &StringGridModel::ColWidthChanged, this, &StringGridView::ApplyColWidth);
    SetDefaultRowHeight(defaultRowHeight_);
    ApplyShape();
}

void StringGridView::SetDefaultRowHeight(int height) {
    defaultRowHeight_ = height;
    verticalHeader()->setDefaultSectionSize(height + GridLineWidth);
    horizontalHeader()->setFixedHeight(height + GridLineWidth);
}

int StringGridView::ClientWidth() {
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
    if (width <= 0) {
        setColumnHidden(col, true);
        return;
    }
    setColumnHidden(col, false);
    setColumnWidth(col, width + GridLineWidth);
}

}  // namespace kursy
