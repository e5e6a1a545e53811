#pragma once

#include "ViewController.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>

class Button;
class Label;
class QPlainTextEdit;

// The in-app feedback form: the user picks a topic and writes a message, and sending
// hands the mail to the desktop's mail client as a mailto: address. Recipients come
// from the app; the topic becomes the subject.
class MailComposeViewController : public ViewController
{
    Q_OBJECT

public:
    using MailHandler = std::function<bool(const QUrl &)>;

    explicit MailComposeViewController(QObject *parent = nullptr);

    // The form's own topics, through the string table; the first is chosen at start.
    static QStringList defaultTopics();

    QStringList toRecipients() const { return m_toRecipients; }
    void setToRecipients(const QStringList &recipients) { m_toRecipients = recipients; }
    QString messageBody() const;
    void setMessageBody(const QString &body, bool isHTML);
    bool isHTML() const { return m_isHTML; }
    QStringList topics() const { return m_topics; }
    QString selectedTopic() const { return m_topics.value(m_selectedTopic); }
    void selectTopic(int index);

    // The address that sending opens: every part percent-encoded, lines ending in CRLF.
    QUrl mailtoUrl() const;
    // Hands the mail over and closes the form; when it could not be handed over the form
    // stays open, an alert shows the recipients' address, and the answer is false.
    bool send();
    void cancel();

    Button *sendButton() const { return m_sendButton; }
    Button *cancelButton() const { return m_cancelButton; }
    QList<Button *> topicButtons() const { return m_topicButtons; }
    QPlainTextEdit *bodyEdit() const { return m_bodyEdit; }

    // The desktop's mail client by default; tests capture the address instead.
    static void setMailHandler(MailHandler handler);

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void styleTopics();
    void layoutBody();

    QStringList m_toRecipients;
    QStringList m_topics;
    QString m_initialBody;
    int m_selectedTopic = 0;
    bool m_isHTML = false;
    Button *m_sendButton = nullptr;
    Button *m_cancelButton = nullptr;
    QList<Button *> m_topicButtons;
    QPlainTextEdit *m_bodyEdit = nullptr;
    int m_bodyTop = 0;
    Label *m_toLabel = nullptr;
};
