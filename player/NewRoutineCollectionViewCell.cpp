#include "NewRoutineCollectionViewCell.h"

#include "Device.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"

#include <algorithm>

namespace {
constexpr int nameFontSizePhone = 10;
constexpr int nameFontSizePad = 16;
constexpr int codeFontSizePhone = 10;
constexpr int codeFontSizePad = 17;
constexpr double smallestTextShare = 0.6;
// Keeps the texts off the cell's edges, so neighbouring cells' texts never meet.
constexpr int textInset = 4;
} // namespace

NewRoutineCollectionViewCell::NewRoutineCollectionViewCell(QWidget *parent)
    : CollectionViewCell(parent)
    , m_exerciseShape(new ImageView(this))
    , m_exerciseName(new Label(this))
    , m_numberOfRepetitions(new Label(this))
{
    const bool pad = Device::isPad();
    m_exerciseShape->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    m_exerciseName->setFont(Font::named(QStringLiteral("HelveticaNeue-Bold"), pad ? nameFontSizePad : nameFontSizePhone));
    m_exerciseName->setTextColor(Qt::white);
    m_exerciseName->setAlignment(Qt::AlignCenter);
    m_numberOfRepetitions->setFont(Font::named(QStringLiteral("HelveticaNeue-Bold"), pad ? codeFontSizePad : codeFontSizePhone));
    m_numberOfRepetitions->setTextColor(QColor(218, 195, 0));
    m_numberOfRepetitions->setAlignment(Qt::AlignCenter);
    for (Label *label : {m_exerciseName, m_numberOfRepetitions}) {
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumScaleFactor(smallestTextShare);
    }
}

void NewRoutineCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    // Picture on top, then the name and the code, each a line of a fixed share of the
    // cell. The phone's cell is too narrow for most names on one line at a readable
    // size: its name has room for two.
    const int w = width();
    const int h = height();
    const int line = qRound(h * 0.16);
    const int name = Device::isPad() ? line : std::max(line, Label::heightOfLines(m_exerciseName->font(), 2));
    const int picture = h - name - line - 6;
    m_exerciseShape->setGeometry((w - picture) / 2, 3, picture, picture);
    m_exerciseName->setGeometry(textInset, 3 + picture, w - 2 * textInset, name);
    m_numberOfRepetitions->setGeometry(textInset, 3 + picture + name, w - 2 * textInset, line);
}
