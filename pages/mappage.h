#pragma once

#include <QGroupBox>

class MapPage : public QGroupBox
{
    Q_OBJECT

public:
    explicit MapPage(QWidget *parent = nullptr);
};
