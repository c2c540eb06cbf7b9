#pragma once

#include "widgets/lazypanel.h"

#include <memory>

namespace Ui {
class InfoPage;
}

// The reference card: the international vehicle codes in two orders, the
// letters of the Czech regions and two small pictures.
class InfoPage : public LazyPanel
{
    Q_OBJECT

public:
    explicit InfoPage(QWidget *parent = nullptr);
    ~InfoPage() override;

public slots:
    void CheckBox1Click();

protected:
    void build() override;

private:
    std::unique_ptr<Ui::InfoPage> ui;
};
