#include "TextField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

TextField::TextField(QWidget *parent)
    : QLineEdit(parent)
{
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_InputMethodEnabled, false);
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
    QString changed = text();
    changed.replace(start, length, replacement);
    return changed;
}

void TextField::keyPressEvent(QKeyEvent *event)
{
    if (!m_shouldChange)
        return QLineEdit::keyPressEvent(event);

    const bool hasSelection = hasSelectedText();
    int start = hasSelection ? selectionStart() : cursorPosition();
    int length = hasSelection ? selectedText().size() : 0;
    QString replacement;

    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        replacement = QStringLiteral("\n");
    } else if (event->matches(QKeySequence::Paste)) {
        replacement = QGuiApplication::clipboard()->text();
    } else if (event->key() == Qt::Key_Backspace) {
        if (!hasSelection) {
            if (start == 0)
                return;
            start -= 1;
            length = 1;
        }
    } else if (event->key() == Qt::Key_Delete) {
        if (!hasSelection) {
            if (start >= text().size())
                return;
            length = 1;
        }
    } else if (!event->text().isEmpty() && event->text().at(0).isPrint()
               && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        replacement = event->text();
    } else {
        // Moving the cursor, selecting and copying change nothing.
        return QLineEdit::keyPressEvent(event);
    }

    if (!m_shouldChange(this, start, length, replacement) || replacement == QLatin1String("\n")) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
