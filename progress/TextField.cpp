#include "TextField.h"

#include <QKeyEvent>

TextField::TextField(QWidget *parent)
    : QLineEdit(parent)
{
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // A user's change is reported as edited before it is reported as changed; by the
    // time of the latter it was taken or undone.
    connect(this, &QLineEdit::textEdited, this, &TextField::edited);
    connect(this, &QLineEdit::textChanged, this, [this] { m_accepted = text(); });
}

void TextField::setPlaceholderColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::PlaceholderText, color);
    setPalette(p);
}

void TextField::setLook(const QColor &background, double cornerRadius, const QColor &textColor)
{
    // The text colour goes through the palette: a style sheet colour would also make the
    // placeholder a half-transparent copy of it.
    QPalette p = palette();
    p.setColor(QPalette::Text, textColor);
    setPalette(p);
    setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: none; border-radius: %2px; padding: 0 6px; }")
                      .arg(background.name(QColor::HexArgb))
                      .arg(cornerRadius));
}

QString TextField::replacing(int start, int length, const QString &replacement) const
{
    QString changed = m_accepted;
    changed.replace(start, length, replacement);
    return changed;
}

void TextField::keyPressEvent(QKeyEvent *event)
{
    if (m_shouldChange && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        const int at = hasSelectedText() ? selectionStart() : cursorPosition();
        const int length = hasSelectedText() ? int(selectedText().size()) : 0;
        m_shouldChange(this, at, length, QStringLiteral("\n"));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextField::edited(const QString &text)
{
    if (!m_shouldChange || text == m_accepted)
        return;
    // The change as one replaced range: what lies between the common start and end.
    const QString old = m_accepted;
    int start = 0;
    while (start < old.size() && start < text.size() && old.at(start) == text.at(start))
        ++start;
    int end = 0;
    while (end < old.size() - start && end < text.size() - start
           && old.at(old.size() - 1 - end) == text.at(text.size() - 1 - end))
        ++end;
    const QString replacement = text.mid(start, text.size() - start - end);
    if (m_shouldChange(this, start, int(old.size()) - start - end, replacement)) {
        m_accepted = text;
        return;
    }
    setText(old);
    setCursorPosition(start);
}
