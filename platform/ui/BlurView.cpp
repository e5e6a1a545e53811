#include "BlurView.h"

#include <QPainter>
#include <QPointer>

#include <cmath>

namespace {
// One pass of a running-sum box blur along rows (horizontal) or columns.
void boxPass(QImage &image, int radius, bool horizontal)
{
    const int width = image.width();
    const int height = image.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const int window = 2 * radius + 1;
    QList<QRgb> source(length);
    for (int line = 0; line < lines; ++line) {
        auto pixel = [&](int i) -> QRgb & {
            return horizontal ? reinterpret_cast<QRgb *>(image.scanLine(line))[i]
                              : reinterpret_cast<QRgb *>(image.scanLine(i))[line];
        };
        for (int i = 0; i < length; ++i)
            source[i] = pixel(i);
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](QRgb c, int sign) {
            sum[0] += sign * qAlpha(c);
            sum[1] += sign * qRed(c);
            sum[2] += sign * qGreen(c);
            sum[3] += sign * qBlue(c);
        };
        // Edges repeat the outermost pixel.
        auto at = [&](int i) { return source[std::clamp(i, 0, length - 1)]; };
        for (int i = -radius; i <= radius; ++i)
            add(at(i), 1);
        for (int i = 0; i < length; ++i) {
            pixel(i) = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            add(at(i - radius), -1);
            add(at(i + radius + 1), 1);
        }
    }
}
} // namespace

BlurView::BlurView(QWidget *parent)
    : View(parent)
{
}

void BlurView::setTintColor(const QColor &color)
{
    m_tintColor = color;
    update();
}

void BlurView::updateAsynchronously(std::function<void()> completion)
{
    const QImage snapshot = snapshotBehind();
    const int radius = int(std::lround(m_blurRadius));
    ++m_pending;
    QPointer<BlurView> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, snapshot, radius, completion] {
            if (!self)
                return;
            --self->m_pending;
            self->m_blurred = blurred(snapshot, radius);
            self->update();
            if (completion)
                completion();
        },
        Qt::QueuedConnection);
}

QImage BlurView::snapshotBehind() const
{
    QWidget *top = window();
    if (top == this || size().isEmpty())
        return {};
    QList<QWidget *> path;
    for (QWidget *w = const_cast<BlurView *>(this); w != top; w = w->parentWidget())
        path.prepend(w);

    const QRect area(mapTo(top, QPoint(0, 0)), size());
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    auto renderPart = [&](QWidget *widget, QWidget::RenderFlags flags) {
        const QRect frame(widget == top ? QPoint(0, 0) : widget->mapTo(top, QPoint(0, 0)), widget->size());
        const QRect overlap = frame & area;
        if (overlap.isEmpty())
            return;
        widget->render(&painter, overlap.topLeft() - area.topLeft(),
                       QRegion(overlap.translated(-frame.topLeft())), flags);
    };
    // Each ancestor from the window down, then what lies beneath the way to this view.
    QWidget *ancestor = top;
    for (QWidget *onPath : std::as_const(path)) {
        // Only the window fills its background; a view that fills none stays clear.
        renderPart(ancestor, ancestor == top ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
        for (QObject *child : ancestor->children()) {
            if (child == onPath)
                break;
            auto *sibling = qobject_cast<QWidget *>(child);
            if (sibling && !sibling->isHidden() && !sibling->isWindow())
                renderPart(sibling, QWidget::DrawChildren);
        }
        ancestor = onPath;
    }
    return image;
}

QImage BlurView::blurred(const QImage &image, int radius)
{
    if (image.isNull() || radius <= 0)
        return image;
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes come close to a Gaussian blur.
    const int pass = std::max(1, radius / 3);
    for (int i = 0; i < 3; ++i) {
        boxPass(result, pass, true);
        boxPass(result, pass, false);
    }
    return result;
}

void BlurView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    layer()->paintBackground(painter);
    if (!m_blurred.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), m_blurred);
    }
    if (m_tintColor.isValid()) {
        QColor tint = m_tintColor;
        tint.setAlphaF(tint.alphaF() * TintStrength);
        painter.fillRect(rect(), tint);
    }
    layer()->paintBorder(painter);
}
