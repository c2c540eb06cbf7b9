#include "pages/aboutpage.h"

AboutPage::AboutPage(QWidget *parent)
    : QGroupBox(parent)
{
}
