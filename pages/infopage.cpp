#include "pages/infopage.h"

InfoPage::InfoPage(QWidget *parent)
    : QGroupBox(parent)
{
}
