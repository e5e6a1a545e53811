#include "RATableViewCell.h"

#include "Device.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"


const QColor RATableViewCell::plainTop(70, 68, 68);
const QColor RATableViewCell::plainBottom(29, 29, 29);
const QColor RATableViewCell::selectedTop(204, 204, 204);
const QColor RATableViewCell::selectedBottom(182, 182, 182);
const QColor RATableViewCell::selectedTitle(85, 85, 85);

namespace {
const QColor childBackground(30, 30, 30);
const QColor deeperBackground(224, 248, 216);
const QRect iconFrame(10, 10, 24, 24);
const QRect arrowFrame(228, 10, 24, 24);
// The phone's panel is 260 wide: its arrow ends this far from the row's right end.
constexpr int arrowRightMargin = 8;
constexpr int arrowGap = 8;
// A row's content is indented by a root's indent plus a step per level.
constexpr int phoneRootIndent = 44;
constexpr int phoneIndentStep = 20;
constexpr int padRootIndent = 90;
constexpr int padIndentStep = 45;
// A title too long for its row is drawn smaller, down to this share of its size,
// rather than cut.
constexpr double titleMinimumScale = 0.4;
}

RATableViewCell::RATableViewCell(const QString &nibName, QWidget *parent)
    : TableViewCell(parent)
    , m_nibName(nibName)
{
    m_customTitleLabel = new Label(contentView());
    m_customTitleLabel->setFont(
        Font::named(QStringLiteral("HelveticaNeue"), nibName.endsWith(QStringLiteral("~Ipad")) ? 24 : 16));
    m_customTitleLabel->setAdjustsFontSizeToFitWidth(true);
    m_customTitleLabel->setMinimumScaleFactor(titleMinimumScale);
    m_imageView2 = new ImageView(contentView());
    m_arrowRight = new ImageView(contentView());
    detailTextLabel()->hide();
    awakeFromNib();
}

RATableViewCell *RATableViewCell::fromNib(const QString &nibName)
{
    return new RATableViewCell(nibName);
}

void RATableViewCell::awakeFromNib()
{
    // A tapped row must not flash.
    auto *plain = new View;
    plain->setBackgroundColor(Qt::transparent);
    setSelectedBackgroundView(plain);
}

void RATableViewCell::prepareForReuse()
{
    additionButtonHidden = false;
}

void RATableViewCell::setIconNamed(const QString &name)
{
    m_iconName = name;
    m_imageView2->setImageNamed(name);
}

void RATableViewCell::setArrowNamed(const QString &name)
{
    m_arrowName = name;
    m_arrowRight->setImageNamed(name);
}

void RATableViewCell::setDistanceToLeft(int distance)
{
    m_distanceToLeft = distance;
    layoutContent();
}

void RATableViewCell::replaceGradient(const QColor &top, const QColor &bottom)
{
    auto *gradient = new View(this);
    gradient->layer()->setGradient(top, bottom);
    gradient->setGeometry(rect());
    gradient->setAttribute(Qt::WA_TransparentForMouseEvents);
    gradient->lower();
    gradient->show();
    removeGradientLayer();
    m_gradientLayer = gradient;
}

void RATableViewCell::removeGradientLayer()
{
    delete m_gradientLayer.data();
    m_gradientLayer = nullptr;
}

void RATableViewCell::setupWithTitle(const QString &title, const QString &detailText, int level,
                                     bool hidden)
{
    Q_UNUSED(detailText)
    m_customTitleLabel->setText(title);
    additionButtonHidden = hidden;
    m_level = level;

    if (level == 0) {
        setBackgroundColor(Qt::transparent);
        replaceGradient(plainTop, plainBottom);
    } else if (level == 1) {
        setBackgroundColor(childBackground);
    } else {
        setBackgroundColor(deeperBackground);
    }
    m_customTitleLabel->setTextColor(Qt::white);
    detailTextLabel()->setTextColor(Qt::white);

    const bool phone = Device::idiom() != Device::Idiom::Pad;
    setDistanceToLeft(phone ? level * phoneIndentStep + phoneRootIndent : level * padIndentStep + padRootIndent);
}

void RATableViewCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    if (m_gradientLayer)
        m_gradientLayer->setGeometry(rect());
    layoutContent();
}

void RATableViewCell::layoutContent()
{
    if (Device::idiom() == Device::Idiom::Pad) {
        // The tablet's rows are wider and taller than the phone's frames were made for:
        // the icon centred in a root's indentation and in the row's height, the arrow
        // near the row's right end, as on the phone.
        const int top = (height() - iconFrame.height()) / 2;
        m_imageView2->setGeometry((padRootIndent - iconFrame.width()) / 2, top, iconFrame.width(), iconFrame.height());
        m_arrowRight->setGeometry(width() - arrowRightMargin - arrowFrame.width(), top, arrowFrame.width(),
                                  arrowFrame.height());
    } else {
        m_imageView2->setGeometry(iconFrame);
        m_arrowRight->setGeometry(arrowFrame);
    }
    // Root rows keep their title clear of the arrow.
    const int right = m_level == 0 ? m_arrowRight->x() - arrowGap : width() - arrowGap;
    m_customTitleLabel->setGeometry(m_distanceToLeft, 0, qMax(0, right - m_distanceToLeft), height());
}
