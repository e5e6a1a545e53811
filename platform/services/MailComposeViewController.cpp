/*
 * A feedback form with the recipients, a list of topic buttons and a text box; send builds a
 * mailto address from them and hands it to the mail handler, which by default opens it with the
 * desktop. Until the view loads, the body lives in m_initialBody; once loaded, the text box holds
 * it. Topic buttons are made in viewDidLoad, so selecting a topic earlier only records the index.
 */
#include "MailComposeViewController.h"

#include "AddressAlert.h"
#include "BarButtonItem.h"
#include "Button.h"
#include "Font.h"
#include "Label.h"
#include "NavigationBar.h"
#include "NavigationItem.h"
#include "StringTable.h"

#include <QDesktopServices>
#include <QPlainTextEdit>

namespace {
const QColor tint(0, 122, 255);
const QColor chosenBackground(0, 122, 255);
const QColor plainBackground(239, 239, 244);
constexpr int margin = 10;
constexpr int topicHeight = 32;

MailComposeViewController::MailHandler &handlerSlot()
{
    // Replaced through setMailHandler; an empty handler makes every send fail.
    static MailComposeViewController::MailHandler handler = [](const QUrl &url) {
        return QDesktopServices::openUrl(url);
    };
    return handler;
}

// RFC 6068: everything but unreserved characters is escaped, so a subject or body can
// never add header fields or recipients of its own.
QByteArray encoded(const QString &text)
{
    // Example: "Bug Report" becomes "Bug%20Report" and "a&b" becomes "a%26b".
    return QUrl::toPercentEncoding(text);
}

QString crlf(QString text)
{
    // Every line break becomes CRLF: "a\r\nb\rc\nd" turns into "a\nb\nc\nd" and then into
    // "a\r\nb\r\nc\r\nd".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}
}

MailComposeViewController::MailComposeViewController(QObject *parent)
    : ViewController(parent)
    , m_topics(defaultTopics())
{
    setTitle(localized(QStringLiteral("Feedback")));
}

QStringList MailComposeViewController::defaultTopics()
{
    return {localized(QStringLiteral("Question")), localized(QStringLiteral("Request")),
            localized(QStringLiteral("Bug Report")), localized(QStringLiteral("Other"))};
}

void MailComposeViewController::setMailHandler(MailHandler handler)
{
    handlerSlot() = std::move(handler);
}

QString MailComposeViewController::messageBody() const
{
    return m_bodyEdit ? m_bodyEdit->toPlainText() : m_initialBody;
}

void MailComposeViewController::setMessageBody(const QString &body, bool isHTML)
{
    m_initialBody = body;
    m_isHTML = isHTML;
    if (m_bodyEdit)
        m_bodyEdit->setPlainText(body);
}

void MailComposeViewController::selectTopic(int index)
{
    // Out-of-range indexes are ignored, keeping the last choice.
    if (index < 0 || index >= m_topics.size())
        return;
    m_selectedTopic = index;
    styleTopics();
}

QUrl MailComposeViewController::mailtoUrl() const
{
    QStringList to;
    for (const QString &recipient : m_toRecipients)
        to += QString::fromLatin1(QUrl::toPercentEncoding(recipient.trimmed(), "@"));
    QByteArray address = "mailto:" + to.join(QLatin1Char(',')).toLatin1();
    address += "?subject=" + encoded(selectedTopic());
    address += "&body=" + encoded(crlf(messageBody()));
    // StrictMode gives an invalid URL for a malformed address, which send then treats as a
    // failure.
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

bool MailComposeViewController::send()
{
    const QUrl url = mailtoUrl();
    // An invalid address, no recipients, no handler or a handler that returns false all end in the
    // alert naming the recipients; the form stays up.
    if (!url.isValid() || m_toRecipients.isEmpty() || !handlerSlot() || !handlerSlot()(url)) {
        AddressAlert::showMailNotSent(this, m_toRecipients.join(QStringLiteral(", ")));
        return false;
    }
    dismissViewController(true);
    return true;
}

void MailComposeViewController::cancel()
{
    dismissViewController(true);
}

void MailComposeViewController::viewDidLoad()
{
    QWidget *root = view();
    const int width = root->width();

    m_cancelButton = new Button(localized(QStringLiteral("Cancel")));
    m_cancelButton->setTitleColor(NavigationBar::appearance().tintColor);
    m_cancelButton->setFixedSize(70, 30);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &MailComposeViewController::cancel);
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(m_cancelButton));

    m_sendButton = new Button(localized(QStringLiteral("Send")));
    m_sendButton->setTitleColor(NavigationBar::appearance().tintColor);
    m_sendButton->setFixedSize(70, 30);
    connect(m_sendButton, &QAbstractButton::clicked, this, [this] { send(); });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(m_sendButton));

    m_toLabel = new Label(root);
    m_toLabel->setFont(Font::named(QStringLiteral("Helvetica"), 14));
    m_toLabel->setText(localized(QStringLiteral("To:")) + QLatin1Char(' ') + m_toRecipients.join(QStringLiteral(", ")));
    m_toLabel->setGeometry(margin, margin, width - 2 * margin, 20);

    // Topics start below the To line, each 32 high with 4 between: with four topics y ends at 40 +
    // 4 × 36 = 184, and the body starts at 194.
    int y = margin + 30;
    for (int i = 0; i < m_topics.size(); ++i) {
        auto *topic = new Button(m_topics[i], root);
        topic->layer()->setCornerRadius(5);
        topic->setGeometry(margin, y, width - 2 * margin, topicHeight);
        connect(topic, &QAbstractButton::clicked, this, [this, i] { selectTopic(i); });
        m_topicButtons += topic;
        y += topicHeight + 4;
    }
    // Styled now, since a topic chosen before the view loaded had no buttons to color.
    styleTopics();

    m_bodyEdit = new QPlainTextEdit(root);
    m_bodyEdit->setPlainText(m_initialBody);
    m_bodyTop = y + margin;
    layoutBody();
    // The view is loaded at the screen's size and only then fitted below the bar.
    root->installEventFilter(this);
}

bool MailComposeViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Every resize of the view lays the body out again; the event still goes on to the base class.
    if (watched == view() && event->type() == QEvent::Resize)
        layoutBody();
    return ViewController::eventFilter(watched, event);
}

void MailComposeViewController::layoutBody()
{
    // The text box fills what the topics leave of the view.
    const QWidget *root = view();
    // The height is floored at 0 when the view is shorter than the topics.
    m_bodyEdit->setGeometry(margin, m_bodyTop, root->width() - 2 * margin, qMax(0, root->height() - m_bodyTop - margin));
}

void MailComposeViewController::styleTopics()
{
    for (int i = 0; i < m_topicButtons.size(); ++i) {
        // The chosen button gets chosenBackground and a white title, the others plainBackground
        // and the tint.
        const bool chosen = i == m_selectedTopic;
        m_topicButtons[i]->setBackgroundColor(chosen ? chosenBackground : plainBackground);
        m_topicButtons[i]->setTitleColor(chosen ? QColor(Qt::white) : tint);
    }
}
