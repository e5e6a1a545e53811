/*
 * Shows a full-window overlay that browses a folder as a grid: sub-folders (albums) come first,
 * then image files, each drawn as a thumbnail. The picker is its own grid data source and
 * delegate. open refills the album and photo lists and reloads the grid, while setDirectory also
 * resets the root and the thumbnail cache. Presenting covers the owner's window and slides the
 * panel up from below; dismissing slides it down, then hides and deletes the picker. Picking
 * decodes the file and hands the image to the delegate, or dismisses the picker when there is no
 * delegate; cancel follows the same rule.
 */
#include "PhotoPicker.h"

#include "Button.h"
#include "CollectionView.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationBar.h"
#include "Overlay.h"
#include "PhotoPickerDelegate.h"
#include "StatusBar.h"
#include "StringTable.h"
#include "UserDefaults.h"
#include "View.h"
#include "ViewAnimation.h"
#include "ViewController.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPointer>
#include <QStandardPaths>

#include <cmath>

namespace {
constexpr int spacing = 2;
constexpr int captionHeight = 22;
// Target cell width, used to choose the column count; there are never fewer than four columns.
constexpr int smallestThumbnail = 100;
// Pictures are decoded for thumbnails at about this size.
constexpr int thumbnailSide = 200;
// The registered cell factory and every dequeue use this identifier; cellForItemAtIndexPath casts
// to PhotoCell on that basis.
const QString cellIdentifier = QStringLiteral("PhotoCell");
const QColor tint(0, 122, 255);
const QColor barColor(248, 248, 248);
const QColor emptyThumbnail(220, 220, 220);

QStringList imageNameFilters()
{
    // Builds a "*." pattern for each format QImageReader can read, so listings keep only files
    // whose extension it knows. The list is rebuilt on every call.
    QStringList filters;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        filters << QStringLiteral("*.") + QString::fromLatin1(format);
    return filters;
}

// A thumbnail filling the cell, with a caption along its bottom for an album.
class PhotoCell : public CollectionViewCell
{
public:
    PhotoCell()
        : picture(new ImageView(this))
        , caption(new Label(this))
    {
        setBackgroundColor(emptyThumbnail);
        picture->setContentMode(ImageView::ContentMode::ScaleAspectFill);
        caption->setTextColor(Qt::white);
        caption->setBackgroundColor(QColor(0, 0, 0, 130));
        caption->setFont(Font::system(12));
        caption->setAlignment(Qt::AlignCenter);
    }

    ImageView *picture;
    Label *caption;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // The picture fills the cell and the caption sits as a strip, captionHeight tall, along
        // the bottom.
        CollectionViewCell::resizeEvent(event);
        picture->setGeometry(rect());
        caption->setGeometry(0, height() - captionHeight, width(), captionHeight);
    }
};

QString startFolder()
{
    const QString chosen = UserDefaults::standard().value(PhotoPicker::chosenFolderKey).toString();
    // A saved folder is used only while it still exists as a directory; otherwise the system
    // Pictures location is used.
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir())
        return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}
} // namespace

const QString PhotoPicker::chosenFolderKey = QStringLiteral("PhotoPickerFolder");

PhotoPicker::PhotoPicker(QWidget *parent)
    : Overlay(parent)
    , m_panel(new View(this))
    , m_bar(new View(m_panel))
    , m_title(new Label(m_bar))
    , m_back(new Button(QStringLiteral("‹ Photos"), m_bar))
    , m_cancel(new Button(QStringLiteral("Cancel"), m_bar))
    , m_chooseFolder(new Button(localized(QStringLiteral("Choose Folder")), m_bar))
    , m_grid(new CollectionView(m_panel))
    , m_notice(new Label(QStringLiteral("No Photos"), m_panel))
{
    m_panel->setBackgroundColor(Qt::white);
    m_bar->setBackgroundColor(barColor);
    m_title->setFont(Font::boldSystem(17));
    m_title->setAlignment(Qt::AlignCenter);
    for (Button *button : {m_back, m_cancel, m_chooseFolder}) {
        button->setTitleColor(tint);
        button->setFont(Font::system(17));
    }
    // Overrides the 17-point font the loop just gave this button.
    m_chooseFolder->setFont(Font::system(14));
    m_back->setContentHorizontalAlignment(Qt::AlignLeft);
    m_chooseFolder->setContentHorizontalAlignment(Qt::AlignLeft);
    m_cancel->setContentHorizontalAlignment(Qt::AlignRight);
    m_notice->setFont(Font::system(17));
    // Qt::gray stood out by 2.6:1 from the white panel.
    m_notice->setTextColor(QColor(146, 146, 146));
    m_notice->setAlignment(Qt::AlignCenter);
    m_grid->setMinimumLineSpacing(spacing);
    m_grid->setMinimumInteritemSpacing(spacing);
    m_grid->registerClass(cellIdentifier, [] { return new PhotoCell; });
    m_grid->setDelegate(this);
    connect(m_back, &QAbstractButton::clicked, this, [this] {
        // Back goes to the parent of the current folder and does nothing at the root.
        if (m_folder != m_root)
            open(QFileInfo(m_folder).absolutePath());
    });
    connect(m_cancel, &QAbstractButton::clicked, this, &PhotoPicker::cancel);
    connect(m_chooseFolder, &QAbstractButton::clicked, this, &PhotoPicker::chooseFolder);
    // Hidden until presented; cover later resizes the picker to its host window.
    hide();
    resize(320, 568);
    setDirectory(startFolder());
    m_grid->setDataSource(this);
}

