#include "RATableViewCell.h"

#include "Device.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"

#include <QVersionNumber>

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
constexpr int arrowGap = 8;

bool systemBelow8()
{
    return QVersionNumber::fromString(Device::systemVersion()) < QVersionNumber(8, 0);
}
}

RATableViewCell::RATableViewCell(const QString &nibName, QWidget *parent)
    : View(parent)
    , m_nibName(nibName)
{
    const bool pad = nibName.endsWith(QStringLiteral("~Ipad"));
    m_customTitleLabel = new Label(this);
    m_customTitleLabel->setFont(Font::named(QStringLiteral("HelveticaNeue"), pad ? 24 : 16));
    m_detailTextLabel = new Label(this);
    m_detailTextLabel->hide();
    m_imageView2 = new ImageView(this);
    m_arrowRight = new ImageView(this);
    awakeFromNib();
}

RATableViewCell *RATableViewCell::fromNib(const QString &nibName)
{
    return new RATableViewCell(nibName);
}

void RATableViewCell::awakeFromNib()
{
    // A tapped row must not flash.
    m_selectedBackgroundView = new View(this);
    m_selectedBackgroundView->setBackgroundColor(Qt::transparent);
    m_selectedBackgroundView->hide();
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
    m_imageView2->setGeometry(iconFrame);
    m_arrowRight->setGeometry(arrowFrame);
    m_customTitleLabel->setText(title);
    additionButtonHidden = hidden;
    m_level = level;

    if (level == 0) {
        replaceGradient(plainTop, plainBottom);
        if (systemBelow8())
            setBackgroundColor(Qt::transparent);
    } else if (level == 1) {
        setBackgroundColor(childBackground);
    } else {
        setBackgroundColor(deeperBackground);
    }
    m_customTitleLabel->setTextColor(Qt::white);
    m_detailTextLabel->setTextColor(Qt::white);

    const bool phone = Device::idiom() != Device::Idiom::Pad;
    setDistanceToLeft(phone ? level * 20 + 44 : level * 45 + 90);
}

void RATableViewCell::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    if (m_gradientLayer)
        m_gradientLayer->setGeometry(rect());
    m_selectedBackgroundView->setGeometry(rect());
    layoutContent();
}

void RATableViewCell::layoutContent()
{
    // Root rows keep their title clear of the arrow.
    const int right = m_level == 0 ? arrowFrame.left() - arrowGap : width() - arrowGap;
    m_customTitleLabel->setGeometry(m_distanceToLeft, 0, qMax(0, right - m_distanceToLeft), height());
}
