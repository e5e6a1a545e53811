#pragma once

#include "CollectionViewCell.h"
#include "IndexPath.h"
#include "ScrollView.h"

#include <QHash>
#include <QMarginsF>
#include <QPointer>

#include <functional>
#include <optional>

class CollectionViewDataSource;
class CollectionViewDelegate;

// Items from a data source laid out in a flow: in rows that fill the width (vertical)
// or in columns that fill the height (horizontal), each item at the size the delegate
// gives, sections separated by their insets. Only the cells of items in sight exist;
// a tap selects an item.
class CollectionView : public ScrollView
{
    Q_OBJECT

public:
    explicit CollectionView(QWidget *parent = nullptr);

    CollectionViewDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(CollectionViewDataSource *dataSource);
    CollectionViewDelegate *delegate() const { return m_collectionDelegate; }
    void setDelegate(CollectionViewDelegate *delegate);

    Qt::Orientation scrollDirection() const { return m_direction; }
    void setScrollDirection(Qt::Orientation direction);
    QSizeF itemSize() const { return m_itemSize; }
    void setItemSize(const QSizeF &size);
    QMarginsF sectionInset() const { return m_sectionInset; }
    void setSectionInset(const QMarginsF &inset);
    // Between rows (vertical) or columns (horizontal), and between items of one row.
    double minimumLineSpacing() const { return m_lineSpacing; }
    void setMinimumLineSpacing(double spacing);
    double minimumInteritemSpacing() const { return m_interitemSpacing; }
    void setMinimumInteritemSpacing(double spacing);

    void registerClass(const QString &reuseIdentifier, std::function<CollectionViewCell *()> make);
    // A cell put aside for reuse, or a new one.
    CollectionViewCell *dequeueReusableCell(const QString &reuseIdentifier, const IndexPath &indexPath);

    // Asks the data source again for everything and lays out anew.
    void reloadData();
    int numberOfSections() const { return int(m_frames.size()); }
    int numberOfItemsInSection(int section) const;
    QRectF frameForItemAtIndexPath(const IndexPath &indexPath) const;
    CollectionViewCell *cellForItemAtIndexPath(const IndexPath &indexPath) const;
    QList<CollectionViewCell *> visibleCells() const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell *cell) const;
    std::optional<IndexPath> indexPathForItemAtPoint(const QPointF &contentPoint) const;
    std::optional<IndexPath> selectedIndexPath() const { return m_selected; }
    void selectItemAtIndexPath(const IndexPath &indexPath);
    void deselectItemAtIndexPath(const IndexPath &indexPath);

protected:
    void contentOffsetChanged() override;
    void tapped(const QPointF &contentPoint) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void computeLayout();
    void updateVisibleCells();
    void recycle(CollectionViewCell *cell);
    void relayout();

    CollectionViewDataSource *m_dataSource = nullptr;
    CollectionViewDelegate *m_collectionDelegate = nullptr;
    Qt::Orientation m_direction = Qt::Vertical;
    QSizeF m_itemSize = QSizeF(50, 50);
    QMarginsF m_sectionInset;
    double m_lineSpacing = 10;
    double m_interitemSpacing = 10;
    QList<QList<QRectF>> m_frames;
    QHash<IndexPath, QPointer<CollectionViewCell>> m_visible;
    QHash<QString, QList<QPointer<CollectionViewCell>>> m_pool;
    QHash<QString, std::function<CollectionViewCell *()>> m_factories;
    std::optional<IndexPath> m_selected;
    bool m_updating = false;
};
