#pragma once

#include <QColor>
#include <QImage>

// A picture of one point filled with the colour.
QImage imageWithColor(const QColor &color);
