#include "app/trippanel.h"

TripPanel::TripPanel(QWidget *parent)
    : QGroupBox(parent)
{
}
