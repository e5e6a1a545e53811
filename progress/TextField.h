#pragma once

#include <QLineEdit>

#include <functional>

// A one-line text field that asks about every change the user makes, whatever its path
// (typing, deleting, pasting, cutting, undo and redo, word deletions, from the keyboard
// or the context menu), whether to take it: the range of the text as it stood that is
// replaced, and the text put in; the return key arrives as "\n". A change that is
// refused is undone, so the field always shows what was accepted.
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

    // The field's text before the change being asked about, with the range replaced.
    QString replacing(int start, int length, const QString &replacement) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void edited(const QString &text);

    ShouldChange m_shouldChange;
    // What the field showed before the change being asked about; a text set by the
    // screen is taken as it is.
    QString m_accepted;
};
