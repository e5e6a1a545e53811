#pragma once

#include "View.h"

// One item's view in a collection view. Cells are made by reuse identifier and
// handed out again for other items once scrolled away.
class CollectionViewCell : public View
{
    Q_OBJECT

public:
    explicit CollectionViewCell(QWidget *parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }
    // Called before a cell is handed out again.
    virtual void prepareForReuse() {}

private:
    friend class CollectionView;
    QString m_reuseIdentifier;
    bool m_selected = false;
};
