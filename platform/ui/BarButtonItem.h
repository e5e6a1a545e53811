#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// An item of a navigation bar that shows a custom widget (a button, usually) at the
// widget's own size. The item owns the widget.
class BarButtonItem : public QObject
{
    Q_OBJECT

public:
    explicit BarButtonItem(QWidget *customView, QObject *parent = nullptr);
    ~BarButtonItem() override;

    QWidget *customView() const { return m_customView; }

private:
    QPointer<QWidget> m_customView;
};
