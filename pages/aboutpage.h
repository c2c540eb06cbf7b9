#pragma once

#include <QGroupBox>

class AboutPage : public QGroupBox
{
    Q_OBJECT

public:
    explicit AboutPage(QWidget *parent = nullptr);
};
