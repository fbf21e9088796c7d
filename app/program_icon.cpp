/*
 * Builds a multi-size icon by rendering the bundled SVG onto transparent square pixmaps at eight
 * sizes. If the SVG does not load, an empty icon is returned.
 */
#include "app/program_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace kursy {

QIcon ProgramIcon() {
    QSvgRenderer drawing(QStringLiteral(":/icons/ru.kursy.Kursy.svg"));
    QIcon icon;
    if (!drawing.isValid()) return icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        drawing.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace kursy
