#include "BlurView.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// A channel's sum over a window of pixels divided by the window's width, looked up: a
// division per channel and pixel would cost more than the rest of a pass.
std::vector<uchar> meansOf(int window)
{
    std::vector<uchar> mean(size_t(255 * window + 1));
    for (size_t sum = 0; sum < mean.size(); ++sum)
        mean[sum] = uchar(sum / size_t(window));
    return mean;
}

// One pass of a running-sum box blur along each row. Edges repeat the outermost pixel.
void horizontalPass(QImage &image, int radius)
{
    const int width = image.width();
    const int window = 2 * radius + 1;
    const std::vector<uchar> mean = meansOf(window);
    // A row padded by radius pixels on the left and radius + 1 on the right.
    std::vector<QRgb> source(size_t(width) + 2 * size_t(radius) + 1);
    QRgb *const padded = source.data() + radius;
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::copy(row, row + width, padded);
        std::fill(source.begin(), source.begin() + radius, padded[0]);
        std::fill(source.begin() + radius + width, source.end(), padded[width - 1]);
        int sum[4] = {0, 0, 0, 0};
        for (int i = -radius; i <= radius; ++i) {
            const QRgb c = padded[i];
            sum[0] += qAlpha(c);
            sum[1] += qRed(c);
            sum[2] += qGreen(c);
            sum[3] += qBlue(c);
        }
        for (int x = 0; x < width; ++x) {
            row[x] = qRgba(mean[size_t(sum[1])], mean[size_t(sum[2])], mean[size_t(sum[3])], mean[size_t(sum[0])]);
            const QRgb out = padded[x - radius];
            const QRgb in = padded[x + radius + 1];
            sum[0] += qAlpha(in) - qAlpha(out);
            sum[1] += qRed(in) - qRed(out);
            sum[2] += qGreen(in) - qGreen(out);
            sum[3] += qBlue(in) - qBlue(out);
        }
    }
}

// The same pass along each column, worked through row by row with a running sum per
// column, which reads the pixels in the order they lie in memory. A ring of the last
// rows keeps what they held before the pass wrote them.
void verticalPass(QImage &image, int radius)
{
    const int width = image.width();
    const int height = image.height();
    const int window = 2 * radius + 1;
    const std::vector<uchar> mean = meansOf(window);
    const int kept = radius + 1;
    std::vector<QRgb> ring(size_t(width) * size_t(kept));
    const auto keptRow = [&](int y) { return ring.data() + qsizetype(y % kept) * width; };
    const auto row = [&](int y) { return reinterpret_cast<QRgb *>(image.scanLine(std::clamp(y, 0, height - 1))); };
    std::vector<int> sums(size_t(width) * 4, 0);
    for (int i = -radius; i <= radius; ++i) {
        const QRgb *in = row(i);
        for (int x = 0; x < width; ++x) {
            sums[4 * x] += qAlpha(in[x]);
            sums[4 * x + 1] += qRed(in[x]);
            sums[4 * x + 2] += qGreen(in[x]);
            sums[4 * x + 3] += qBlue(in[x]);
        }
    }
    for (int y = 0; y < height; ++y) {
        QRgb *target = row(y);
        std::copy(target, target + width, keptRow(y));
        // Rows above this one hold what the pass wrote; their former pixels are in the ring.
        const QRgb *out = keptRow(std::max(y - radius, 0));
        // The row coming in lies below, unwritten, unless the edge repeats this very row.
        const int below = std::min(y + radius + 1, height - 1);
        const QRgb *in = below > y ? row(below) : keptRow(y);
        for (int x = 0; x < width; ++x) {
            int *sum = &sums[4 * size_t(x)];
            target[x] = qRgba(mean[size_t(sum[1])], mean[size_t(sum[2])], mean[size_t(sum[3])], mean[size_t(sum[0])]);
            sum[0] += qAlpha(in[x]) - qAlpha(out[x]);
            sum[1] += qRed(in[x]) - qRed(out[x]);
            sum[2] += qGreen(in[x]) - qGreen(out[x]);
            sum[3] += qBlue(in[x]) - qBlue(out[x]);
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
    QImage snapshot = snapshotBehind();
    const int radius = int(std::lround(m_blurRadius));
    ++m_pending;
    QPointer<BlurView> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, snapshot = std::move(snapshot), radius, completion]() mutable {
            if (!self)
                return;
            --self->m_pending;
            self->m_blurred = blurred(std::move(snapshot), radius);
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

QImage BlurView::blurred(QImage image, int radius)
{
    if (image.isNull() || radius <= 0)
        return image;
    // The copy is blurred where it lies: a second buffer would cost more in fresh pages
    // than a pass does.
    QImage result = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes come close to a Gaussian blur.
    const int pass = std::max(1, radius / 3);
    for (int i = 0; i < 3; ++i) {
        horizontalPass(result, pass);
        verticalPass(result, pass);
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
        Layer::fillInBands(painter, rect(), tint);
    }
    layer()->paintBorder(painter);
}
