#pragma once

#include "widgets/lazypanel.h"

#include <memory>

namespace Ui {
class InfoPanel;
}

// The reference card: the international vehicle codes in two orders, the
// letters of the Czech regions and two small pictures.
class InfoPanel : public LazyPanel
{
    Q_OBJECT

public:
    explicit InfoPanel(QWidget *parent = nullptr);
    ~InfoPanel() override;

public slots:
    void CheckBox1Click();

protected:
    void build() override;

private:
    std::unique_ptr<Ui::InfoPanel> ui;
};
