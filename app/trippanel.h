#pragma once

#include <QGroupBox>

class TripPanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit TripPanel(QWidget *parent = nullptr);
};
