#include "app/furtherpanel.h"

FurtherPanel::FurtherPanel(QWidget *parent)
    : QGroupBox(parent)
{
}