bool PhotoPicker::isSourceTypeAvailable(SourceType type)
{
    return type == SourceType::PhotoLibrary;
}

void PhotoPicker::setDirectory(const QString &path)
{
    // Normalised, so that comparing it with m_folder in open and on back works for paths that
    // differ only in form. Clearing the cache makes thumbnails be read again under the new root.
    m_root = QDir::cleanPath(QDir(path).absolutePath());
    m_thumbnails.clear();
    open(m_root);
}

void PhotoPicker::open(const QString &folder)
{
    m_folder = folder;
    const QDir dir(folder);
    // Both lists are sorted by name, ignoring case; grid items index albums first, then photos.
    m_albums = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    m_photos = dir.entryList(imageNameFilters(), QDir::Files, QDir::Name | QDir::IgnoreCase);
    m_title->setText(folder == m_root ? QStringLiteral("Photos") : dir.dirName());
    m_back->setVisible(folder != m_root);
    m_chooseFolder->setVisible(folder == m_root);
    m_notice->setVisible(m_albums.isEmpty() && m_photos.isEmpty());
    // Each folder opens scrolled to the top.
    m_grid->setContentOffset(QPointF());
    m_grid->reloadData();
}

bool PhotoPicker::showsNoPhotosNotice() const
{
    return !m_notice->isHidden();
}

void PhotoPicker::presentOver(ViewController *controller, bool animated)
{
    // Presents only once, and never after the picker has been withdrawn.
    if (m_presented || isWithdrawn())
        return;
    cover(controller);
    m_presented = true;
    // Laid out for the new host before the slide, so the panel slides in at the window's size.
    layoutPicker();
    slideIn(m_panel, rect(), animated ? SlideSeconds : 0);
}

void PhotoPicker::dismiss(bool animated, std::function<void()> completion)
{
    // A second dismiss is ignored while the first one is sliding.
    if (!m_presented || m_dismissing)
        return;
    m_dismissing = true;
    QPointer<PhotoPicker> self(this);
    slideOut(m_panel, animated ? SlideSeconds : 0, [self, completion] {
        // If the picker was deleted or withdrawn during the slide, nothing more runs, including
        // the caller's completion.
        if (!self || self->isWithdrawn())
            return;
        self->m_presented = false;
        self->hide();
        self->deleteLater();
        if (completion)
            completion();
    });
}

std::optional<StatusBar::Style> PhotoPicker::statusBarStyleWhileShown() const
{
    // While dismissing, the picker requests no style, so the owner's own style can return as the
    // panel leaves.
    if (m_dismissing)
        return std::nullopt;
    return StatusBar::Style::Default;
}

PhotoPicker *PhotoPicker::shownOver(ViewController *controller)
{
    return controller ? shownOverView(controller->view()) : nullptr;
}

PhotoPicker *PhotoPicker::shownOverView(QWidget *view)
{
    // Only a picker that is presented and not dismissing counts as shown.
    return topmost<PhotoPicker>(
        view, [](const PhotoPicker *picker) { return picker->isPresented() && !picker->m_dismissing; });
}

void PhotoPicker::pick(const QString &path)
{
    // Ignored unless presented and not already dismissing.
    if (!m_presented || m_dismissing)
        return;
    QImageReader reader(path);
    // Applies the orientation stored in the image's metadata, so the picture comes out upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // A file that fails to decode is ignored without a message.
    if (image.isNull())
        return;
    // The delegate gets the image and decides itself whether and how to dismiss the picker.
    if (m_delegate)
        m_delegate->imagePickerDidFinishPicking(this, image);
    else
        dismiss(true);
}

QFileDialog *PhotoPicker::folderDialog() const
{
    return m_folderDialog;
}

