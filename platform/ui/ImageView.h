#pragma once

#include "View.h"

#include <QPixmap>

// Shows one image over its layer. The image fills the bounds by default; a null
// image shows nothing.
class ImageView : public View
{
    Q_OBJECT

public:
    enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };

    explicit ImageView(QWidget *parent = nullptr);
    explicit ImageView(const QPixmap &image, QWidget *parent = nullptr);

    // What the view shows: a picture still to be drawn at the view's size is drawn now.
    QPixmap image();
    void setImage(const QPixmap &image);
    // The bundle's image of that name; a missing one clears the view.
    void setImageNamed(const QString &name);
    // The same picture, drawn at the view's size as the view would draw it and kept at
    // that size (drawn again for another size or content mode), from the first paint on:
    // for a screen of many pictures shown smaller than they are. A view that clips to
    // rounded corners keeps the whole picture, as its edges come out exact only when
    // drawn from it.
    void setImageNamedAtViewSize(const QString &name);
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString renditionKey();
    bool renditionPending();
    // False for a view that clips to rounded corners (it keeps the whole picture) or
    // shows nothing.
    bool drawsRendition();
    // The picture at the view's size, now.
    void drawRendition();
    // Begins the views' pictures on the workers, to be taken up as each paints.
    static void drawAhead(const QList<ImageView *> &views);

    QPixmap m_image;
    QString m_renditionName;
    QString m_renditionKey;
    // The key its picture was begun ahead at.
    QString m_aheadKey;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
};
