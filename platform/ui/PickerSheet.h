#pragma once

#include "Overlay.h"
#include "PickerAction.h"

#include <QList>

class Button;
class PickerView;
class View;
class ViewController;

// A sheet that slides up over the window of the screen that owns it, with a picker wheel, a select button under
// it and a cancel button apart. Either button (a tap beside the sheet counts as
// cancel) starts the sheet's dismissal and runs its action's closure with the sheet,
// whose wheel can still be read then. Nothing waits for it; the sheet goes once it is
// dismissed: keep it, or its wheel, in a QPointer.
class PickerSheet : public Overlay
{
    Q_OBJECT

public:
    PickerSheet(const PickerAction &select, const PickerAction &cancel, QWidget *parent = nullptr);

    // The wheel, whose tag, data source and delegate the presenting screen sets.
    PickerView *picker() const { return m_picker; }

    void presentOver(ViewController *controller, bool animated);
    void dismiss(bool animated);
    bool isPresented() const { return m_presented; }

    QStringList buttonTitles() const;
    Button *button(const QString &title) const;
    // The sheet on view over a screen's window, or nullptr.
    static PickerSheet *shownOver(ViewController *controller);
    static PickerSheet *shownOverView(QWidget *view);

    static constexpr double SlideSeconds = 0.3;
    static constexpr int MaximumWidth = 400;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void didWithdraw() override { m_presented = false; }

private:
    Button *makeButton(const PickerAction &action, QWidget *box);
    void trigger(const PickerAction &action);
    QRect shownFrame() const;
    void layoutSheet();

    PickerAction m_select;
    PickerAction m_cancel;
    QWidget *m_sheet;
    View *m_pickerBox;
    View *m_cancelBox;
    PickerView *m_picker;
    View *m_separator;
    QList<Button *> m_buttons;
    bool m_presented = false;
    bool m_dismissing = false;
    bool m_pressedOutside = false;
};
