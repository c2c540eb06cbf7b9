#include "pages/mappage.h"

MapPage::MapPage(QWidget *parent)
    : QGroupBox(parent)
{
}
