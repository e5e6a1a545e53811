#pragma once

#include "CollectionViewDataSource.h"
#include "CollectionViewDelegate.h"
#include "Overlay.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include <functional>

class Button;
class CollectionView;
class Label;
class PhotoPickerDelegate;
class QFileDialog;
class View;
class ViewController;

// The photo library of the app: the pictures of a folder (the folder the user last
// chose in the picker, else the user's Pictures folder, unless another is given), with
// its subfolders as albums, in a grid that slides up over the window of the screen that
// owns it. "Choose Folder" opens the desktop's folder dialog, without waiting for it. A
// tapped picture is read whole and handed to the delegate; a
// picture that cannot be read is passed over. Nothing waits for it; the picker goes
// once dismissed: keep it in a QPointer.
class PhotoPicker : public Overlay, private CollectionViewDataSource, private CollectionViewDelegate
{
    Q_OBJECT

public:
    enum class SourceType { PhotoLibrary, Camera };

    explicit PhotoPicker(QWidget *parent = nullptr);

    // There is no camera here.
    static bool isSourceTypeAvailable(SourceType type);
    SourceType sourceType() const { return m_sourceType; }
    void setSourceType(SourceType type) { m_sourceType = type; }
    PhotoPickerDelegate *delegate() const { return m_delegate; }
    void setDelegate(PhotoPickerDelegate *delegate) { m_delegate = delegate; }

    // The folder the library starts in; albums are the folders below it.
    QString directory() const { return m_root; }
    void setDirectory(const QString &path);

    void presentOver(ViewController *controller, bool animated);
    void dismiss(bool animated, std::function<void()> completion = {});
    bool isPresented() const { return m_presented; }
    static PhotoPicker *shownOver(ViewController *controller);
    static PhotoPicker *shownOverView(QWidget *view);

    // What the grid shows: the albums, then the pictures, of the folder open now.
    QString currentFolder() const { return m_folder; }
    QStringList albumNames() const { return m_albums; }
    QStringList photoNames() const { return m_photos; }
    CollectionView *collectionView() const { return m_grid; }
    Button *cancelButton() const { return m_cancel; }
    Button *backButton() const { return m_back; }
    Button *chooseFolderButton() const { return m_chooseFolder; }
    // The folder dialog while it is open, or nullptr.
    QFileDialog *folderDialog() const;
    // The user defaults key of the folder chosen last.
    static const QString chosenFolderKey;
    bool showsNoPhotosNotice() const;

    // Its bar is light and leaves the status bar its strip.
    std::optional<StatusBar::Style> statusBarStyleWhileShown() const override;

    static constexpr double SlideSeconds = 0.4;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void didWithdraw() override { m_presented = false; }

private:
    void open(const QString &folder);
    void layoutPicker();
    QPixmap thumbnail(const QString &path);
    void pick(const QString &path);
    void cancel();
    void chooseFolder();

    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;

    PhotoPickerDelegate *m_delegate = nullptr;
    SourceType m_sourceType = SourceType::PhotoLibrary;
    QString m_root;
    QString m_folder;
    QStringList m_albums;
    QStringList m_photos;
    QHash<QString, QPixmap> m_thumbnails;
    View *m_panel;
    View *m_bar;
    Label *m_title;
    Button *m_back;
    Button *m_cancel;
    Button *m_chooseFolder;
    QPointer<QFileDialog> m_folderDialog;
    CollectionView *m_grid;
    Label *m_notice;
    bool m_presented = false;
    bool m_dismissing = false;
};
