#pragma once

#include "TableViewCell.h"

#include <QPointer>

#include <functional>

class ImageView;
class Label;

// A row of a side menu: icon, title and arrow over a background or a gradient, its
// content indented by the row's level. Made from one of two interface files, phone
// or tablet, both under the reuse identifier "RATableViewCell".
class RATableViewCell : public TableViewCell
{
    Q_OBJECT

public:
    explicit RATableViewCell(const QString &nibName, QWidget *parent = nullptr);

    static QString reuseIdentifier() { return QStringLiteral("RATableViewCell"); }
    static RATableViewCell *fromNib(const QString &nibName);

    QString nibName() const { return m_nibName; }
    Label *customTitleLabel() const { return m_customTitleLabel; }
    ImageView *imageView2() const { return m_imageView2; }
    ImageView *arrowRight() const { return m_arrowRight; }
    // Bundle images by name; the name shown is kept (empty for none).
    void setIconNamed(const QString &name);
    QString iconName() const { return m_iconName; }
    void setArrowNamed(const QString &name);
    QString arrowName() const { return m_arrowName; }
    int distanceToLeft() const { return m_distanceToLeft; }
    void setDistanceToLeft(int distance);

    // The root row's current background gradient, the bottom-most subview; nullptr when none.
    View *gradientLayer() const { return m_gradientLayer; }
    // A new gradient the size of the cell under everything else; it becomes gradientLayer
    // and the one before goes.
    void replaceGradient(const QColor &top, const QColor &bottom);
    void removeGradientLayer();

    std::function<void()> additionButtonTapAction;
    bool additionButtonHidden = false;

    void awakeFromNib();
    void prepareForReuse() override;
    void setupWithTitle(const QString &title, const QString &detailText, int level, bool additionButtonHidden);

    static const QColor plainTop;
    static const QColor plainBottom;
    static const QColor selectedTop;
    static const QColor selectedBottom;
    static const QColor selectedTitle;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutContent();

    QString m_nibName;
    Label *m_customTitleLabel;
    ImageView *m_imageView2;
    ImageView *m_arrowRight;
    QPointer<View> m_gradientLayer;
    int m_distanceToLeft = 44;
    int m_level = 0;
    QString m_iconName;
    QString m_arrowName;
};
