#pragma once

#include "NavigationBarAppearance.h"
#include "View.h"

#include <QAbstractButton>
#include <QPointer>

class Label;
class NavigationItem;

// The back button of a navigation bar: an arrow and the title of the screen below.
class BackButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit BackButton(QWidget *parent = nullptr);
    QSize sizeHint() const override;
    void setColor(const QColor &color);
    void setTitleOffset(const QPointF &offset);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    QPointF m_titleOffset;
};

// The bar at the top of a navigation controller: the top screen's title and items,
// and a back button when a screen lies below it.
class NavigationBar : public View
{
    Q_OBJECT

public:
    // Points, the status-bar strip included.
    static constexpr int Height = 64;

    explicit NavigationBar(QWidget *parent = nullptr);
    ~NavigationBar() override;

    static NavigationBarAppearance appearance();
    // Applies to every bar, those showing included.
    static void setAppearance(const NavigationBarAppearance &appearance);

    // This bar's own button tint; an invalid colour follows the appearance.
    void setTintColor(const QColor &color);
    QColor tintColor() const;

    // The item on top and the title of the screen below (the back button shows only
    // with one); called by the navigation controller.
    void setItems(NavigationItem *top, bool showsBack, const QString &backTitle);

    BackButton *backButton() const { return m_back; }
    Label *titleLabel() const { return m_title; }
    QWidget *leftView() const { return m_left; }
    QWidget *rightView() const { return m_right; }

signals:
    void backPressed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void relayout();

    QPointer<NavigationItem> m_item;
    QPointer<QWidget> m_left;
    QPointer<QWidget> m_right;
    // Items' widgets that showed here before, hidden: their items own them.
    QList<QPointer<QWidget>> m_parked;
    BackButton *m_back;
    Label *m_title;
    QColor m_tintColor;
    bool m_showsBack = false;
};
