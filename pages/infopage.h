#pragma once

#include <QGroupBox>

class InfoPage : public QGroupBox
{
    Q_OBJECT

public:
    explicit InfoPage(QWidget *parent = nullptr);
};
