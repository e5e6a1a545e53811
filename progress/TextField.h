#pragma once

#include <QLineEdit>

#include <functional>

// A one-line text field that asks before every change the user makes (typing, the
// return key, deleting, pasting) whether to take it, with the range replaced and the
// text put in; the return key arrives as "\n". Drops and the context menu are off, so
// every change passes that question.
class TextField : public QLineEdit
{
    Q_OBJECT

public:
    using ShouldChange = std::function<bool(TextField *field, int start, int length, const QString &replacement)>;

    explicit TextField(QWidget *parent = nullptr);

    void setShouldChangeCharacters(ShouldChange shouldChange) { m_shouldChange = std::move(shouldChange); }
    void setPlaceholderColor(const QColor &color);
    // Corner radius and background, drawn by the field itself.
    void setLook(const QColor &background, double cornerRadius, const QColor &textColor = Qt::white);

    // The field's text with the range replaced.
    QString replacing(int start, int length, const QString &replacement) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ShouldChange m_shouldChange;
};