void PhotoPicker::chooseFolder()
{
    // No second dialog is opened while m_folderDialog still points at one.
    if (m_folderDialog)
        return;
    m_folderDialog = new QFileDialog(this, localized(QStringLiteral("Choose a Folder of Photos")), m_root);
    m_folderDialog->setFileMode(QFileDialog::Directory);
    m_folderDialog->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    m_folderDialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_folderDialog, &QFileDialog::fileSelected, this, [this](const QString &folder) {
        // Saved so that startFolder opens this folder next time; it also becomes the new root at
        // once.
        UserDefaults::standard().setValue(chosenFolderKey, folder);
        setDirectory(folder);
    });
    m_folderDialog->open();
}

void PhotoPicker::cancel()
{
    if (!m_presented || m_dismissing)
        return;
    if (m_delegate)
        m_delegate->imagePickerDidCancel(this);
    else
        dismiss(true);
}

QPixmap PhotoPicker::thumbnail(const QString &path)
{
    // Results are cached by path, including null pixmaps for unreadable files, so failures are not
    // retried until setDirectory clears the cache.
    if (m_thumbnails.contains(path))
        return m_thumbnails.value(path);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Large photos are decoded at about the size shown.
    const QSize full = reader.size();
    if (full.isValid() && (full.width() > thumbnailSide || full.height() > thumbnailSide))
        reader.setScaledSize(full.scaled(thumbnailSide, thumbnailSide, Qt::KeepAspectRatioByExpanding));
    const QPixmap pixmap = QPixmap::fromImage(reader.read());
    m_thumbnails.insert(path, pixmap);
    return pixmap;
}

int PhotoPicker::numberOfItemsInSection(CollectionView *, int)
{
    return int(m_albums.size() + m_photos.size());
}

CollectionViewCell *PhotoPicker::cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
{
    // The cast holds because cellIdentifier is registered with a factory that makes PhotoCell.
    auto *cell = static_cast<PhotoCell *>(collectionView->dequeueReusableCell(cellIdentifier, indexPath));
    const int item = indexPath.item;
    if (item < m_albums.size()) {
        // An album shows its first picture under its name.
        const QDir album(QDir(m_folder).filePath(m_albums.at(item)));
        const QStringList photos = album.entryList(imageNameFilters(), QDir::Files, QDir::Name | QDir::IgnoreCase);
        cell->picture->setImage(photos.isEmpty() ? QPixmap() : thumbnail(album.filePath(photos.first())));
        cell->caption->setText(m_albums.at(item));
        cell->caption->show();
    } else {
        // Photo items follow the albums, so the photo index is the item index less the album
        // count.
        cell->picture->setImage(thumbnail(QDir(m_folder).filePath(m_photos.at(item - m_albums.size()))));
        cell->caption->hide();
    }
    return cell;
}

QSizeF PhotoPicker::sizeForItemAtIndexPath(CollectionView *collectionView, const IndexPath &)
{
    const double width = collectionView->width();
    const int columns = std::max(4, int(width) / smallestThumbnail);
    // Halves are kept, rounding down: a width of 320 gives 4 columns and (320 − 6)/4 = 78.5; a
    // width of 1000 gives 10 columns and 98.2, which rounds down to 98.
    const double side = std::floor((width - (columns - 1) * spacing) / columns * 2) / 2;
    return QSizeF(side, side);
}

void PhotoPicker::didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
{
    collectionView->deselectItemAtIndexPath(indexPath);
    const int item = indexPath.item;
    // Albums open in place; photo indices are bounds-checked before picking.
    if (item < m_albums.size())
        open(QDir(m_folder).filePath(m_albums.at(item)));
    else if (item - m_albums.size() < m_photos.size())
        pick(QDir(m_folder).filePath(m_photos.at(item - m_albums.size())));
}

void PhotoPicker::mousePressEvent(QMouseEvent *event)
{
    // Modal: nothing beneath takes a touch.
    event->accept();
}

void PhotoPicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPicker();
    // The panel is not snapped to the new size while it is sliding or being dismissed.
    if (m_presented && !m_dismissing && !ViewAnimation::isAnimating(m_panel))
        m_panel->setGeometry(rect());
}

void PhotoPicker::layoutPicker()
{
    const int bar = NavigationBar::Height;
    const int top = StatusBar::Height;
    m_panel->resize(size());
    m_bar->setGeometry(0, 0, width(), bar);
    // Back and Choose Folder share the left slot, and open shows only one of them at a time.
    // Buttons sit below the status bar strip, and the title spans x 124 to width − 124. The notice
    // fills the upper half of the grid area.
    m_back->setGeometry(8, top, 110, bar - top);
    m_chooseFolder->setGeometry(8, top, 116, bar - top);
    m_cancel->setGeometry(width() - 98, top, 90, bar - top);
    m_title->setGeometry(124, top, std::max(0, width() - 248), bar - top);
    m_grid->setGeometry(0, bar, width(), std::max(0, height() - bar));
    m_notice->setGeometry(0, bar, width(), std::max(0, height() - bar) / 2);
}
