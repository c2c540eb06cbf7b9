#pragma once

#include <QGroupBox>

class FurtherPanel : public QGroupBox
{
    Q_OBJECT

public:
    explicit FurtherPanel(QWidget *parent = nullptr);
};
