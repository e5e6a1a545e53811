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

    QPixmap image() const { return m_image; }
    void setImage(const QPixmap &image);
    // The bundle's image of that name; a missing one clears the view.
    void setImageNamed(const QString &name);
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_image;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
};
