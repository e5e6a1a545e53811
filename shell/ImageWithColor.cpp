/*
 * Builds a 1×1 ARGB image of one colour. Source composition copies the colour's alpha as it is,
 * instead of blending it over the transparent fill.
 */
#include "ImageWithColor.h"

#include <QPainter>

QImage imageWithColor(const QColor &color)
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRectF(0, 0, 1, 1), color);
    return image;
}
