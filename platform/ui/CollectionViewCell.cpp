/*
 * Constructs a collection view cell as a plain View with no further setup.
 */
#include "CollectionViewCell.h"

CollectionViewCell::CollectionViewCell(QWidget *parent)
    : View(parent)
{
}
