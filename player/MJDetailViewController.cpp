/*
 * Builds a small white popup content view in code, with a centred title over a description label.
 * When the view loads, it copies the stored strings into whichever labels are set, and the
 * description can wrap.
 */
#include "MJDetailViewController.h"

#include "Font.h"
#include "Label.h"
#include "View.h"

namespace {
constexpr int contentWidth = 260;
constexpr int margin = 10;
} // namespace

MJDetailViewController::MJDetailViewController(QObject *parent)
    : ViewController(parent)
{
}

void MJDetailViewController::loadView()
{
    // The interface file's two labels, one under the other.
    auto *view = new View;
    // The width is the 260-point content plus a 10-point margin on each side, so 280 in all.
    view->resize(contentWidth + 2 * margin, 200);
    view->setBackgroundColor(Qt::white);
    m_titleLabel = new Label(view);
    m_titleLabel->setGeometry(margin, margin, contentWidth, 24);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_descriptionLabel = new Label(view);
    m_descriptionLabel->setGeometry(margin, margin + 30, contentWidth, 20);
    setView(view);
}

void MJDetailViewController::viewDidLoad()
{
    if (m_titleLabel) {
        m_titleLabel->setFont(Font::named(QStringLiteral("HelveticaNeue-Bold"), 14));
        m_titleLabel->setText(m_titleString);
    }
    if (m_descriptionLabel) {
        m_descriptionLabel->setFont(Font::named(QStringLiteral("HelveticaNeue"), 12));
        m_descriptionLabel->setText(m_descriptionString);
        // Zero lines lets the text wrap. sizeToFit then replaces the 20-point starting height with
        // one that fits the text.
        m_descriptionLabel->setNumberOfLines(0);
        m_descriptionLabel->sizeToFit();
    }
}
