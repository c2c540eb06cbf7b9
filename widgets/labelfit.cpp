/*
 * Sets a label's width from its size hint and keeps its height.
 */
#include "widgets/labelfit.h"

#include <QLabel>

void fitToText(QLabel *label)
{
    label->resize(label->sizeHint().width(), label->height());
}

void fitLabelsToText(QWidget *root)
{
    for (QLabel *label : root->findChildren<QLabel *>())
        fitToText(label);
}
